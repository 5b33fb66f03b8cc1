// Codes from the analyzer, the pass count and its saving.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "tester/core/key_grid.h"
#include "tester/core/legacy_text.h"
#include "tester/core/pass_counter.h"
#include "tester/windows/fm_ir_info.h"
#include "tester/windows/fm_main.h"
#include "tester/windows/fm_pass.h"

namespace velmora {

int64_t TfmMain::WMCopyData(const BusFrame& frame)
{
    // The data is ours (copied out of the socket); nothing of it is kept.
    const CodeReception::Outcome out = reception_.Receive(frame.data, services_.clock->TickCount(), IrTable, red_);
    if (out.ignored) return 0;
    dialogs_.irInfo->ShowCode(QString::fromStdString(LegacyToUtf8(out.code->formatName)),
                              QString::fromStdString(CustomCodeText(out.code->customCode)),
                              QString::fromStdString(KeyCodeText(out.code->keyCode)));
    for (int s = 0; s < kKeySlots; ++s) {
        if (!IrTable[s].IsPlaced() || !panels_[s] || red_[s] == panels_[s]->IsRed()) continue;
        SetKeyRed(s, red_[s]);
        if (red_[s] && services_.trace) services_.trace->KeyTurnedRed(s);
    }
    StatusBar1Panels[3]->setText(out.duplicate ? QString::fromUtf8(kDuplicateKeysText) : QString());
    if (out.passed) {
        if (CountPass(FTestCount)) SaveTestCount();
        Edit1->setText(QString::number(FTestCount));
        if (services_.trace) services_.trace->Passed(FTestCount);
        dialogs_.pass->show();
        dialogs_.pass->raise();
        if (CheckBox2->isChecked()) services_.player->PlayIfIdle(services_.passSound);
        GreyAllKeys();
    }
    return 0;
}

void TfmMain::SpeedButton4Click()
{
    GreyAllKeys();
}

void TfmMain::SpeedButton2Click()
{
    FTestCount = 0;
    Edit1->setText(QStringLiteral("0"));
    // A reset of the stored count at this moment: written now, under the
    // lock, so every pass counted after it by any tester is added to it. One
    // that cannot be written waits, and the next save writes this run's count
    // as it is.
    savedCount_.restarted = true;
    SaveTestCount();
}

void TfmMain::SaveTestCount()
{
    const CounterSave save = velmora::SaveTestCount(services_.iniPath, FTestCount, savedCount_);
    // The pass goes on after a failed write: the count stays in memory and is
    // written at the next tenth pass or at exit.
    SayLockProblem(save);
    if (!save.written) ShowErrorBox(QString::fromStdString(save.error));
}

void TfmMain::SayLockProblem(const CounterSave& save)
{
    if (save.lockProblem.empty() || !ReportToStderr) return;
    const std::string line = "the pass counter " + services_.iniPath +
                             (save.written ? " was " + save.lockProblem
                                           : " was not written, its passes kept for the next save: " + save.lockProblem);
    // Once a run: a lasting cause would say it again on every tenth pass.
    if (line == lockProblemSaid_) return;
    lockProblemSaid_ = line;
    ReportToStderr(line);
}

void TfmMain::ShowErrorBox(const QString& text)
{
    if (!answerPending_) {
        services_.prompts->ShowError(this, text);
        return;
    }
    // A box runs its own event loop; inside the handler it would keep the
    // analyzer waiting for our answer until the user closes it.
    QMetaObject::invokeMethod(
        this, [this, text] { services_.prompts->ShowError(this, text); }, Qt::QueuedConnection);
}

bool TfmMain::SaveTestCountOnQuit()
{
    countSavedOnQuit_ = true;
    const CounterSave save = velmora::SaveTestCount(services_.iniPath, FTestCount, savedCount_);
    if (save.written) {
        if (ReportToStderr && !save.lockProblem.empty())
            ReportToStderr("the pass counter " + services_.iniPath + " was " + save.lockProblem);
        return true;
    }
    if (ReportToStderr) ReportToStderr(save.error + (save.lockProblem.empty() ? "" : ": " + save.lockProblem));
    return false;
}

}  // namespace velmora
