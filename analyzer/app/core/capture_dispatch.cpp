/*
 * Routes each capture to the lanes, decodes it, and reports the results through ICaptureOutput.
 * ApplyCapture copies the capture into lanes whose source matches and shifts the scroll lanes
 * along, then puts the capture in the last scroll lane; each changed lane is refreshed and
 * decoded. The capture is then decoded once more in a scratch lane so it can be sent to the
 * tester, listed, shown and spoken. DecodeChannel reads the three coefficients, then runs the
 * standard, air and user-defined decoders. Refused control text is replaced and reported before
 * decoding continues, so the controls are written as well as read.
 */
#include "capture_dispatch.h"

#include <cstdio>

#include "analyzer/app/core/decode_coefficient.h"
#include "analyzer/decode/userdef_decoder.h"

namespace velmora {

namespace {

constexpr int kPortListAll = 2;       // COM1 and COM2 try every format
// In automatic mode, any port index outside 0..1 tries only the first 20 formats.
constexpr int kFirstFormatsOnly = 20;

const char* CoefficientMessage(TCoefficientBox box)
{
    switch (box) {
    case TCoefficientBox::Standard: return "标准解码系数无效,将使用默认值1.0";
    case TCoefficientBox::Air: return "空调解码系数无效,将使用默认值1.0";
    case TCoefficientBox::UserDefined: return "自定义解码系数无效,将使用默认值1.0.";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::span<const int32_t> LevelsOf(const TWaveRecord& r)
{
    // Only the levels that ValidLevelCount counts reach the user-defined decoder.
    return {r.Durations.data(), static_cast<size_t>(ValidLevelCount(r))};
}

}  // namespace

std::string TrimBlanks(const std::string& text)
{
    // Every byte at or below the space is trimmed, control characters included. The unsigned cast
    // keeps bytes from 0x80 up, so UTF-8 text is not cut.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

std::string KeyCodeForPrompt(int32_t key)
{
    char text[16];
    // The unsigned cast prints a negative key as eight digits: -1 gives FFFFFFFF, which still fits
    // the buffer, and 10 gives 0A.
    std::snprintf(text, sizeof text, "%02X", static_cast<uint32_t>(key));
    return text;
}

float TDecodeDispatch::Coefficient(std::string& text, TCoefficientBox box)
{
    if (const auto value = ParseCoefficient(text)) return *value;
    text = "1.0";
    output_.CoefficientInvalid(box, CoefficientMessage(box));
    return 1.0f;
}

int32_t TDecodeDispatch::AverageTolerance(std::string& text)
{
    // The callback runs for refused text: it puts the default text back in the box and then
    // reports the message.
    return ResolveAverageTolerance(text, [&](const std::string& message) {
        text = kDefaultAverageToleranceText;
        output_.AverageToleranceInvalid(message);
    });
}

void TDecodeDispatch::DecodeChannel(TChannel& lane, TDecodeControls& controls, const std::string& errorText)
{
    // All three coefficients are read, and reported if invalid, on every decode.
    const float stdFactor = Coefficient(controls.StdCoefficient, TCoefficientBox::Standard);
    const float airFactor = Coefficient(controls.AirCoefficient, TCoefficientBox::Air);
    const float userFactor = Coefficient(controls.UserCoefficient, TCoefficientBox::UserDefined);

    const int32_t* levels = lane.Raw.Durations.data();
    const int32_t count = ValidLevelCount(lane.Raw);
    bool found = false;
    // List entry p is number p + 1 both for DecodeStdFormat and in IrFormats, which leaves
    // FormatIndex 0 to mean that no format decoded.
    const auto accept = [&](int p) {
        lane.RawResult = TrimBlanks(lane.RawResult);
        lane.FormatName = IrFormats[static_cast<size_t>(p + 1)].Name;
        lane.CustomCode = decoder_.DecodedCustomCode;
        lane.KeyCode = decoder_.DecodedKeyData;
        lane.FormatIndex = p + 1;
        stdResult_ = lane.RawResult;
        found = true;
    };
    if (controls.StdAuto) {
        // For example, PortIndex 1 tries all kStdFormatCount formats and PortIndex 2 only 20. The
        // loop stops at the first format that decodes and moves StdIndex to it.
        const int n = (controls.PortIndex >= 0 && controls.PortIndex < kPortListAll) ? kStdFormatCount
                                                                                       : kFirstFormatsOnly;
        for (int p = 0; p < n && !found; ++p) {
            if (decoder_.DecodeStdFormat(p + 1, levels, count, lane.RawResult, stdFactor)) {
                controls.StdIndex = p;
                accept(p);
            }
        }
    } else if (decoder_.DecodeStdFormat(controls.StdIndex + 1, levels, count, lane.RawResult, stdFactor)) {
        accept(controls.StdIndex);
    }
    // When no format decodes, the lane shows errorText and its codes are zeroed, so a later
    // SendToTester sends zeros and an empty name.
    if (!found) {
        lane.RawResult = errorText;
        lane.FormatName.clear();
        lane.CustomCode = 0;
        lane.KeyCode = 0;
        lane.FormatIndex = 0;
        stdResult_ = errorText;
    }

    // The air decode's return value is ignored; its results go into airGrid_.
    decoder_.DecodeAirFormat(controls.AirIndex + 1, levels, count, airGrid_, airFactor);

    const auto decodeUser = [&](int j) {
        std::optional<TUserDefFormat> format;
        // An index outside the store decodes with a null format.
        if (userDefs_.IsIndex(j)) format = DecodeUserDefRecord(std::span<const uint8_t>(userDefs_.At(j)));
        return DecodeUserDefFormat(format ? &*format : nullptr, LevelsOf(lane.Raw), count, userFactor,
                                   userDefResult_, errorText, fieldWidths_);
    };
    // Automatic mode tries only marked formats, in store order, and moves UserIndex to the first
    // that decodes. If none decodes, UserIndex keeps its old value.
    if (controls.UserAuto) {
        for (int j = 0; j < userDefs_.Count(); ++j) {
            if (!userDefs_.Mark(j)) continue;
            if (decodeUser(j)) {
                controls.UserIndex = j;
                break;
            }
        }
    } else {
        // UserIndex -1 still runs a decode, with a null format.
        decodeUser(controls.UserIndex);
    }
}

void TDecodeDispatch::SendToTester(const TChannel& lane)
{
    output_.SendToTester(EncodeIrCodeMessage({lane.KeyCode, lane.CustomCode, lane.FormatName}));
}

void TDecodeDispatch::ApplyCapture(TChannelMode source, const TWaveRecord& record, TDecodeControls& controls,
                                   const std::string& errorText, const std::vector<std::string>& userDefNames)
{
    // Each take re-reads the tolerance box, so refused text is reported once for every lane taken.
    const auto take = [&](TChannel& lane, const TWaveRecord& r) {
        lane.Raw = r;
        RefreshChannel(lane, AverageTolerance(controls.AverageTolerance));
        DecodeChannel(lane, controls, errorText);
    };
    for (TChannel& lane : lanes_)
        if (lane.SourceMode == source) take(lane, record);
    // Scroll lanes shift toward lane 0, each taking the Raw of the next scroll lane after it.
    // Because j ascends, lane k is read before lane k itself is overwritten.
    for (int j = 0; j < kChannelCount - 1; ++j) {
        if (lanes_[static_cast<size_t>(j)].SourceMode != TChannelMode::cmScroll) continue;
        for (int k = j + 1; k < kChannelCount; ++k) {
            if (lanes_[static_cast<size_t>(k)].SourceMode == TChannelMode::cmScroll) {
                const TWaveRecord shifted = lanes_[static_cast<size_t>(k)].Raw;
                take(lanes_[static_cast<size_t>(j)], shifted);
                break;
            }
        }
    }
    // For example, with scroll lanes 1 and 3, lane 1 took lane 3's old capture above, and now lane
    // 3 takes this one.
    for (int j = kChannelCount - 1; j >= 0; --j) {
        if (lanes_[static_cast<size_t>(j)].SourceMode == TChannelMode::cmScroll) {
            take(lanes_[static_cast<size_t>(j)], record);
            break;
        }
    }
    output_.LanesChanged();

    // The capture is decoded again apart from the lanes, so stdResult_ and the selections end up
    // describing this capture rather than the last lane decoded.
    TChannel scratch;
    scratch.Raw = record;
    DecodeChannel(scratch, controls, errorText);
    SendToTester(scratch);

    // A StdIndex outside the list gives an empty name, so the lines read ": result".
    const bool listed = controls.StdIndex >= 0 && controls.StdIndex < kStdFormatCount;
    const std::string name = listed ? TrimBlanks(IrFormats[static_cast<size_t>(controls.StdIndex + 1)].Name) : "";
    output_.AppendStdResult(name + ": " + stdResult_);
    output_.ShowLarge(name, stdResult_);
    // No user line is added when no user format is selected; an index past the names gives an
    // empty name.
    if (controls.UserIndex >= 0) {
        const std::string userName = controls.UserIndex < static_cast<int>(userDefNames.size())
                                         ? userDefNames[static_cast<size_t>(controls.UserIndex)]
                                         : std::string();
        output_.AppendUserDefResult(userName + ": " + userDefResult_);
    }
    if (controls.SoundPrompt) {
        // A standard decode speaks the key code. If the standard decode failed, "r" is spoken only
        // when the user-defined decode failed as well; if it succeeded, nothing is spoken.
        if (stdResult_ != errorText)
            output_.StartSoundPrompt(KeyCodeForPrompt(scratch.KeyCode));
        else if (userDefResult_ == errorText)
            output_.StartSoundPrompt("r");
    }
}

}  // namespace velmora
