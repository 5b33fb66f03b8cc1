// A window-services recorder: no box is shown, every request is kept, no
// clip sounds and the board link runs on a fake port.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "analyzer/app/windows/window_services.h"
#include "platform/tests/fake_serial_port.h"
#include "platform/tests/fake_sound_player.h"

namespace velmora::test {

class FakeServices : public IWindowServices {
public:
    void ShowMessage(const QString& text, const QString&) override
    {
        messages << text;
        // Stands for the box while it is open (a real one runs an event loop).
        if (onMessage) onMessage();
    }
    void ShowError(const QString& text) override
    {
        errors << text;
        if (onError) onError();  // what happens while the box is up
    }
    void ShowModal(QWidget& dialog) override
    {
        modal << dialog.objectName();
        // Stands for the user: fills in the dialog and closes it.
        if (onModal) onModal(dialog);
    }
    void OpenTarget(const QString& target) override { opened << target; }
    TLocalTime LocalNow() override { return now; }
    ISoundPlayer& SoundPlayer() override { return player; }
    std::unique_ptr<SerialPort> MakeSerialPort() override
    {
        if (makePort) return makePort();
        auto made = std::make_unique<FakeSerialPort>();
        port = made.get();
        return made;
    }

    bool AskYesNo(const QString& text, const QString& caption, TQuestionIcon icon, TQuestionDefault byDefault) override
    {
        questions << text;
        questionCaptions << caption;
        questionIcons.push_back(icon);
        questionDefaults.push_back(byDefault);
        if (onQuestion) onQuestion();  // what happens while the box is up
        return answerYes;
    }
    std::optional<QString> AskOpenFileName(const TFileDialogRequest& request) override
    {
        fileDialogs.push_back(request);
        return chosenPath;
    }
    std::optional<QString> AskSaveFileName(const TFileDialogRequest& request) override
    {
        fileDialogs.push_back(request);
        if (!chosenPath) return std::nullopt;
        // As the desktop's dialog answers a name typed without an extension.
        return QString::fromStdString(WithDefaultExtension(chosenPath->toStdString(), request.DefaultExt));
    }

    QStringList messages, errors, modal, opened, questions, questionCaptions;
    std::function<void(QWidget&)> onModal;
    std::function<void()> onError;
    std::function<void()> onMessage;
    std::function<void()> onQuestion;
    // What every capture is stamped with: the time the fake was made, unless a test pins it.
    TLocalTime now = SystemClock().LocalNow();
    bool answerYes = false;                // the answer to every Yes/No question
    std::optional<QString> chosenPath;     // what the user types into a file dialog; nullopt: cancelled
    std::vector<TFileDialogRequest> fileDialogs;
    std::vector<TQuestionIcon> questionIcons;
    std::vector<TQuestionDefault> questionDefaults;
    FakeSoundPlayer player;  // every clip the window started
    // The board link's port, which the window keeps: a fake, unless makePort
    // makes another (a real one for the tests on a pseudo-terminal).
    FakeSerialPort* port = nullptr;
    std::function<std::unique_ptr<SerialPort>()> makePort;
};

}  // namespace velmora::test
