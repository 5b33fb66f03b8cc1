// An LZHUF encoder that writes "KemLZH1.00" containers, for tests and for the
// message sender tool. The analyzer itself only decodes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

using Bytes = std::vector<uint8_t>;

// Writes symbols one by one, so tests can also build streams no sensible
// compressor would (matches past the end, positions never written).
class TLzhStreamWriter {
public:
    TLzhStreamWriter();
    void Literal(uint8_t byte);
    // `position` 0..4095 counts back from the byte before the write position;
    // `length` 3..60.
    void Match(int position, int length);
    // The stream so far, its last byte padded with zero bits.
    Bytes Finish() const;

private:
    void PutBits(uint32_t value, int count);
    void PutSymbol(int symbol);
    void Count(int symbol);
    void Rebuild();

    static constexpr int kSymbols = 314;
    static constexpr int kNodes = 2 * kSymbols - 1;
    std::array<uint32_t, kNodes + 1> Weight_{};
    std::array<int, kNodes> Left_{};          // left child node, or kNodes + symbol for a leaf
    std::array<int, kNodes + kSymbols> Up_{}; // parent of each node; Up_[kNodes + s] is leaf s's node
    Bytes Out_;
    uint32_t Pending_ = 0;
    int PendingBits_ = 0;
};

// The LZHUF stream of `data` (greedy longest matches).
Bytes LzhEncodeStream(const Bytes& data);

// Magic, the declared size and the stream.
Bytes LzhContainer(uint32_t declaredSize, const Bytes& stream);

// A whole container holding `data`.
Bytes LzhCompress(const Bytes& data);

// The decoded form of a handed-over capture: MaskLow, the masked durations,
// `padding` ignored bytes (0..3), MaskHigh.
Bytes MaskCapture(std::span<const int32_t> durations, uint32_t mask, size_t padding = 0);

// A whole container for another program to hand a capture to the analyzer.
Bytes BuildCaptureContainer(std::span<const int32_t> durations, uint32_t mask);

}  // namespace velmora
