// Windows, factor scaling, separators, end gaps and frame structure of the
// pulse-distance methods, each pinned on one format.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"
#include "encoders_pairs.h"
#include "format_indices.h"

namespace velmora {
namespace {

using namespace test;

using test::Bits;
using test::EncodedFrame;
using test::EncodePulseDistance;
using test::LsbFirstBits;

struct Outcome {
    bool ok;
    std::string text;
    std::vector<uint8_t> bytes;  // B0..B7
};

Outcome DecodeCapture(int format, const std::vector<int32_t>& levels, float factor = 1.0f)
{
    TIrDecoder d;
    Outcome o;
    o.ok = d.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()), o.text, factor);
    o.bytes.assign(d.DecodedBytes.begin(), d.DecodedBytes.begin() + 8);
    return o;
}

std::vector<uint8_t> Padded(std::vector<uint8_t> b)
{
    b.resize(8, 0);
    return b;
}

const std::vector<int> kUpdBits = LsbFirstBits({0x12, 0x34, 0x56, 0xA9}, 32);

TEST(PulseDistanceWindows, Upd6121gFrameEndingAtItsStopMark)
{
    std::vector<int32_t> levels = EncodePulseDistance(kUpd6121g, kUpdBits).levels;
    levels.pop_back();  // the capture ends with the stop mark of 640
    ASSERT_EQ(levels.back(), 640);
    Outcome o = DecodeCapture(kUpd6121g, levels);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.bytes, Padded({0x12, 0x34, 0x56, 0xA9}));

    // A repeat code after the end gap is not read.
    levels.insert(levels.end(), {40000, 9080, 2250, 640});
    o = DecodeCapture(kUpd6121g, levels);
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(o.bytes, Padded({0x12, 0x34, 0x56, 0xA9}));
}

TEST(PulseDistanceWindows, LeadWindowIsFixedBitWindowsScale)
{
    // Level 0/1: lead mark/space; level 2/3: first bit (a 0: ZeroMark, ZeroSpace).
    struct Case { float factor; size_t level; int32_t delta; bool ok; };
    const Case cases[] = {
        {1.0f, 0, 999, true},   {1.0f, 0, 1000, false}, {1.0f, 0, -999, true}, {1.0f, 0, -1000, false},
        {1.0f, 1, 999, true},   {1.0f, 1, 1000, false},
        {1.0f, 2, 299, true},   {1.0f, 2, 300, false},  {1.0f, 2, -300, false},
        {1.0f, 3, 299, true},   {1.0f, 3, 300, false},  {1.0f, 3, -299, true},
        // factor 2: the lead at 18160 within 1000, the bits within 600
        {2.0f, 0, 0, true},     {2.0f, 0, 999, true},   {2.0f, 0, 1000, false}, {2.0f, 0, -9080, false},
        {2.0f, 2, 599, true},   {2.0f, 2, 600, false},  {2.0f, 3, -599, true},  {2.0f, 3, -600, false},
    };
    for (const Case& c : cases) {
        test::PulseDistanceOptions opt;
        opt.factor = c.factor;
        std::vector<int32_t> levels = EncodePulseDistance(kUpd6121g, kUpdBits, opt).levels;
        if (c.factor == 2.0f) {
            ASSERT_EQ(levels[0], 18160);
        }
        levels[c.level] += c.delta;
        const Outcome o = DecodeCapture(kUpd6121g, levels, c.factor);
        EXPECT_EQ(o.ok, c.ok) << "factor " << c.factor << " level " << c.level << " delta " << c.delta;
        if (c.ok) {
            EXPECT_EQ(o.bytes, Padded({0x12, 0x34, 0x56, 0xA9}));
        }
    }
}

TEST(PulseDistanceWindows, HtsEvenOneUsesTheUnscaledExtraSpace)
{
    // Bits 0 and 1 are ones: bit 0 (even) needs ExtraSpace 4500 as it stands,
    // bit 1 (odd) the scaled OneSpace 5700; both within the scaled window 600.
    struct Case { int bit; int32_t space; bool ok; };
    const Case cases[] = {
        {0, 4500, true}, {0, 5099, true}, {0, 5100, false}, {0, 3900, false}, {0, 9000, false}, {0, 5700, false},
        {1, 5700, true}, {1, 6299, true}, {1, 6300, false}, {1, 4500, false},
    };
    test::PulseDistanceOptions opt;
    opt.factor = 2.0f;
    const std::vector<int> bits = Bits("11010110 1101");
    for (const Case& c : cases) {
        EncodedFrame f = EncodePulseDistance(kHtsC5d6p, bits, opt);
        f.levels[f.bitStarts[static_cast<size_t>(c.bit)] + 1] = c.space;
        const Outcome o = DecodeCapture(kHtsC5d6p, f.levels, 2.0f);
        EXPECT_EQ(o.ok, c.ok) << "bit " << c.bit << " space " << c.space;
        if (c.ok) {
            EXPECT_EQ(o.bytes, Padded({0x6B, 0x0B}));
        }
    }
}

TEST(PulseDistanceWindows, EndGapIsScaled)
{
    struct Case { float factor; int32_t gap; bool ok; };
    const Case cases[] = {
        {1.0f, 500, true}, {1.0f, 499, false}, {2.0f, 1000, true}, {2.0f, 999, false},
    };
    for (const Case& c : cases) {
        test::PulseDistanceOptions opt;
        opt.factor = c.factor;
        opt.finalGap = c.gap;
        std::vector<int32_t> levels = EncodePulseDistance(kUnknown32Bit01, LsbFirstBits({1, 2, 3, 4}, 32), opt).levels;
        levels.push_back(3500);  // the next frame's lead
        EXPECT_EQ(DecodeCapture(kUnknown32Bit01, levels, c.factor).ok, c.ok) << c.factor << " gap " << c.gap;
    }
}

TEST(PulseDistanceWindows, M50560SeparatorIsRequired)
{
    // The separator pair follows bit 7: mark near ZeroMark 590, space near LeadSpace 4150.
    struct Case { const char* what; std::function<void(EncodedFrame&, size_t)> edit; bool ok; };
    const Case cases[] = {
        {"as sent", [](EncodedFrame&, size_t) {}, true},
        {"missing", [](EncodedFrame& f, size_t s) { f.levels.erase(f.levels.begin() + s, f.levels.begin() + s + 2); }, false},
        {"space 4150+299", [](EncodedFrame& f, size_t s) { f.levels[s + 1] = 4449; }, true},
        {"space 4150+300", [](EncodedFrame& f, size_t s) { f.levels[s + 1] = 4450; }, false},
        {"space of a zero", [](EncodedFrame& f, size_t s) { f.levels[s + 1] = 425; }, false},
        {"mark 590+300", [](EncodedFrame& f, size_t s) { f.levels[s] = 890; }, false},
    };
    for (const Case& c : cases) {
        EncodedFrame f = EncodePulseDistance(kM50560, LsbFirstBits({0x6E, 0x91}, 16));
        const size_t separator = f.bitStarts[7] + 2;
        ASSERT_EQ(f.levels[separator + 1], 4150);
        c.edit(f, separator);
        const Outcome o = DecodeCapture(kM50560, f.levels);
        EXPECT_EQ(o.ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(o.bytes, Padded({0x6E, 0x91}));
        }
    }
}

TEST(PulseDistanceWindows, Saf1039OnesAreTwoZeroPairs)
{
    struct Case { const char* bits; bool breakSecondZero; bool ok; uint8_t b0; };
    const Case cases[] = {
        {"11111", false, true, 0x1F},
        {"00000", false, true, 0x00},
        {"10000", false, true, 0x01},
        {"00001", false, true, 0x10},
        {"10000", true, false, 0},  // a Z pair followed by an O pair
    };
    for (const Case& c : cases) {
        EncodedFrame f = EncodePulseDistance(kSaf1039, Bits(c.bits));
        if (c.breakSecondZero) f.levels[f.bitStarts[0] + 3] = 6560;
        const Outcome o = DecodeCapture(kSaf1039, f.levels);
        EXPECT_EQ(o.ok, c.ok) << c.bits;
        if (c.ok) {
            EXPECT_EQ(o.bytes, Padded({c.b0})) << c.bits;
        }
    }
}

TEST(PulseDistanceWindows, Upd6124TestsOnlyTheLastSpace)
{
    const std::vector<int> bits = Bits("11100101 0011");
    struct Case { int32_t otherSpaces; int32_t lastSpace; bool cutAtLastMark; bool ok; };
    const Case cases[] = {
        {552, 5000, false, true},
        {552, 4999, false, false},
        {100, 20000, false, true},
        {9999, 20000, false, true},
        {552, 0, true, true},  // the capture ends with the last mark
    };
    for (const Case& c : cases) {
        EncodedFrame f = EncodePulseDistance(kUpd6124, bits);
        for (size_t s : f.bitStarts) f.levels[s + 1] = c.otherSpaces;
        if (c.cutAtLastMark) {
            f.levels.pop_back();
        } else {
            f.levels.back() = c.lastSpace;
            f.levels.push_back(2611);  // the next frame's head
        }
        const Outcome o = DecodeCapture(kUpd6124, f.levels);
        EXPECT_EQ(o.ok, c.ok) << c.otherSpaces << " / " << c.lastSpace;
        if (c.ok) {
            EXPECT_EQ(o.bytes, Padded({0xA7, 0x0C}));
        }
    }
}

TEST(PulseDistanceWindows, TopFourBitsOfEveryLevelAreIgnored)
{
    for (uint32_t top : {0x10000000u, 0x70000000u, 0xF0000000u}) {
        std::vector<int32_t> levels = EncodePulseDistance(kUpd6121g, kUpdBits).levels;
        for (int32_t& v : levels) v = static_cast<int32_t>(static_cast<uint32_t>(v) | top);
        const Outcome o = DecodeCapture(kUpd6121g, levels);
        ASSERT_TRUE(o.ok) << std::hex << top;
        EXPECT_EQ(o.bytes, Padded({0x12, 0x34, 0x56, 0xA9}));
    }
}

TEST(PulseDistanceWindows, RenderRejectionFailsTheDecode)
{
    struct Case { int format; std::vector<uint8_t> bytes; size_t bitCount; };
    const Case cases[] = {
        {kUpd6121g, {0x12, 0x34, 0x56, 0xA8}, 32},  // key byte not inverted
        {kUpd6124a, {0x23, 0x35}, 16},              // first byte must be 0x22
    };
    for (const Case& c : cases) {
        const Outcome o = DecodeCapture(c.format, EncodePulseDistance(c.format, LsbFirstBits(c.bytes, c.bitCount)).levels);
        EXPECT_FALSE(o.ok) << c.format;
        EXPECT_EQ(o.text, kErrorPulse);
    }
}

TEST(PulseDistanceWindows, FrameStructureIsChecked)
{
    // Pairs around the bits that each method requires or skips.
    struct Case {
        int format;
        const char* bits;
        const char* what;
        std::function<void(EncodedFrame&)> edit;
        bool ok;
        float factor = 1.0f;
    };
    auto dropLast2 = [](EncodedFrame& f) { f.levels.resize(f.levels.size() - 2); };
    const Case cases[] = {
        // HTS-C5D6P and IRT1250: the trailing lead (next head, or tail) is required
        {kHtsC5d6p, "11010110 1101", "no closing lead", dropLast2, false},
        {70, "01011010 101", "no tail", dropLast2, false},
        {73, "11001100 1011", "no tail", dropLast2, false},
        {74, "11000011 011", "no tail to lose", dropLast2, true},
        // Zenith S10: the header's third space is a fixed 2700, not scaled
        {kZenithS10, "11001010 01", "header as sent", [](EncodedFrame&) {}, true, 2.0f},
        {kZenithS10, "11001010 01", "header space scaled", [](EncodedFrame& f) { f.levels[5] = 5400; }, false, 2.0f},
        {kZenithS10, "11001010 01", "a one's Z pair broken",
         [](EncodedFrame& f) { f.levels[f.bitStarts[0] + 3] = 1610; }, false},
        {kZenithS10, "11001010 01", "a zero's E pair broken",
         [](EncodedFrame& f) { f.levels[f.bitStarts[2] + 3] = 1610; }, false},
        // Unknown-C3D6: the second half's lead is required
        {69, "101 110010 1 011 101011 1", "second lead missing",
         [](EncodedFrame& f) { f.levels.erase(f.levels.begin() + 22, f.levels.begin() + 24); }, false},
        // 2185: the pair between the frames is not tested, the second lead is
        {12, "10110 01110 01001 10001", "odd pair between frames",
         [](EncodedFrame& f) { f.levels[22] = 5; f.levels[23] = 5; }, true},
        {12, "10110 01110 01001 10001", "second lead missing",
         [](EncodedFrame& f) { f.levels.erase(f.levels.begin() + 24, f.levels.begin() + 26); }, false},
        // Unknown-C5D7: bit 23 closes with the other space
        {83, "01011010 11000011 10000001", "last one with ExtraSpace",
         [](EncodedFrame& f) { f.levels[f.bitStarts[23] + 3] = 1200; }, false},
        {83, "01011010 11000011 10000000", "last zero with ZeroSpace",
         [](EncodedFrame& f) { f.levels[f.bitStarts[23] + 3] = 3000; }, false},
        // Zenith D10: a one's second pair must be an O pair
        {60, "1010110011", "one without its O pair",
         [](EncodedFrame& f) { f.levels[f.bitStarts[0] + 3] = 5020; }, false},
        // Unknown-C8D5: a one's second pair must be an O pair
        {68, "1 10101010 11001 00110011 10101", "one without its second O pair",
         [](EncodedFrame& f) { f.levels[f.bitStarts[0] + 3] = 720; }, false},
        // Unknown-40BIT-01: the stop mark's gap is at least 5000
        {43, "10000000 00000001 01111110 11000011 01011010", "gap 4999",
         [](EncodedFrame& f) { f.levels.back() = 4999; f.levels.push_back(3000); }, false},
        // M3004-C5D8 and ZenithsimC2D8: both lead pairs are required
        {47, "110 10010110", "one lead", [](EncodedFrame& f) { f.levels.erase(f.levels.begin(), f.levels.begin() + 2); }, false},
        {75, "10 11001101", "one lead", [](EncodedFrame& f) { f.levels.erase(f.levels.begin(), f.levels.begin() + 2); }, false},
        // MV500: the lead mark is read within 50, its space within 1000
        {76, "10110", "lead space +999", [](EncodedFrame& f) { f.levels[1] += 999; }, true},
        {76, "10110", "lead mark +50", [](EncodedFrame& f) { f.levels[0] += 50; }, false},
        {76, "10110", "bit mark +49", [](EncodedFrame& f) { f.levels[2] += 49; }, true},
        // uPD6124: the head is read within 1000
        {kUpd6124, "11100101 0011", "head mark +999", [](EncodedFrame& f) { f.levels[0] += 999; }, true},
        // Unknown-40BIT-01 reads its lead within Tolerance, not 1000
        {43, "10000000 00000001 01111110 11000011 01011010", "lead +300",
         [](EncodedFrame& f) { f.levels[0] += 300; }, false},
    };
    for (const Case& c : cases) {
        test::PulseDistanceOptions opt;
        opt.factor = c.factor;
        EncodedFrame f = EncodePulseDistance(c.format, Bits(c.bits), opt);
        c.edit(f);
        EXPECT_EQ(DecodeCapture(c.format, f.levels, c.factor).ok, c.ok)
            << IrFormats[static_cast<size_t>(c.format)].Name << ": " << c.what;
    }
}

TEST(PulseDistanceWindows, DamagedCapturesStayInsideTheBuffers)
{
    // Frames of every pulse-distance format with levels jittered, dropped and
    // repeated: whatever a method makes of them, it writes no byte beyond the
    // ones its layout owns (at most B7 for 50 bits) and a failure reads as such.
    std::mt19937 rng(12345);
    for (int format = 1; format <= kStdFormatCount; ++format) {
        const TIrFormat& rec = IrFormats[static_cast<size_t>(format)];
        std::vector<int> bits(rec.DemodMethod == 31 ? 20 : rec.BitCount);
        EncodedFrame base;
        try {
            base = EncodePulseDistance(format, bits);
        } catch (const std::invalid_argument&) {
            continue;  // not a pulse-distance format
        }
        for (int round = 0; round < 300; ++round) {
            std::vector<int32_t> levels = base.levels;
            for (size_t i = 0; i < levels.size(); ++i) {
                levels[i] = static_cast<int32_t>(levels[i] * (0.6 + 0.8 * (rng() % 1000) / 1000.0));
                if (rng() % 4 == 0) levels[i] = static_cast<int32_t>(rng());
            }
            if (rng() % 2) levels.resize(rng() % (levels.size() + 1));
            const std::vector<int32_t> head(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2));
            for (int k = 0; k < 4; ++k) levels.insert(levels.end(), head.begin(), head.end());
            TIrDecoder d;
            std::string text;
            const bool ok = d.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()), text, 1.0f);
            for (size_t k = 8; k < d.DecodedBytes.size(); ++k) ASSERT_EQ(d.DecodedBytes[k], 0) << rec.Name;
            if (!ok) {
                ASSERT_EQ(text, kErrorPulse);
            }
        }
    }
}

}  // namespace
}  // namespace velmora
