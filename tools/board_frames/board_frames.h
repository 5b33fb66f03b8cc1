// Frames as the sampler board sends them, for the board emulator and tests:
// durations in microseconds are turned into board counts (the inverse of the
// analyzer's truncating tick conversion), packed in one of the three payload
// encodings, scrambled and summed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analyzer/app/core/sampler_frame.h"

namespace velmora {

// The board counts whose conversion comes closest to `us` from above.
// Raw16: a 15-bit count of two ticks (clamped to 0x7FFF); delta: a count of
// ticks since the start of the capture.
uint32_t Raw16CountForUs(int64_t us);
uint32_t DeltaCountForUs(int64_t us);

struct TBoardFrame {
    Bytes Wire;                      // the whole frame, header included
    std::vector<int32_t> Expected;   // the durations the analyzer will read
};

// At most kMaxCaptureLevels durations are sent; longer captures are cut.
TBoardFrame EncodeRaw16Frame(std::span<const int32_t> durations, uint16_t echo, uint8_t key1, uint8_t key2);
TBoardFrame EncodeDeltaFrame(std::span<const int32_t> durations, uint16_t echo, uint8_t key1, uint8_t key2);
// Level lengths in 64 us units (1..255), at most 16 different ones and 224
// levels; an odd count is padded with the longest length, the gap after the
// last mark.
// More than 16 different lengths are merged into the nearest of the 16 most
// frequent ones.
TBoardFrame EncodeNibbleFrame(std::span<const int32_t> durations, uint8_t key1, uint8_t key2);

TBoardFrame EncodeBoardFrame(TSamplerFrameType type, std::span<const int32_t> durations, uint16_t echo,
                             uint8_t key1, uint8_t key2);

// A uPD6121G (NEC) key press: 9 ms mark, 4.5 ms space, the 16-bit custom
// code, the key and its complement, least significant bit first, each bit a
// 560 us mark and a 560 / 1690 us space, then the closing mark.
std::vector<int32_t> Upd6121Durations(uint16_t customCode, uint8_t key);
// The same frame of four bytes as a receiver measures it: marks a little
// long (640 us, lead 9080), spaces a little short (480 / 1600, lead 4420).
std::vector<int32_t> Upd6121MeasuredDurations(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);

}  // namespace velmora
