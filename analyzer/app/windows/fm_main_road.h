// The main window's side of the decode dispatch: it reads the decoding
// controls before a capture is applied, writes the moved selections back
// after, and carries out each step the dispatch asks of the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/tester_sender.h"
#include "analyzer/app/core/userdef_store.h"

namespace velmora {

class IWindowServices;
class TfmMain;

class TCaptureRoad : public ICaptureOutput {
public:
    TCaptureRoad(TfmMain& window, IWindowServices& services);
    ~TCaptureRoad() override;

    // While one lives, a sender on the bus waits for our answer: the boxes
    // the road raises are shown once the event loop runs again, after the
    // listener has answered.
    class AnswerFirst {
    public:
        explicit AnswerFirst(TCaptureRoad& road) : road_(road) { ++road_.answerPending_; }
        ~AnswerFirst() { --road_.answerPending_; }
        AnswerFirst(const AnswerFirst&) = delete;
        AnswerFirst& operator=(const AnswerFirst&) = delete;

    private:
        TCaptureRoad& road_;
    };

    // A capture from the sampler, the history, a file or the library.
    void ApplyCapture(TChannelMode source, const TWaveRecord& record);
    // One lane again (after a drop), without a list line or a tester message.
    void DecodeChannel(int lane);

    TDecodeControls ReadControls() const;
    void WriteControls(const TDecodeControls& controls);

    TDecodeDispatch& Dispatch() { return dispatch_; }
    // The codes on their way to the tester, with the count of those dropped.
    TTesterSender& Tester() { return *tester_; }

    void CoefficientInvalid(TCoefficientBox box, const std::string& message) override;
    void LanesChanged() override;
    void SendToTester(const IrCodeMessage& message) override;
    void AppendStdResult(const std::string& line) override;
    void ShowLarge(const std::string& name, const std::string& result) override;
    void AppendUserDefResult(const std::string& line) override;
    void StartSoundPrompt(const std::string& text) override;

private:
    std::vector<std::string> UserDefNames() const;
    void Finish(const TDecodeControls& controls);
    void ShowBox(const std::string& text) const;

    TfmMain& window_;
    IWindowServices& services_;
    TDecodeDispatch dispatch_;
    std::unique_ptr<TTesterSender> tester_;
    int answerPending_ = 0;
};

}  // namespace velmora
