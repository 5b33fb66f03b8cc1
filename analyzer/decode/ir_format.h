// One record of the format tables: nominal timings of a remote-control code
// format, the numbers of the methods that read and render it, and the names of
// the segments the waveform view writes over a decoded capture.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int kMaxLabels = 60;

struct TIrFormat {
    uint8_t OutputMethod = 0;
    uint8_t DemodMethod = 0;
    uint8_t BitCount = 0;
    uint8_t RepeatKind = 0;  // documents the repeat frame; nothing reads it
    int32_t LeadMark = 0;
    int32_t LeadSpace = 0;
    int32_t ZeroMark = 0;
    int32_t ZeroSpace = 0;
    int32_t OneMark = 0;
    int32_t OneSpace = 0;
    int32_t ExtraMark = 0;
    int32_t ExtraSpace = 0;
    int32_t Tolerance = 0;
    uint32_t EndGap = 0;
    const char* Name = nullptr;
    uint8_t LabelCount = 0;
    uint8_t LabelWrap = 0;
    std::array<const char*, kMaxLabels> Labels{};
};

inline constexpr int kStdFormatCount = 88;  // entries 1..88 of IrFormats
inline constexpr int kAirFormatCount = 2;   // entries 1..2 of AirFormats

extern const std::array<TIrFormat, kStdFormatCount + 1> IrFormats;
extern const std::array<TIrFormat, kAirFormatCount + 1> AirFormats;
extern const std::array<uint8_t, 9> RunMasks;

}  // namespace velmora
