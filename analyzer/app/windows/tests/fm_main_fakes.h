// A window-services recorder: no box is shown, every request is kept.
#pragma once

#include <QStringList>
#include <QWidget>

#include "analyzer/app/windows/window_services.h"

namespace velmora {

class FakeServices : public IWindowServices {
public:
    void ShowMessage(const QString& text, const QString&) override { messages << text; }
    bool AskYesNo(const QString& text, const QString&) override
    {
        questions << text;
        return answerYes;
    }
    void ShowError(const QString& text) override { errors << text; }
    void ShowModal(QWidget& dialog) override { modal << dialog.objectName(); }
    void OpenTarget(const QString& target) override { opened << target; }

    QStringList messages, questions, errors, modal, opened;
    bool answerYes = false;  // the answer to every question
};

}  // namespace velmora
