/*
 * Binds IWindowServices to the real desktop. DesktopServices passes boxes to DesktopBoxes and file
 * choices to RunFileDialog. It hands the clock, ALSA player and termios ports on to their platform
 * classes. MakeDesktopServices returns it as the interface, and Yes/No questions are built by
 * MakeQuestionBox, which callers may also use directly.
 */
#include "window_services.h"

#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "platform/devices/serial_port.h"
#include "platform/devices/sound_player.h"
#include "platform/qt/desktop_boxes.h"
#include "platform/qt/file_dialogs.h"

// The resource file lives in a static library: its registration must be asked for.
static void InitVelmoraResource() { Q_INIT_RESOURCE(velmora); }

namespace velmora {

void InitWindowResources()
{
    // A function-local static is initialised once even across threads, so later calls register
    // nothing.
    static const bool done = (InitVelmoraResource(), true);
    (void)done;
}

namespace {

class DesktopServices : public IWindowServices {
public:
    explicit DesktopServices(QString caption) : boxes_(std::move(caption)) {}

    void ShowMessage(const QString& text, const QString& caption) override
    {
        DesktopBoxes::ShowMessage(nullptr, text, caption);
    }

    void ShowError(const QString& text) override { boxes_.ShowError(nullptr, text); }

    void ShowModal(QWidget& dialog) override
    {
        // QPointer becomes null if the dialog is deleted while shown, so neither the loop nor the
        // reset below touches a destroyed widget.
        QPointer<QWidget> guard(&dialog);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        dialog.raise();
        QEventLoop loop;
        // The box hides itself when it closes; poll the visibility through the loop.
        while (guard && guard->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        // Modality is reset only on a dialog that still exists, so it can later be shown as an
        // ordinary window.
        if (guard) guard->setWindowModality(Qt::NonModal);
    }

    void OpenTarget(const QString& target) override
    {
        // Anything with a scheme separator or a mailto: prefix goes to the link opener. The rest
        // is treated as a local path, encoded into the file system's byte form.
        if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
            OpenLinkOnDesktop(target);
        else
            OpenFileOnDesktop(QFile::encodeName(target).toStdString());
    }

    TLocalTime LocalNow() override { return clock_.LocalNow(); }

    ISoundPlayer& SoundPlayer() override { return player_; }

    std::unique_ptr<SerialPort> MakeSerialPort() override { return std::make_unique<TermiosSerialPort>(); }

    bool AskYesNo(const QString& text, const QString& caption, TQuestionIcon icon, TQuestionDefault byDefault) override
    {
        // The box is deleted when exec returns; any result other than Yes counts as no.
        return MakeQuestionBox(text, caption, icon, byDefault)->exec() == QMessageBox::Yes;
    }

    std::optional<QString> AskOpenFileName(const TFileDialogRequest& request) override
    {
        return RunFileDialog(nullptr, request, TFileDialogMode::Open);
    }

    std::optional<QString> AskSaveFileName(const TFileDialogRequest& request) override
    {
        return RunFileDialog(nullptr, request, TFileDialogMode::Save);
    }

private:
    DesktopBoxes boxes_;
    SystemClock clock_;
    AlsaSoundPlayer player_;
};

}  // namespace

std::unique_ptr<IWindowServices> MakeDesktopServices(const QString& caption)
{
    return std::make_unique<DesktopServices>(caption);
}

std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& text, const QString& caption, TQuestionIcon icon,
                                             TQuestionDefault byDefault)
{
    // Every icon other than Question maps to Warning.
    const QMessageBox::Icon shown = icon == TQuestionIcon::Question ? QMessageBox::Question : QMessageBox::Warning;
    auto box = std::make_unique<QMessageBox>(shown, caption, text, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(byDefault == TQuestionDefault::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box;
}

}  // namespace velmora
