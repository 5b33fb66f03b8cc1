// A small encoder of air-conditioner frames from the nominal timings of
// their AirFormats entry, so tests state bytes and read back grid texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "analyzer/decode/ir_format.h"

namespace velmora::test {

class AirFrame {
public:
    explicit AirFrame(int entry) : f_(AirFormats[static_cast<size_t>(entry)]) {}

    AirFrame& Lead() { return Pair(f_.LeadMark, f_.LeadSpace); }
    AirFrame& Pair(int32_t mark, int32_t space)
    {
        levels_.push_back(mark);
        levels_.push_back(space);
        return *this;
    }
    AirFrame& Bit(bool one) { return one ? Pair(f_.OneMark, f_.OneSpace) : Pair(f_.ZeroMark, f_.ZeroSpace); }
    // Bytes, each least significant bit first.
    AirFrame& Bytes(std::initializer_list<uint8_t> bytes) { return Bytes(std::vector<uint8_t>(bytes)); }
    AirFrame& Bytes(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            for (int i = 0; i < 8; ++i) Bit((b >> i) & 1);
        return *this;
    }
    // The "388" separator after the 48-bit state frame.
    AirFrame& Separator() { return Pair(f_.ZeroMark, f_.LeadSpace); }
    // Stop mark and the gap after the frame.
    AirFrame& End(int32_t gap) { return Pair(f_.ZeroMark, gap); }
    AirFrame& StopMark()
    {
        levels_.push_back(f_.ZeroMark);
        return *this;
    }

    const std::vector<int32_t>& Levels() const { return levels_; }
    const int32_t* data() const { return levels_.data(); }
    int32_t count() const { return static_cast<int32_t>(levels_.size()); }

private:
    TIrFormat f_;
    std::vector<int32_t> levels_;
};

// A "388" state frame S0..S5 with everything zero but S1, S3 and S5.
inline std::vector<uint8_t> State388(uint8_t s1, uint8_t s3, uint8_t s5 = 0)
{
    return {0, s1, 0, s3, 0, s5};
}

// A "09NV" frame of 14 bytes with B5..B8 given.
inline std::vector<uint8_t> Frame09NV(uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8)
{
    std::vector<uint8_t> bytes(14, 0);
    bytes[5] = b5;
    bytes[6] = b6;
    bytes[7] = b7;
    bytes[8] = b8;
    return bytes;
}

}  // namespace velmora::test
