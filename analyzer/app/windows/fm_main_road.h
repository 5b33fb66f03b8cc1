// The main window's side of the decode dispatch: it reads the decoding
// controls before a capture is applied, writes the moved selections back
// after, and carries out each step the dispatch asks of the window.
#pragma once

#include <string>
#include <vector>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/userdef_store.h"

namespace velmora {

class IWindowServices;
class TfmMain;

class TCaptureRoad : public ICaptureOutput {
public:
    TCaptureRoad(TfmMain& window, IWindowServices& services);

    // A capture from the sampler, the history, a file or the library.
    void ApplyCapture(TChannelMode source, const TWaveRecord& record);
    // One lane again (after a drop), without a list line or a tester message.
    void DecodeChannel(int lane);

    TDecodeControls ReadControls() const;
    void WriteControls(const TDecodeControls& controls);

    TDecodeDispatch& Dispatch() { return dispatch_; }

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

    TfmMain& window_;
    IWindowServices& services_;
    TDecodeDispatch dispatch_;
};

}  // namespace velmora
