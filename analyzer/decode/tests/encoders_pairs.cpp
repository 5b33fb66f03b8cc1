#include "encoders_pairs.h"

#include <stdexcept>
#include <string>

#include "analyzer/decode/ir_format.h"

namespace velmora::test {

namespace {

int32_t Scale(int32_t value, float factor)
{
    return static_cast<int32_t>(static_cast<double>(value) * static_cast<double>(factor));
}

class Builder {
public:
    void Pair(int32_t mark, int32_t space)
    {
        frame_.levels.push_back(mark);
        frame_.levels.push_back(space);
    }
    void StartBit() { frame_.bitStarts.push_back(frame_.levels.size()); }
    EncodedFrame Take() { return std::move(frame_); }
    std::vector<int32_t>& Levels() { return frame_.levels; }

private:
    EncodedFrame frame_;
};

}  // namespace

std::vector<int> Bits(std::string_view text)
{
    std::vector<int> bits;
    for (char c : text)
        if (c == '0' || c == '1') bits.push_back(c - '0');
    return bits;
}

std::vector<int> LsbFirstBits(const std::vector<uint8_t>& bytes, size_t count)
{
    std::vector<int> bits;
    for (uint8_t b : bytes)
        for (int k = 0; k < 8 && bits.size() < count; ++k) bits.push_back((b >> k) & 1);
    return bits;
}

EncodedFrame EncodePulseDistance(int formatIndex, const std::vector<int>& bits, const PulseDistanceOptions& o)
{
    if (formatIndex < 1 || formatIndex > kStdFormatCount) throw std::out_of_range("format index");
    const TIrFormat& f = IrFormats[static_cast<size_t>(formatIndex)];
    const int32_t lm = Scale(f.LeadMark, o.factor), ls = Scale(f.LeadSpace, o.factor);
    const int32_t zm = Scale(f.ZeroMark, o.factor), zs = Scale(f.ZeroSpace, o.factor);
    const int32_t om = Scale(f.OneMark, o.factor), os = Scale(f.OneSpace, o.factor);
    const int32_t em = f.ExtraMark, es = f.ExtraSpace;
    const size_t n = bits.size();

    Builder b;
    auto lead = [&] { b.Pair(lm, ls); };
    auto zero = [&] { b.Pair(zm, zs); };
    auto one = [&] { b.Pair(om, os); };
    auto stop = [&] { b.Pair(zm, o.finalGap); };
    // A one whose space alternates: OneSpace at odd bit numbers, ExtraSpace at even ones.
    auto alternatingOne = [&](size_t i) { b.Pair(om, (i % 2 != 0) ? os : es); };
    auto plainBits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            b.StartBit();
            bits[i] ? one() : zero();
        }
    };

    switch (f.DemodMethod) {
    case 0: case 1: case 17: case 18: case 21: case 24: case 29:
        if (lm != 0) lead();
        for (size_t i = 0; i < n; ++i) {
            plainBits(i, i + 1);
            if (f.DemodMethod == 1 && i == 7) b.Pair(zm, ls);  // separator between the bytes
        }
        stop();
        break;
    case 4: case 13:
        plainBits(0, n);
        stop();
        break;
    case 5:  // the bits' spaces are equal; the last one is the gap to the next frame
        lead();
        plainBits(0, n);
        if (n != 0) b.Levels().back() = o.finalGap;
        break;
    case 7:  // the next frame's lead closes the frame
        if (lm != 0) lead();
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            bits[i] ? alternatingOne(i) : zero();
        }
        if (lm != 0) lead();
        break;
    case 8:  // a one is a short pair followed by an O pair
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            if (bits[i]) {
                b.Pair(om, om);
                one();
            } else {
                zero();
            }
        }
        stop();
        break;
    case 9:  // preamble; a one is two Z pairs, a zero one O pair
        for (int k = 0; k < 3; ++k) {
            zero();
            lead();
        }
        zero();
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            if (bits[i]) {
                zero();
                zero();
            } else {
                one();
            }
        }
        stop();
        break;
    case 10:  // header L, Z, (lead mark, 2700); a one is L Z, a zero O E
        lead();
        zero();
        b.Pair(lm, 2700);
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            if (bits[i]) {
                lead();
                zero();
            } else {
                one();
                b.Pair(em, es);
            }
        }
        stop();
        break;
    case 11: case 12:  // head, bits, tail
        lead();
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            if (!bits[i])
                zero();
            else if (f.DemodMethod == 12)
                alternatingOne(i);
            else
                one();
        }
        lead();
        break;
    case 19: case 28:  // doubled lead
        if (lm != 0) {
            lead();
            lead();
        }
        plainBits(0, n);
        stop();
        break;
    case 20: {  // two pairs per bit; the last bit closes with another space
        for (size_t i = 0; i < n; ++i) {
            const bool last = i == 23;
            b.StartBit();
            if (bits[i]) {
                one();
                b.Pair(em, last ? ls : es);
            } else {
                lead();
                b.Pair(zm, last ? os : zs);
            }
        }
        stop();
        break;
    }
    case 22:  // a one is two O pairs
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            if (bits[i]) {
                one();
                one();
            } else {
                zero();
            }
        }
        stop();
        break;
    case 23:  // two halves of ten bits, each behind a lead
        lead();
        plainBits(0, n < 10 ? n : 10);
        if (n > 10) {
            lead();
            plainBits(10, n);
        }
        stop();
        break;
    case 30:
        lead();
        for (size_t i = 0; i < n; ++i) {
            b.StartBit();
            bits[i] ? alternatingOne(i) : zero();
        }
        stop();
        break;
    case 31:  // a ten-bit frame, then its copy behind a new lead
        lead();
        plainBits(0, n < 10 ? n : 10);
        stop();
        if (n > 10) {
            lead();
            plainBits(10, n);
            stop();
        }
        break;
    default:
        throw std::invalid_argument("format " + std::to_string(formatIndex) + " is not pulse-distance");
    }
    return b.Take();
}

}  // namespace velmora::test
