// The four waveform lanes. Each lane takes the captures of its source mode,
// keeps the capture as taken (Raw) and a display copy (Display) with the
// carrier measured on it and, when asked, similar levels averaged.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/app/core/wave_record.h"

namespace velmora {

enum class TChannelMode : int32_t {
    cmDisabled = 0,
    cmSampler = 1,
    cmHistory = 2,
    cmFile = 3,
    cmLibrary = 4,
    cmScroll = 5,
};

// The mode for a menu item's Tag or a settings value; nullopt outside 0..5.
std::optional<TChannelMode> ChannelModeFromValue(int32_t value);

inline constexpr int kChannelCount = 4;
inline constexpr int kLaneHeight = 80;  // pixel rows of one lane in the waveform picture

struct TChannel {
    TChannelMode SourceMode = TChannelMode::cmSampler;
    float Carrier = 0.0f;       // kHz measured on Raw, 0 when none
    bool ShowAverage = false;   // Display holds averaged levels
    int32_t TraceTop = 0;       // 20 + 80 * lane
    std::string FormatName;     // matched standard format, empty when none
    std::string RawResult;      // code text of the last decode, or the failure text
    int32_t CustomCode = 0;
    int32_t KeyCode = 0;
    TWaveRecord Raw;
    TWaveRecord Display;
    int32_t FormatIndex = 0;    // 1-based index into IrFormats, 0 when none
};

using TChannels = std::array<TChannel, kChannelCount>;

// Four empty lanes in sampler mode without averaging, TraceTop set.
TChannels MakeChannels();

// Lane menu "clear": empties both records and the decode results; the mode,
// the average switch, the carrier and FormatIndex stay.
void ClearChannel(TChannel& lane);
void ClearAllChannels(TChannels& lanes);

// --- averaging tolerance -------------------------------------------------

inline constexpr int32_t kDefaultAverageTolerance = 200;
inline constexpr const char* kBadAverageToleranceText = "平均处理误差时间无效,将使用默认值200us.";
inline constexpr const char* kDefaultAverageToleranceText = "200";

// Called with kBadAverageToleranceText when the tolerance box holds no
// integer. The window shows the message, brings the settings page to the
// front, focuses the box and writes kDefaultAverageToleranceText into it.
using BadToleranceHandler = std::function<void(const std::string& message)>;

// Integer text as the number boxes read it: leading blanks, an optional sign,
// decimal digits or "$"/"0x" hexadecimal, nothing after; within int32.
std::optional<int32_t> ParseIntegerText(std::string_view text);

// The tolerance typed in the box; -1 and anything that is no integer give
// 200 after the handler was called.
int32_t ResolveAverageTolerance(std::string_view text, const BadToleranceHandler& onBad);

// Averages similar levels in place: each unmarked level starts a cluster of
// the levels from it on within `tolerance` (strict), marks and spaces alike;
// already averaged levels take part again with their new value. A tolerance
// of 0 or below changes nothing.
void AverageLevels(TWaveRecord& record, int32_t tolerance);

// Display := Raw, carrier measured, levels averaged when ShowAverage is set.
void RefreshChannel(TChannel& lane, int32_t tolerance);
// The same with the tolerance read from its box text.
void RefreshChannel(TChannel& lane, std::string_view toleranceText, const BadToleranceHandler& onBad);
// Lane menu "refresh": all four lanes in turn; the message appears at most once.
void RefreshAllChannels(TChannels& lanes, std::string_view toleranceText, const BadToleranceHandler& onBad);
// Lane menu "show average": toggles the switch and refreshes the lane.
void ToggleAverage(TChannel& lane, std::string_view toleranceText, const BadToleranceHandler& onBad);

// The lane's FormatName without leading and trailing blanks (every character
// up to ' ', as the old Trim did): the library name and the drag-save name.
std::string TrimmedFormatName(const TChannel& lane);

// A lane dragged from `currentChannel` and dropped at pixel row `y`: the lane
// it lands on, or nullopt when it lands on itself or outside the four lanes.
// The caller copies the dragged Raw into the target, refreshes and decodes it.
std::optional<int> DropTargetLane(int currentChannel, int y);

}  // namespace velmora
