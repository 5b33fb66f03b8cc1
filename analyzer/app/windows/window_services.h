// What the main window asks of the desktop: message boxes, modal dialogs,
// opening files and links, the time of day, the sound device and the serial
// ports. The program binds the real desktop; tests bind a recorder, so no
// modal box ever blocks them, the time is theirs to pin, nothing sounds and
// the board is theirs to play.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bus/bus_contract.h"
#include "platform/devices/clock.h"
#include "platform/files/file_dialog_request.h"

class QMessageBox;
class QWidget;

namespace velmora {

class ISoundPlayer;
class SerialPort;

// The caption of the analyzer's message boxes, its about box and its
// application name: the product title. That is the main window's title too,
// by which other programs find the analyzer on the bus, so it is the bus
// title and not a second spelling of it.
inline QString ProductCaption() { return QString::fromUtf8(kAnalyzerTitle); }

// The icon of a Yes/No question: each question names its own.
enum class TQuestionIcon { Question, Warning };
// The button Enter presses: No where Yes gives something up.
enum class TQuestionDefault { Yes, No };

class IWindowServices {
public:
    virtual ~IWindowServices() = default;

    // An information box with one OK button.
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
    // The application's standard error display.
    virtual void ShowError(const QString& text) = 0;
    // Shows `dialog` modally and returns when it has closed.
    virtual void ShowModal(QWidget& dialog) = 0;
    // Hands a path or link ("https:", "mailto:") to the desktop; whether
    // anything could open it is not reported.
    virtual void OpenTarget(const QString& target) = 0;
    // The local date and time a capture is stamped with.
    virtual TLocalTime LocalNow() = 0;
    // Where the key codes are spoken; it outlives the window.
    virtual ISoundPlayer& SoundPlayer() = 0;
    // A closed port for the board link, which keeps it.
    virtual std::unique_ptr<SerialPort> MakeSerialPort() = 0;

    // A box with Yes and No and the given icon; true only for Yes. A desktop
    // without the box answers No, so nothing is lost.
    virtual bool AskYesNo(const QString& /*text*/, const QString& /*caption*/, TQuestionIcon /*icon*/,
                          TQuestionDefault /*byDefault*/ = TQuestionDefault::Yes)
    {
        return false;
    }
    // The chosen path, with the default extension when typed without one;
    // nullopt when cancelled. The open dialog takes existing files only; the
    // save dialog asks before replacing a file.
    virtual std::optional<QString> AskOpenFileName(const TFileDialogRequest&) { return std::nullopt; }
    virtual std::optional<QString> AskSaveFileName(const TFileDialogRequest&) { return std::nullopt; }
};

// The real desktop: its boxes, ALSA's default sound device and termios
// ports; `caption` heads the error boxes.
std::unique_ptr<IWindowServices> MakeDesktopServices(const QString& caption);

// The box the desktop asks a Yes/No question with: Yes and No, Yes the default
// unless `byDefault` says No.
std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& text, const QString& caption, TQuestionIcon icon,
                                             TQuestionDefault byDefault = TQuestionDefault::Yes);

// Registers the pictures compiled into the windows' library; safe to call again.
void InitWindowResources();

}  // namespace velmora
