// Test-side encoder for the pulse-distance formats: builds the level
// durations a remote sends for given bits, from the format record's own
// timings, so tests need no hand-typed duration lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::test {

struct EncodedFrame {
    std::vector<int32_t> levels;
    std::vector<size_t> bitStarts;  // index of the first level (a mark) of each bit
};

struct PulseDistanceOptions {
    // Timings of the record are multiplied by this and truncated, as the
    // decoder scales them; ExtraMark and ExtraSpace stay as they are.
    float factor = 1.0f;
    // Space after the frame's stop mark (for "uPD6124": the last bit's space).
    int32_t finalGap = 20000;
};

// "1011 0001" -> {1,0,1,1,0,0,0,1}; characters other than 0 and 1 are skipped.
std::vector<int> Bits(std::string_view text);

// Bits of `bytes`, eight per byte with bit 0 first, cut to `count`.
std::vector<int> LsbFirstBits(const std::vector<uint8_t>& bytes, size_t count);

// One frame of standard format `formatIndex` carrying `bits` (in transmission
// order), laid out the way the format's DemodMethod expects it: lead pairs,
// bit pairs, separators, the trailing lead or stop mark and gap.
EncodedFrame EncodePulseDistance(int formatIndex, const std::vector<int>& bits,
                                 const PulseDistanceOptions& options = {});

}  // namespace velmora::test
