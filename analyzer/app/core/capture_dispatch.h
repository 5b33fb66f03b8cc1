// The crossing point of every capture: the lanes take it by their source
// modes, every lane that changed is prepared and decoded, the picture is
// redrawn, and the capture is decoded once more on its own to be listed,
// shown, sent to the tester and spoken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/core/userdef_store.h"
#include "analyzer/decode/air_result_grid.h"
#include "analyzer/decode/ir_decoder.h"
#include "platform/bus/bus_contract.h"

namespace velmora {

// The controls the decoding reads, and the selections it moves.
struct TDecodeControls {
    std::string StdCoefficient = "1.0";   // Edit2
    std::string AirCoefficient = "1.0";   // Edit3
    std::string UserCoefficient = "1.0";  // Edit4
    bool StdAuto = false;                 // CheckBox1
    int StdIndex = 0;                     // StdDecodeCmb
    int PortIndex = 0;                    // cmbPort: 0 and 1 are COM1 and COM2
    int AirIndex = 0;                     // AirDecodeCmb
    bool UserAuto = false;                // CheckBox2
    int UserIndex = -1;                   // cmbUserDefDecode
    bool SoundPrompt = false;             // CheckBox5
    // Edit7: read anew for each lane that is refreshed, and only then.
    std::string AverageTolerance = kDefaultAverageToleranceText;
};

enum class TCoefficientBox { Standard, Air, UserDefined };

// What the window does at the steps of the road.
class ICaptureOutput {
public:
    virtual ~ICaptureOutput() = default;
    // An invalid coefficient was replaced by 1.0: show its page, the message,
    // focus the box (its text is already "1.0" in the controls).
    virtual void CoefficientInvalid(TCoefficientBox box, const std::string& message) = 0;
    // The averaging tolerance held no integer and 200 is used: show the
    // settings page and the message, focus the box (its text is already "200"
    // in the controls).
    virtual void AverageToleranceInvalid(const std::string& message) = 0;
    // Scroll bar kept at the left time, then the picture redrawn.
    virtual void LanesChanged() = 0;
    // Only when a window titled kTesterTitle exists; the answer is not used.
    virtual void SendToTester(const IrCodeMessage& message) = 0;
    virtual void AppendStdResult(const std::string& line) = 0;
    virtual void ShowLarge(const std::string& name, const std::string& result) = 0;
    virtual void AppendUserDefResult(const std::string& line) = 0;
    virtual void StartSoundPrompt(const std::string& text) = 0;
};

class TDecodeDispatch {
public:
    // The names the format list shows (StdDecodeCmb, in table order) and the
    // user formats' names in UTF-8 (cmbUserDefDecode) come from the window.
    TDecodeDispatch(TChannels& lanes, const TUserDefStore& userDefs, ICaptureOutput& output)
        : lanes_(lanes), userDefs_(userDefs), output_(output) {}

    // source is cmSampler, cmHistory, cmFile or cmLibrary.
    void ApplyCapture(TChannelMode source, const TWaveRecord& record, TDecodeControls& controls,
                      const std::string& errorText, const std::vector<std::string>& userDefNames);

    // Decodes the lane's Raw with the three decoders; writes the lane's
    // results and the last standard and user-defined results.
    void DecodeChannel(TChannel& lane, TDecodeControls& controls, const std::string& errorText);

    void SendToTester(const TChannel& lane);

    const std::string& StdResult() const { return stdResult_; }
    const std::string& UserDefResult() const { return userDefResult_; }
    const TAirResultGrid& AirGrid() const { return airGrid_; }

private:
    float Coefficient(std::string& text, TCoefficientBox box);
    int32_t AverageTolerance(std::string& text);

    TChannels& lanes_;
    const TUserDefStore& userDefs_;
    ICaptureOutput& output_;
    TIrDecoder decoder_;
    TAirResultGrid airGrid_;
    std::vector<int32_t> fieldWidths_;
    std::string stdResult_;
    std::string userDefResult_;
};

// Delphi's Trim: every character up to the blank off both ends.
std::string TrimBlanks(const std::string& text);
// The spoken form of a key code: upper-case hexadecimal, at least two digits.
std::string KeyCodeForPrompt(int32_t key);

}  // namespace velmora
