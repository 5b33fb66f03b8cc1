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
    std::vector<int> bits;       // in transmission order
    std::vector<uint8_t> bytes;  // as demodulated: B0, B1, ...; every later byte stays 0
    int32_t custom;              // as rendered
    int32_t key;
    const char* text;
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

// Custom code, key and text follow the format's output method. Bytes whose
// checks the output methods make hold: an inverted key byte
// (TC9012, uPD6121G, uPD6122, TC9028), inverted fields (MN6014), B0 = 0x22
// (uPD6124a), B0 top bits 110 (M50560-008P), an inverted second frame (2185).
const std::vector<FormatCase>& Cases()
{
    static const std::vector<FormatCase> cases = {
        // method 0: LSB-first, align
        {6, LsbFirstBits({0x00, 0xFF, 0x12, 0xED}, 32), {0x00, 0xFF, 0x12, 0xED}, 0xFF00, 0x12, "00 FF 12 ED "},
        {7, LsbFirstBits({0x12, 0x34, 0x56, 0xA9}, 32), {0x12, 0x34, 0x56, 0xA9}, 0x3412, 0x56, "12 34 56 A9 "},
        {8, LsbFirstBits({0x01, 0x02, 0x03, 0x04}, 32), {0x01, 0x02, 0x03, 0x04}, 0x30201, 0x4, "01 02 03 04 "},
        {9, LsbFirstBits({0x20, 0xDF, 0x0F, 0xF0}, 32), {0x20, 0xDF, 0x0F, 0xF0}, 0xDF20, 0xF, "20 DF 0F F0 "},
        {10, LsbFirstBits({0xA5, 0x3C}, 16), {0xA5, 0x3C}, 0xA5, 0x3C, "A5 3C "},
        {20, Bits("10110000 1101011"), {0x0D, 0x6B}, 0xD, 0x58, "10110 00011010 11 58 "},
        {21, Bits("10000010 1010010"), {0x41, 0x25}, 0x1, 0x2A, "10000 01010100 10 2A "},
        {22, Bits("01101001 110101"), {0x96, 0x2B}, 0x16, 0x5C, "01101 00111010 1 5C "},
        {23, LsbFirstBits({0x02, 0x20, 0xE0, 0x04, 0x3C, 0x18}, 48), {0x02, 0x20, 0xE0, 0x04, 0x3C, 0x18}, 0x4E02002, 0x3C, "20 02 04 E0 18 3C "},
        {24, LsbFirstBits({0x34, 0x12, 0xCB, 0x5C, 0x02, 0x03}, 42), {0x34, 0x12, 0xCB, 0x5C, 0x02, 0x03}, 0x1234, 0x97, "1234 97 "},
        {25, Bits("101101 110010 010010 001101"), {0xED, 0x24, 0xB1}, 0x2D, 0x13, "101101 110010 2D 13 "},
        {26, Bits("10110 110010 01001 001101"), {0x6D, 0x92, 0x2C}, 0xD, 0x13, "10110 110010 0D 13 "},
        {33, LsbFirstBits({0x5A, 0xC3}, 16), {0x5A, 0xC3}, 0xC3, 0x5A, "5A C3 "},
        {39, LsbFirstBits({0x11, 0x22, 0x33, 0x44, 0x55}, 40), {0x11, 0x22, 0x33, 0x44, 0x55}, 0x55443311, 0x22, "11 22 33 44 55 "},
        {40, Bits("00111001 0101"), {0x9C, 0x0A}, 0xA, 0x9C, "9C 0A "},
        {41, LsbFirstBits({0xDE, 0xAD, 0xBE, 0xEF}, 32), {0xDE, 0xAD, 0xBE, 0xEF}, 0xBEADDE, 0xEF, "DE AD BE EF "},
        {42, LsbFirstBits({0x01, 0x23, 0x45, 0x67}, 32), {0x01, 0x23, 0x45, 0x67}, 0x45, 0x1, "01 23 45 67 "},
        {44, LsbFirstBits({0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x02}, 50),
         {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x02}, 0x40302010, 0x50, "10 20 30 40 50 60 02 "},
        {45, Bits("11101101 1001"), {0xB7, 0x09}, 0x37, 0x26, "37  26  "},
        {46, Bits("10100101 110"), {0xA5, 0x03}, 0x5, 0x2E, "10100 101110 2E "},
        {48, Bits("101101"), {0x2D}, -1, 0x2D, "2D "},
        {49, Bits("01111010 01"), {0x5E, 0x02}, -1, 0x1E, "1E 12 "},
        {51, LsbFirstBits({0x81, 0x7E}, 16), {0x81, 0x7E}, 0x81, 0x7E, "81 7E "},
        {52, LsbFirstBits({0x04, 0xFB, 0x40, 0xBF}, 32), {0x04, 0xFB, 0x40, 0xBF}, 0xFB04, 0x40, "04 FB 40 BF "},
        {55, Bits("11011100 10"), {0x3B, 0x01}, 0x3, 0x27, "110 1110010 27 "},
        {56, Bits("00100011 11"), {0xC4, 0x03}, 0x4, 0x78, "001 0001111 78 "},
        {57, Bits("1010101"), {0x55}, 0x1, 0x2A, "01  2A "},
        {58, LsbFirstBits({0x0F, 0xF0}, 16), {0x0F, 0xF0}, 0xF, 0xF0, "0F F0 "},
        // method 1: as 0 with a separator after the first byte
        {11, LsbFirstBits({0x6E, 0x91}, 16), {0x6E, 0x91}, 0x6E, 0x91, "6E 91 "},
        {13, LsbFirstBits({0x12, 0xEF}, 16), {0x12, 0xEF}, 0x12, 0xEF, "12 EF "},
        {14, LsbFirstBits({0xC5, 0x3A}, 16), {0xC5, 0x3A}, 0xC5, 0x3A, "C5 3A "},
        {28, LsbFirstBits({0x22, 0x35}, 16), {0x22, 0x35}, 0x5, 0x22, "22 35 "},
        // method 4: three bits at the top of B0, the rest at the top of B1
        {5, Bits("101 01101001"), {0xA0, 0x96}, 0x5, 0x96, "101 01101001 96 "},
        {53, Bits("011 1101001"), {0xC0, 0x96}, 0x6, 0x4B, "011 1101001 4B "},
        {54, Bits("100 0000001"), {0x20, 0x80}, 0x1, 0x40, "100 0000001 40 "},
        // method 5: marks only
        {27, Bits("11100101 0011"), {0xA7, 0x0C}, 0x19, 0x27, "1110010 10011 27 "},
        {29, Bits("00111100 1010101"), {0x3C, 0x55}, 0xAA, 0x3C, "0011110 01010101 3C "},
        {30, Bits("10000001 01000010 1111"), {0x81, 0x42, 0x0F}, 0x1E85, 0x1, "01 1E85 "},
        // method 7: ones at even and odd bit numbers
        {59, Bits("11010110 1101"), {0x6B, 0x0B}, 0xB, 0x1B, "0B  1B  1"},
        // method 8
        {60, Bits("1010110011"), {0x02, 0xB3}, 0x2, 0xB3, "02  B3 "},
        // method 9: five bits in B0 positions 0-4
        {61, Bits("10110"), {0x0D}, -1, 0xD, "0D "},
        // method 10: MSB-first, B1 from bit 8
        {63, Bits("11001010 01"), {0xCA, 0x01}, 0x1, 0xCA, "CA  01 "},
        // methods 11-13: B1 bits at the top, no align
        {70, Bits("01011010 101"), {0x5A, 0xA0}, 0x1A, 0x2A, "1A  2A "},
        {71, Bits("11111111 010"), {0xFF, 0x40}, 0x1F, 0x17, "1F  17 "},
        {72, Bits("10000000 111"), {0x01, 0xE0}, 0x1, 0x38, "01  38 "},
        {73, Bits("11001100 1011"), {0x33, 0xD0}, 0x13, 0x29, "13  29  1"},
        {74, Bits("11000011 011"), {0xC3, 0xC0}, 0x3, 0x1B, "03  1B "},
        // method 17: MSB-first bytes
        {36, Bits("10110100 11000011"), {0xB4, 0xC3}, 0xC3, 0x2D, "2D 00C3 "},
        {64, Bits("01011111 10100000 00111100"), {0x5F, 0xA0, 0x3C}, 0x5, 0xFA, "05  FA "},
        {65, Bits("00010010 00110100 01010110"), {0x12, 0x34, 0x56}, 0x1, 0x23, "01  23 "},
        {66, Bits("11111110 11011100 10111010"), {0xFE, 0xDC, 0xBA}, 0xF, 0xED, "0F  ED "},
        {67, Bits("00000001 10000000 01111111"), {0x01, 0x80, 0x7F}, 0x0, 0x18, "00  18 "},
        // method 18: five bits MSB-first
        {76, Bits("10110"), {0x16}, -1, 0x16, "16 "},
        {77, Bits("01101"), {0x0D}, -1, 0xD, "0D "},
        {78, Bits("11111"), {0x1F}, -1, 0x1F, "1F "},
        {79, Bits("00001"), {0x01}, -1, 0x1, "01 "},
        {80, Bits("10000"), {0x10}, -1, 0x10, "10 "},
        {81, Bits("11001"), {0x19}, -1, 0x19, "19 "},
        {82, Bits("01010"), {0x0A}, -1, 0xA, "0A "},
        // method 19
        {75, Bits("10 11001101"), {0x02, 0xCD}, 0x2, 0xCD, "02 CD "},
        // method 20: bit 23 set in one, clear in the other
        {83, LsbFirstBits({0x5A, 0xC3, 0x81}, 24), {0x5A, 0xC3, 0x81}, 0x5A, 0x6, "5A 06 1C 10 "},
        {84, LsbFirstBits({0x01, 0xFE, 0x7F}, 24), {0x01, 0xFE, 0x7F}, 0x1, 0x1C, "01 1C 7F 0F "},
        // method 21
        {85, Bits("11 01010101"), {0x03, 0x55}, 0x3, 0x55, "03 55 "},
        // method 22
        {68, Bits("1 10101010 11001 00110011 10101"), {0x01, 0xAA, 0x19, 0x33, 0x15}, 0x33, 0x19, "01 AA 19 33 15 "},
        // method 23
        {69, Bits("101 110010 1 011 101011 1"), {0x05, 0x32, 0x01, 0x03, 0x2B, 0x01}, 0x5, 0x32, "05 32 01 03 2B 01 "},
        // method 24
        {86, Bits("10011"), {0x13}, -1, 0x13, "13 "},
        {88, Bits("01110"), {0x0E}, -1, 0xE, "0E "},
        // method 28
        {47, Bits("110 10010110"), {0x06, 0x96}, 0x6, 0x96, "06 96 "},
        // method 29: MSB-first bytes
        {43, Bits("10000000 00000001 01111110 11000011 01011010"), {0x80, 0x01, 0x7E, 0xC3, 0x5A}, 0x5AC37E80, 0x1, "80 01 7E C3 5A "},
        // method 30: bits 0-7 in B0, bits 8-11 at the top of B1
        {87, Bits("10111100 0110"), {0x3D, 0x60}, 0x1D, 0x31, "1D  31  "},
        // method 31: a frame and its inverted copy, five bits per byte at the top
        {12, Bits("10110 01110 01001 10001"), {0x68, 0x70, 0x90, 0x88}, 0xD, 0xE, "0D 0E 12 11 "},
    };
    return cases;
}

bool Decode(TIrDecoder& d, int format, const std::vector<int32_t>& levels, std::string& text, float factor = 1.0f)
{
    return d.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()), text, factor);
}

// The demodulation alone, set up as a decode sets it up: some output methods
// rewrite DecodedBytes, so their bytes are checked before rendering.
bool Demodulate(TIrDecoder& d, int format, const std::vector<int32_t>& levels, float factor = 1.0f)
{
    d.DecodeLevels = levels.data();
    d.DecodeLevelCount = static_cast<int32_t>(levels.size());
    d.ReadIndex = 0;
    d.WorkFormat = IrFormats[static_cast<size_t>(format)];
    for (int32_t* t : {&d.WorkFormat.LeadMark, &d.WorkFormat.LeadSpace, &d.WorkFormat.ZeroMark,
                       &d.WorkFormat.ZeroSpace, &d.WorkFormat.OneMark, &d.WorkFormat.OneSpace,
                       &d.WorkFormat.Tolerance})
        *t = TIrDecoder::ScaleTiming(*t, factor);
    d.WorkFormat.EndGap = TIrDecoder::ScaleGap(d.WorkFormat.EndGap, factor);
    d.DecodedBytes.fill(0);
    d.DecodeFailed = false;
    d.ByteCursor = 0;
    d.RunDemodMethod(d.WorkFormat.DemodMethod);
    return !d.DecodeFailed;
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
        ASSERT_TRUE(Demodulate(d, c.format, frame.levels));
        ExpectBytes(d, c);

        std::string text;
        ASSERT_TRUE(Decode(d, c.format, frame.levels, text));
        EXPECT_EQ(d.DecodedCustomCode, c.custom);
        EXPECT_EQ(d.DecodedKeyData, c.key);
        EXPECT_EQ(text, c.text);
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
        ASSERT_TRUE(Demodulate(d, c.format, levels));
        ExpectBytes(d, c);
        std::string text;
        ASSERT_TRUE(Decode(d, c.format, levels, text));
        EXPECT_EQ(text, c.text);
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
        ASSERT_TRUE(Demodulate(d, c.format, frame.levels, o.factor));
        ExpectBytes(d, c);
        std::string text;
        ASSERT_TRUE(Decode(d, c.format, frame.levels, text, o.factor));
        EXPECT_EQ(text, c.text);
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
