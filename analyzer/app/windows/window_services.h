// What the main window asks of the desktop: message boxes, modal dialogs and
// opening files and links. The program binds the real desktop; tests bind a
// recorder, so no modal box ever blocks them.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace velmora {

class IWindowServices {
public:
    virtual ~IWindowServices() = default;

    // An information box with one OK button.
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
    // A question box with Yes and No; true only for Yes. Services that show
    // no boxes answer No, so nothing is done unasked.
    virtual bool AskYesNo(const QString& /*text*/, const QString& /*caption*/) { return false; }
    // The application's standard error display.
    virtual void ShowError(const QString& text) = 0;
    // Shows `dialog` modally and returns when it has closed.
    virtual void ShowModal(QWidget& dialog) = 0;
    // Hands a path or link ("https:", "mailto:") to the desktop; whether
    // anything could open it is not reported.
    virtual void OpenTarget(const QString& target) = 0;
};

std::unique_ptr<IWindowServices> MakeDesktopServices();

// Registers the pictures compiled into the windows' library; safe to call again.
void InitWindowResources();

}  // namespace velmora
