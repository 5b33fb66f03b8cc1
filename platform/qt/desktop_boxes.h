// The desktop both programs' window services stand on: the message boxes,
// captioned with the program's name given once when its services are made,
// and handing files and links to the desktop's opener.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <string>
#include <utility>

class QWidget;

namespace velmora {

class DesktopBoxes {
public:
    explicit DesktopBoxes(QString caption) : caption_(std::move(caption)) {}

    const QString& Caption() const { return caption_; }
    // An information box with one OK button.
    void ShowMessage(QWidget* parent, const QString& text) const { ShowMessage(parent, text, caption_); }
    // The same for a box that names its own caption.
    static void ShowMessage(QWidget* parent, const QString& text, const QString& caption);
    // A failure the user must know of: the error icon and OK.
    void ShowError(QWidget* parent, const QString& text) const;

    // The box either of them runs, with `icon` and one OK button; for tests
    // to look at what the user would see.
    static std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, QWidget* parent, const QString& caption,
                                                const QString& text);

private:
    QString caption_;
};

// Hands a local file (its path's bytes) or a link ("https:", "mailto:",
// "file:") to the desktop; whether anything could open it is not reported.
void OpenFileOnDesktop(const std::string& path);
void OpenLinkOnDesktop(const QString& url);

}  // namespace velmora
