// One frame from the sampler board: the payload checks, the two unscrambling
// passes and the three payload decodings. Cutting the byte stream into frames
// is board_protocol.h.
//
// Wire form: 0xAA, type, len (uint16 LE), payload s[0 .. len-1]. s[0] is the
// second key, s[len-3] the first key, s[len-2..len-1] the sum of s[0..len-3];
// s[1..len-4] are scrambled.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

using Bytes = std::vector<uint8_t>;

inline constexpr uint8_t kFrameStart = 0xAA;
inline constexpr size_t kFrameHeaderSize = 4;
inline constexpr size_t kFrameMinPayload = 8;
inline constexpr size_t kNibbleFramePayload = 133;
inline constexpr size_t kNibbleTableOffset = 113;
inline constexpr size_t kNibbleCountOffset = 129;
inline constexpr size_t kMaxCaptureLevels = 1024;

enum TSamplerFrameType : uint8_t {
    frRaw16 = 0xAA,
    frDelta = 0xBB,
    frNibble = 0xCC,
};

inline bool IsSamplerFrameType(uint8_t b)
{
    return b == frRaw16 || b == frDelta || b == frNibble;
}

// len is 16 bits. Any length may be a frame: a capture of more than
// kMaxCaptureLevels levels is cut, not refused.
inline constexpr size_t kMaxSamplerPayload = 0xFFFF;

// Board counts of 12 / 11.0592 MHz to microseconds, truncated, exactly as the
// FPU product with the double tick did it: a whole-number quotient comes out
// one lower (v = 288 gives 624).
int32_t Raw16CountToUs(uint32_t v);   // trunc(v * 2 * tick), v < 0x8000
int64_t DeltaCountToUs(uint32_t acc); // trunc(acc * tick)

// Sum of s[0 .. len-3] modulo 65536 equals the uint16 at s[len-2].
// The payload must hold at least 3 bytes.
bool SamplerSumMatches(std::span<const uint8_t> payload);

// Both passes in place over s[1 .. len-4]: first with s[len-3], then with s[0].
void UnscramblePayload(std::span<uint8_t> payload);

enum class TFrameDrop : uint8_t {
    None,
    ShortLength,   // len < 8
    BadSum,
    ShortForCount, // frRaw16 / frDelta: len < n + 8
    ShortNibble,   // frNibble: len < 133 or len < m + 1
};

struct TSamplerFrame {
    TSamplerFrameType Type = frRaw16;
    uint16_t Echo = 0;              // timer value the board reports
    std::vector<int32_t> Durations; // at most kMaxCaptureLevels, microseconds
};

// Checks, unscrambles (a copy) and decodes one payload. On a drop returns the
// reason and leaves `frame` untouched. frNibble frames carry no echo: they
// report `boardTimer16`, so they never ask for the timing again.
TFrameDrop DecodeSamplerPayload(TSamplerFrameType type, std::span<const uint8_t> payload,
                                uint16_t boardTimer16, TSamplerFrame& frame);

// The noise rule: more than two levels, or exactly two with the low 16 bits
// of the first above 200.
bool IsAcceptedCapture(std::span<const int32_t> durations);

// ---- building frames (board emulator and tests) ----

// Wraps a plain body s[1 .. len-4] into a whole frame: scrambles it with the
// two keys and appends the sum. For frNibble the byte at s[129] is put on the
// wire as given (the receiver reads it before unscrambling), whatever the
// passes make of it.
Bytes BuildSamplerFrame(TSamplerFrameType type, std::span<const uint8_t> body, uint8_t key1, uint8_t key2);

// Body of an frRaw16 / frDelta frame: echo, n, then the data bytes.
Bytes CountedBody(uint16_t echo, std::span<const uint8_t> data);

// Appends one frDelta group for a count below 2^22.
void AppendDeltaGroup(Bytes& out, uint32_t value);

// Body of an frNibble frame: the packed level codes (at most 112 bytes), the
// 16-entry table of lengths in 64 us units and m = codes.size().
Bytes NibbleBody(std::span<const uint8_t> codes, std::span<const uint8_t, 16> table);

}  // namespace velmora
