// The waveform picture: four lanes of 80 pixel rows, each with a header of
// the lane's mode and decode results, the level trace with the duration of
// every level, the segment names of the matched format, a time ruler, and the
// measuring markers on top.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "analyzer/app/core/channel.h"
#include "platform/drawing/canvas.h"

namespace velmora {

inline constexpr int kWaveWidth = 751;
inline constexpr int kWaveHeight = 335;
inline constexpr int kZoomSteps = 12;
inline constexpr int kDefaultZoomIndex = 5;  // 100%, 50 µs a pixel
inline constexpr int32_t kNoMarker = -5;     // no level contains a negative time

// Microseconds per pixel of the twelve cmbZoom items.
inline constexpr std::array<int32_t, kZoomSteps> ZoomTable = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 5000, 10000};
extern const std::array<const char*, kZoomSteps> ZoomItems;  // "5000%" .. "0.5%"

struct TWaveColors {
    TColor BGColor = 0x000000;
    TColor GridColor = 0x808080;
    TColor WaveColor = 0x00FF00;
    TColor FontColor = 0xFFFFFF;
    TColor RulerColor = 0x00FFFF;
    TColor ABColor = 0x0000FF;
    TColor KeywordColor = 0xFFFF00;
    TColor HintColor = 0xFFFFE1;
};

// The language texts the picture shows.
struct TWaveTexts {
    std::string sMode = "模式：";
    std::string sFormat = "格式：";
    std::string sCustomCode = "客户码：";
    std::string sKeyData = "键码：";
    std::string sOriginalResult = "原始结果：";
    std::string sCarrier = "载波: ";
    std::string sHighLevel = "高电平: ";
    std::string sLowLevel = "低电平: ";
    std::string sLevelNum = "电平数量:";
    std::array<std::string, 6> sModes = {"禁止", "采样器", "历史", "文件", "收藏夹", "滚动"};
};

// Everything besides the lanes that a redraw reads.
struct TWaveViewState {
    int Width = kWaveWidth;
    int Height = kWaveHeight;
    int Scroll = 0;        // s: the scroll offset in pixels
    int32_t Factor = 50;   // f: µs per pixel
    int32_t CursorA = kNoMarker;
    int32_t CursorB = kNoMarker;
    bool Invert = false;        // marks on the upper line
    bool CodeAnalysis = false;  // MyCheckBox1: segment names over the trace
    bool MeasureMode = false;   // tbTest is down: markers drawn
    TWaveColors Colors;
    TFont Font{"隶书", 9, 0};
};

// x(t) = t div f - s + 5, and back.
int64_t PixelOfTime(int64_t timeUs, const TWaveViewState& view);
int64_t TimeOfPixel(int x, const TWaveViewState& view);

// Ruler label of a major tick: "0", "500us", "2.5ms", "1.05ms".
std::string RulerLabel(int64_t timeUs);
// Duration written into a level: "560", or "9.00" for 9000 µs.
std::string DurationText(int32_t durationUs);
// The lane header's carrier: "37.92K".
std::string CarrierText(float carrierKHz);

// The index of the level that contains the time (a boundary belongs to the
// earlier level), -1 when none does.
int LevelIndexAt(const TWaveRecord& record, int64_t timeUs);

void DrawGrid(TCanvas& canvas, const TWaveViewState& view);
void DrawChannel(TCanvas& canvas, const TChannel& lane, const TWaveViewState& view, const TWaveTexts& texts);
// DrawGrid, then the four lanes in order.
void RedrawWave(TCanvas& canvas, const TChannels& lanes, const TWaveViewState& view, const TWaveTexts& texts);

// The scroll bar as UpdateScrollBar sets it up for the current zoom.
struct TScrollSetup {
    int Min = 0;
    int Max = 0;
    int Position = 0;
    int SmallChange = 10;
    int LargeChange = kWaveWidth / 2;
    int PageSize = kWaveWidth;
    int32_t Tag = 50;  // the factor in force when it was set up
};
TScrollSetup ScrollSetupFor(const TChannels& lanes, int64_t leftTimeUs, int32_t factor, int width = kWaveWidth);

// The hint over a lane: level kind and duration, marker distance, level count.
std::string PointerHint(const TWaveRecord& display, int64_t timeUs, int32_t cursorA, int32_t cursorB,
                        const TWaveTexts& texts);

}  // namespace velmora
