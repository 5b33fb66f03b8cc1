// Every format read by a pulse-distance method: a frame built from the
// format's own timings decodes to known bytes; broken or cut short, it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"
#include "encoders_pairs.h"

namespace velmora {
namespace {

using test::Bits;
using test::EncodedFrame;
using test::EncodePulseDistance;
using test::LsbFirstBits;

struct FormatCase {
    int format;
    std::vector<int> bits;  // in transmission order
    std::vector<uint8_t> bytes;  // B0, B1, ...; every later byte must stay 0
};

std::string Hex(const uint8_t* p, size_t n)
{
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", p[i]);
        s += buf;
    }
    return s;
}

// Bytes whose checks the output methods make hold: an inverted key byte
// (TC9012, uPD6121G, uPD6122, TC9028), inverted fields (MN6014), B0 = 0x22
// (uPD6124a), B0 top bits 110 (M50560-008P), an inverted second frame (2185).
const std::vector<FormatCase>& Cases()
{
    static const std::vector<FormatCase> cases = {
        // method 0: LSB-first, align
        {6, LsbFirstBits({0x00, 0xFF, 0x12, 0xED}, 32), {0x00, 0xFF, 0x12, 0xED}},
        {7, LsbFirstBits({0x12, 0x34, 0x56, 0xA9}, 32), {0x12, 0x34, 0x56, 0xA9}},
        {8, LsbFirstBits({0x01, 0x02, 0x03, 0x04}, 32), {0x01, 0x02, 0x03, 0x04}},
        {9, LsbFirstBits({0x20, 0xDF, 0x0F, 0xF0}, 32), {0x20, 0xDF, 0x0F, 0xF0}},
        {10, LsbFirstBits({0xA5, 0x3C}, 16), {0xA5, 0x3C}},
        {20, Bits("10110000 1101011"), {0x0D, 0x6B}},
        {21, Bits("10000010 1010010"), {0x41, 0x25}},
        {22, Bits("01101001 110101"), {0x96, 0x2B}},
        {23, LsbFirstBits({0x02, 0x20, 0xE0, 0x04, 0x3C, 0x18}, 48), {0x02, 0x20, 0xE0, 0x04, 0x3C, 0x18}},
        {24, LsbFirstBits({0x34, 0x12, 0xCB, 0x5C, 0x02, 0x03}, 42), {0x34, 0x12, 0xCB, 0x5C, 0x02, 0x03}},
        {25, Bits("101101 110010 010010 001101"), {0xED, 0x24, 0xB1}},
        {26, Bits("10110 110010 01001 001101"), {0x6D, 0x92, 0x2C}},
        {33, LsbFirstBits({0x5A, 0xC3}, 16), {0x5A, 0xC3}},
        {39, LsbFirstBits({0x11, 0x22, 0x33, 0x44, 0x55}, 40), {0x11, 0x22, 0x33, 0x44, 0x55}},
        {40, Bits("00111001 0101"), {0x9C, 0x0A}},
        {41, LsbFirstBits({0xDE, 0xAD, 0xBE, 0xEF}, 32), {0xDE, 0xAD, 0xBE, 0xEF}},
        {42, LsbFirstBits({0x01, 0x23, 0x45, 0x67}, 32), {0x01, 0x23, 0x45, 0x67}},
        {44, LsbFirstBits({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x02}, 50),
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x02}},
        {45, Bits("11101101 1001"), {0xB7, 0x09}},
        {46, Bits("10100101 110"), {0xA5, 0x03}},
        {48, Bits("101101"), {0x2D}},
        {49, Bits("01111010 01"), {0x5E, 0x02}},
        {51, LsbFirstBits({0x81, 0x7E}, 16), {0x81, 0x7E}},
        {52, LsbFirstBits({0x04, 0xFB, 0x40, 0xBF}, 32), {0x04, 0xFB, 0x40, 0xBF}},
        {55, Bits("11011100 10"), {0x3B, 0x01}},
        {56, Bits("00100011 11"), {0xC4, 0x03}},
        {57, Bits("1010101"), {0x55}},
        {58, LsbFirstBits({0x0F, 0xF0}, 16), {0x0F, 0xF0}},
        // method 1: as 0 with a separator after the first byte
        {11, LsbFirstBits({0x6E, 0x91}, 16), {0x6E, 0x91}},
        {13, LsbFirstBits({0x12, 0xEF}, 16), {0x12, 0xEF}},
        {14, LsbFirstBits({0xC5, 0x3A}, 16), {0xC5, 0x3A}},
        {28, LsbFirstBits({0x22, 0x35}, 16), {0x22, 0x35}},
        // method 4: three bits at the top of B0, the rest at the top of B1
        {5, Bits("101 01101001"), {0xA0, 0x96}},
        {53, Bits("011 1101001"), {0xC0, 0x96}},
        {54, Bits("100 0000001"), {0x20, 0x80}},
        // method 5: marks only
        {27, Bits("11100101 0011"), {0xA7, 0x0C}},
        {29, Bits("00111100 1010101"), {0x3C, 0x55}},
        {30, Bits("10000001 01000010 1111"), {0x81, 0x42, 0x0F}},
        // method 7: ones at even and odd bit numbers
        {59, Bits("11010110 1101"), {0x6B, 0x0B}},
        // method 8
        {60, Bits("1010110011"), {0x02, 0xB3}},
        // method 9: five bits in B0 positions 0-4
        {61, Bits("10110"), {0x0D}},
        // method 10: MSB-first, B1 from bit 8
        {63, Bits("11001010 01"), {0xCA, 0x01}},
        // methods 11-13: B1 bits at the top, no align
        {70, Bits("01011010 101"), {0x5A, 0xA0}},
        {71, Bits("11111111 010"), {0xFF, 0x40}},
        {72, Bits("10000000 111"), {0x01, 0xE0}},
        {73, Bits("11001100 1011"), {0x33, 0xD0}},
        {74, Bits("11000011 011"), {0xC3, 0xC0}},
        // method 17: MSB-first bytes
        {36, Bits("10110100 11000011"), {0xB4, 0xC3}},
        {64, Bits("01011111 10100000 00111100"), {0x5F, 0xA0, 0x3C}},
        {65, Bits("00010010 00110100 01010110"), {0x12, 0x34, 0x56}},
        {66, Bits("11111110 11011100 10111010"), {0xFE, 0xDC, 0xBA}},
        {67, Bits("00000001 10000000 01111111"), {0x01, 0x80, 0x7F}},
        // method 18: five bits MSB-first
        {76, Bits("10110"), {0x16}},
        {77, Bits("01101"), {0x0D}},
        {78, Bits("11111"), {0x1F}},
        {79, Bits("00001"), {0x01}},
        {80, Bits("10000"), {0x10}},
        {81, Bits("11001"), {0x19}},
        {82, Bits("01010"), {0x0A}},
        // method 19
        {75, Bits("10 11001101"), {0x02, 0xCD}},
        // method 20: bit 23 set in one, clear in the other
        {83, LsbFirstBits({0x5A, 0xC3, 0x81}, 24), {0x5A, 0xC3, 0x81}},
        {84, LsbFirstBits({0x01, 0xFE, 0x7F}, 24), {0x01, 0xFE, 0x7F}},
        // method 21
        {85, Bits("11 01010101"), {0x03, 0x55}},
        // method 22
        {68, Bits("1 10101010 11001 00110011 10101"), {0x01, 0xAA, 0x19, 0x33, 0x15}},
        // method 23
        {69, Bits("101 110010 1 011 101011 1"), {0x05, 0x32, 0x01, 0x03, 0x2B, 0x01}},
        // method 24
        {86, Bits("10011"), {0x13}},
        {88, Bits("01110"), {0x0E}},
        // method 28
        {47, Bits("110 10010110"), {0x06, 0x96}},
        // method 29: MSB-first bytes
        {43, Bits("10000000 00000001 01111110 11000011 01011010"), {0x80, 0x01, 0x7E, 0xC3, 0x5A}},
        // method 30: bits 0-7 in B0, bits 8-11 at the top of B1
        {87, Bits("10111100 0110"), {0x3D, 0x60}},
        // method 31: a frame and its inverted copy, five bits per byte at the top
        {12, Bits("10110 01110 01001 10001"), {0x68, 0x70, 0x90, 0x88}},
    };
    return cases;
}

bool Decode(TIrDecoder& d, int format, const std::vector<int32_t>& levels, std::string& text, float factor = 1.0f)
{
    return d.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()), text, factor);
}

void ExpectBytes(const TIrDecoder& d, const FormatCase& c)
{
    std::vector<uint8_t> want(kDecodedBytesSize, 0);
    std::copy(c.bytes.begin(), c.bytes.end(), want.begin());
    EXPECT_EQ(Hex(d.DecodedBytes.data(), kDecodedBytesSize), Hex(want.data(), want.size()))
        << "format " << c.format << " " << IrFormats[static_cast<size_t>(c.format)].Name;
}

TEST(PulseDistanceFormats, EveryFormatOfTheMethodsIsCovered)
{
    static const int kMethods[] = {0, 1, 4, 5, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31};
    for (int f = 1; f <= kStdFormatCount; ++f) {
        const uint8_t m = IrFormats[static_cast<size_t>(f)].DemodMethod;
        if (std::find(std::begin(kMethods), std::end(kMethods), m) == std::end(kMethods)) continue;
        bool found = false;
        for (const FormatCase& c : Cases()) found = found || c.format == f;
        EXPECT_TRUE(found) << "format " << f << " has no case";
    }
}

TEST(PulseDistanceFormats, FrameFromOwnTimingsDecodes)
{
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(IrFormats[static_cast<size_t>(c.format)].Name);
        const EncodedFrame frame = EncodePulseDistance(c.format, c.bits);
        TIrDecoder d;
        std::string text;
        ASSERT_TRUE(Decode(d, c.format, frame.levels, text));
        ExpectBytes(d, c);
    }
}

TEST(PulseDistanceFormats, LevelsAfterTheFrameAreNotRead)
{
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(IrFormats[static_cast<size_t>(c.format)].Name);
        std::vector<int32_t> levels = EncodePulseDistance(c.format, c.bits).levels;
        const size_t once = levels.size();
        for (size_t i = 0; i < once; ++i) levels.push_back(i % 2 ? 7 : 99999);  // garbage after the frame
        TIrDecoder d;
        std::string text;
        ASSERT_TRUE(Decode(d, c.format, levels, text));
        ExpectBytes(d, c);
    }
}

TEST(PulseDistanceFormats, FactorScalesTheRecordTimings)
{
    // Kept moderate: the unscaled ExtraSpace of "Unknown-C5D7-02( 0Hz)" comes
    // within the scaled Tolerance of its scaled ZeroSpace from about 1.4 on.
    for (float factor : {0.8f, 1.25f})
    for (const FormatCase& c : Cases()) {
        SCOPED_TRACE(std::string(IrFormats[static_cast<size_t>(c.format)].Name) + " x" + std::to_string(factor));
        test::PulseDistanceOptions o;
        o.factor = factor;
        o.finalGap = 40000;
        const EncodedFrame frame = EncodePulseDistance(c.format, c.bits, o);
        TIrDecoder d;
        std::string text;
        ASSERT_TRUE(Decode(d, c.format, frame.levels, text, o.factor));
        ExpectBytes(d, c);
    }
}

TEST(PulseDistanceFormats, BrokenOrShortFramesFail)
{
    struct Damage {
        const char* what;
        void (*apply)(EncodedFrame&);
    };
    static const Damage kDamages[] = {
        {"first bit's mark off", [](EncodedFrame& f) { f.levels[f.bitStarts.front()] += 2000; }},
        {"last bit's mark off", [](EncodedFrame& f) { f.levels[f.bitStarts.back()] += 2000; }},
        {"last bit's mark missing", [](EncodedFrame& f) { f.levels.resize(f.bitStarts.back()); }},
        {"cut in the middle", [](EncodedFrame& f) { f.levels.resize(f.bitStarts[f.bitStarts.size() / 2] + 1); }},
        {"first level off", [](EncodedFrame& f) { f.levels[0] += 2000; }},
        {"empty", [](EncodedFrame& f) { f.levels.clear(); }},
    };
    for (const FormatCase& c : Cases()) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(IrFormats[static_cast<size_t>(c.format)].Name) + ": " + damage.what);
            EncodedFrame frame = EncodePulseDistance(c.format, c.bits);
            damage.apply(frame);
            TIrDecoder d;
            std::string text = "stale";
            EXPECT_FALSE(Decode(d, c.format, frame.levels, text));
            EXPECT_EQ(text, kErrorPulse);
        }
    }
}

TEST(PulseDistanceFormats, EndGapIsRequiredWhereTheMethodTestsIt)
{
    // Methods 0 and 1 compare the gap after the stop mark with EndGap, 5 and 29
    // the last space with 5000: a frame followed too soon by a level fails.
    for (const FormatCase& c : Cases()) {
        const uint8_t m = IrFormats[static_cast<size_t>(c.format)].DemodMethod;
        if (m != 0 && m != 1 && m != 5 && m != 29) continue;
        SCOPED_TRACE(IrFormats[static_cast<size_t>(c.format)].Name);
        const int32_t need = (m == 5 || m == 29) ? 5000
                                                 : static_cast<int32_t>(IrFormats[static_cast<size_t>(c.format)].EndGap);
        for (int32_t gap : {need - 1, need}) {
            test::PulseDistanceOptions o;
            o.finalGap = gap;
            std::vector<int32_t> levels = EncodePulseDistance(c.format, c.bits, o).levels;
            levels.push_back(600);  // the next frame starts
            TIrDecoder d;
            std::string text;
            EXPECT_EQ(Decode(d, c.format, levels, text), gap == need) << "gap " << gap;
        }
    }
}

}  // namespace
}  // namespace velmora
