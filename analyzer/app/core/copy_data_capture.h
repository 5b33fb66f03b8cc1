// A capture handed over by another program (WM_COPYDATA on Windows, the
// message bus here): a "KemLZH1.00" container whose decoded bytes S are
//   0       2      MaskLow, uint16 LE
//   2       4 * N  durations XOR mask, uint32 LE, N = S div 4 - 1
//   S - 2   2      MaskHigh, uint16 LE (always the last two bytes)
// with mask = MaskLow + MaskHigh * 65536. The 1 to 3 bytes between the last
// duration and MaskHigh, when S is no multiple of 4, are ignored.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analyzer/app/core/lzh_decompress.h"

namespace velmora {

inline constexpr size_t kCopyDataMaxLevels = 1024;

struct TCopyDataCapture {
    uint32_t Mask = 0;
    uint32_t LevelsSent = 0;          // N
    std::vector<int32_t> Durations;   // the first min(N, 1024), unmasked
};

enum class TCopyDataStatus : uint8_t {
    Ok,
    BadMagic,
    TruncatedHeader,
    TooLarge,
    TruncatedStream,
    TooShort,  // fewer than 4 decoded bytes (a declared size of 0 included)
};

struct TCopyDataResult {
    TCopyDataStatus Status = TCopyDataStatus::BadMagic;
    TCopyDataCapture Capture;  // meaningful when Status is Ok
};

// Removes the mask from decoded bytes; nothing when there are fewer than 4.
// 4 to 7 bytes give a capture without durations, which is passed on as such.
bool UnmaskCopyDataCapture(std::span<const uint8_t> decoded, TCopyDataCapture& capture);

// The whole receive path: decompress, check, unmask. The caller hands
// Capture.Durations to AddSamplerCapture when Status is Ok.
TCopyDataResult DecodeCopyDataContainer(std::span<const uint8_t> container);

}  // namespace velmora
