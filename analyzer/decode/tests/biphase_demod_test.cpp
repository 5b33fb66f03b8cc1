// Bi-phase, slot and run-length demodulation on pinned captures: the bytes
// each method leaves, the half-bit slicer, and the fixed limits that the
// factor does not move.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analyzer/decode/ir_decoder.h"
#include "encoders_biphase.h"
#include "format_indices.h"

namespace velmora {
namespace {

using namespace test;

using test::Demodulate;
using test::FirstBytes;
using Levels = std::vector<int32_t>;
using Bytes = std::vector<uint8_t>;

// An RC-5 capture with T = 837 us, read with a leading space half. Its 14 bits
// 1,1,0,0,0,1,0,1,0,0,0,0,0,1 leave 110 = 6, 00101 = 5 and 000001 = 1 in the first three bytes.
const Levels kRc5Capture = {837, 837, 1674, 837, 837, 837, 837, 1674, 1674, 1674, 1674,
                            837, 837, 837, 837, 837, 837, 837, 837, 1674, 837};

// Returns a copy with one entry changed; at() throws on an index past the end instead of writing
// there.
Levels Replaced(Levels levels, size_t at, int32_t value)
{
    levels.at(at) = value;
    return levels;
}

// Appends b after a as plain levels. Unlike TWave::Then, it does not merge a trailing level with a
// leading level of the same kind.
Levels Joined(Levels a, const Levels& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row per capture: the format entry, the levels, whether demodulation must succeed, and the
// leading DecodedBytes it must leave (checked only when it must succeed).
struct PinnedCase {
    const char* what;
    int format;
    Levels levels;
    bool ok;
    Bytes bytes;  // checked when ok
};

// Gemini frames in halves of 510 and 1020 after their lead pair. kC17First and kC6First end on a
// mark, so a level joined after them is the gap, while kC17Second ends with its own 40000 gap.
const Levels kC17First = {510, 2650, 510, 1020, 1020, 510, 510, 1020, 510, 510, 1020, 1020, 1020, 510, 510};
const Levels kC17Second = {510, 2650, 510, 510, 510, 510, 510, 1020, 1020, 1020, 510, 510, 1020, 1020, 1020, 40000};
const Levels kC6First = {590, 2550, 510, 1020, 1020, 510, 510, 1020, 510, 510, 1020};

// The slot and run cases trace as follows. uPD1986C, after its 1110 lead pair, reads mark 1110,
// space 2220, mark 1110, space 1110, mark 1110 as bits 1,0,0,1,0,1. Unknown-D7 reads 5000, 2000,
// 2500, 6000 as runs of 2, 1, 1 and 3 units, and 3750 is one and a half units of 2500. Unknown-D5,
// after its start mark unit, reads each space-mark unit pair as 1, giving 1,0,1,1,0 = 13 least
// significant bit first, then the two closing mark units.
TEST(BiphaseDemod, PinnedCaptures)
{
    // The paired rows pin the limits. Gemini-C6 needs an end gap of at least 25000 or the end of
    // the capture. Gemini-C17 needs both frames with at most 30000 between them. uPD1986C needs at
    // least 20000 after the frame. 1255 lies midway between 837 and 1674, and 890 is the 590 lead
    // mark plus 300.
    const PinnedCase cases[] = {
        {"RC-5 21 levels", kRc5, kRc5Capture, true, {6, 5, 1}},
        {"RC-5 last bit 0, frame ends on a half mark", kRc5, Replaced(kRc5Capture, 19, 837), true, {6, 5, 0}},
        {"RC-5 dropout inside the first mark", kRc5,
         Joined({400, 150, 437}, Levels(kRc5Capture.begin() + 1, kRc5Capture.end())), true, {6, 5, 1}},
        {"RC-5 too few half pairs", kRc5, Levels(kRc5Capture.begin(), kRc5Capture.begin() + 13), false, {}},
        {"RC-5 mark neither T nor 2T", kRc5, Replaced(kRc5Capture, 4, 1255), false, {}},
        {"Gemini-C6", kGeminiC6, Joined(kC6First, {30000}), true, {0x9A}},
        {"Gemini-C6 first half in the lead space", kGeminiC6,
         {590, 3060, 510, 510, 1020, 510, 510, 1020, 1020, 510, 510, 30000}, true, {0xD8}},
        {"Gemini-C6 gap 25000", kGeminiC6, Joined(kC6First, {25000}), true, {0x9A}},
        {"Gemini-C6 gap 24999", kGeminiC6, Joined(kC6First, {24999}), false, {}},
        {"Gemini-C6 capture ends after the last mark", kGeminiC6, kC6First, true, {0x9A}},
        {"Gemini-C6 space neither T nor 2T, not a gap", kGeminiC6, Replaced(Joined(kC6First, {30000}), 3, 1500),
         false, {}},
        {"Gemini-C6 lead mark 300 off", kGeminiC6, Replaced(Joined(kC6First, {30000}), 0, 890), false, {}},
        {"Gemini-C17 two frames", kGeminiC17, Joined(Joined(kC17First, {20000}), kC17Second), true,
         {0x4D, 0xC0, 0x97, 0x80}},
        {"Gemini-C17 gap 30000", kGeminiC17, Joined(Joined(kC17First, {30000}), kC17Second), true,
         {0x4D, 0xC0, 0x97, 0x80}},
        {"Gemini-C17 gap 30001", kGeminiC17, Joined(Joined(kC17First, {30001}), kC17Second), false, {}},
        {"Gemini-C17 one frame only", kGeminiC17, Joined(kC17First, {20000}), false, {}},
        {"Gemini-C17 frames whose first half is a space", kGeminiC17,
         Joined(Joined(test::GeminiFrame(kGeminiC17, {0, 1, 1, 0, 1, 0, 1, 0, 0, 1}).Levels(), {20000}),
                test::GeminiFrame(kGeminiC17, {0, 1, 1, 0, 1, 0, 1, 0, 0, 1}).Levels()),
         false, {}},
        {"uPD1986C", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 1110}, true, {0xA4}},
        {"uPD1986C end gap 5000", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 1110, 5000}, false, {}},
        {"uPD1986C end gap 25000", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 1110, 25000}, true, {0xA4}},
        // The end gap is 20000 (with the tolerance of 300 added to a mark),
        // as the space after the frame or as what the last mark leaves over
        // its sixth slot, which then needs no gap after it.
        {"uPD1986C end gap 20000", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 1110, 20000}, true, {0xA4}},
        {"uPD1986C end gap 19999", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 1110, 19999}, false, {}},
        {"uPD1986C last mark leaves 20000", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 20810, 1110}, true, {0xA4}},
        {"uPD1986C last mark leaves 19999", kUpd1986c, {1110, 1110, 1110, 2220, 1110, 1110, 20809, 1110}, false, {}},
        {"uPD1986C level not a whole number of slots", kUpd1986c, {1110, 1110, 1110, 1700, 1110, 1110, 1110},
         false, {}},
        {"Unknown-D7 runs", kUnknownD7, {4720, 6590, 5000, 2000, 2500, 6000}, true, {22}},
        {"Unknown-D7 run of no length", kUnknownD7, {4720, 6590, 5000, 2000, 3750, 6000}, false, {}},
        {"Unknown-D7 capture ends inside the frame", kUnknownD7, {4720, 6590, 5000, 2000, 2500}, false, {}},
        {"Unknown-D5 units", kUnknownD5, {18480, 13520, 7330, 6790, 14660, 13580, 7330, 6790, 14660, 6790, 14660},
         true, {13}},
        {"Unknown-D5 space of no unit count", kUnknownD5,
         {18480, 13520, 7330, 6790, 14660, 10000, 7330, 6790, 14660, 6790, 14660}, false, {}},
        {"Unknown-D5 frame not closed by two mark units", kUnknownD5,
         {18480, 13520, 7330, 6790, 14660, 13580, 7330, 6790, 14660, 6790, 7330, 6790}, false, {}},
    };
    // Each row gets a fresh decoder, so no state carries over. ASSERT stops at the first wrong
    // verdict, naming the row.
    for (const PinnedCase& c : cases) {
        TIrDecoder d;
        ASSERT_EQ(Demodulate(d, c.format, c.levels), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(FirstBytes(d, c.bytes.size()), c.bytes) << c.what;
        }
    }
}

TEST(BiphaseDemod, UnitRegisterContentsFromEarlierCallsNeverReachTheResult)
{
    const Levels frame = {18480, 13520, 7330, 6790, 14660, 13580, 7330, 6790, 14660, 6790, 14660};
    // The register is preset to all zeros, all ones and both alternating patterns. Byte 13 must
    // come out each time, so the method must set the register itself before shifting bits into it.
    for (uint32_t before : {0u, 0xFFFFFFFFu, 0xAAAAAAAAu, 0x55555555u}) {
        TIrDecoder d;
        d.UnitRegister = before;
        ASSERT_TRUE(Demodulate(d, kUnknownD5, frame)) << before;
        EXPECT_EQ(d.DecodedBytes[0], 13) << before;
    }
}

// Input to SliceHalfBits set up by hand. halves lists HalfBits up to BitIndex, with 0 for a mark
// half and 1 for a space half.
struct SliceCase {
    const char* what;
    int format;
    Levels levels;
    uint8_t start;  // preset halves: entry 0 := 1 when start is 1
    bool failed;
    std::vector<uint8_t> halves;
};

TEST(HalfBitSlicer, HalvesAndStops)
{
    // The first row traced: mark 837 gives 0, space 1674 gives 1,1, mark 1674 gives 0,0, space 837
    // gives 1, mark 837 gives 0, and the end of the capture counts as a gap of three space halves.
    // In the dropout rows, 400 + 199 + 437 = 1036 is read as one T mark. A 200 space instead
    // leaves 400 alone, which is neither T nor 2T.
    const SliceCase cases[] = {
        {"T and 2T levels, end of capture is the gap", kRc5, {837, 1674, 1674, 837, 837}, 0, false,
         {0, 1, 1, 0, 0, 1, 0, 1, 1, 1}},
        {"a long space ends the frame with three space halves", kGeminiC17, {510, 20000}, 0, false, {0, 1, 1, 1}},
        {"a space below LeadSpace that is neither fails", kGeminiC17, {510, 2000, 510}, 0, true, {0}},
        {"a level near both T and 2T gives both", kGeminiC17, {765, 765, 510}, 0, false,
         {0, 0, 0, 1, 1, 1, 0, 1, 1, 1}},
        {"a mark that is neither fails", kGeminiC17, {1400, 510}, 0, true, {}},
        {"a dropout space below 200 joins two marks", kRc5, {400, 199, 437, 837, 837}, 1, false, {1, 0, 1, 0, 1, 1, 1}},
        {"a space of 200 is no dropout", kRc5, {400, 200, 437, 837, 837}, 1, true, {1}},
    };
    // WorkFormat is the table entry unscaled, so the windows are those of factor 1. BitIndex
    // starts at start, so a preset half at entry 0 is kept and the first level is written after
    // it.
    for (const SliceCase& c : cases) {
        TIrDecoder d;
        d.WorkFormat = IrFormats[static_cast<size_t>(c.format)];
        d.DecodeLevels = c.levels.data();
        d.DecodeLevelCount = static_cast<int32_t>(c.levels.size());
        d.ReadIndex = 0;
        d.DecodeFailed = false;
        d.HalfBits.fill(0);
        d.HalfBits[0] = c.start;
        d.BitIndex = c.start;
        d.SliceHalfBits();
        EXPECT_EQ(d.DecodeFailed, c.failed) << c.what;
        ASSERT_EQ(d.BitIndex, c.halves.size()) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(d.HalfBits.begin(), d.HalfBits.begin() + d.BitIndex), c.halves) << c.what;
    }
}

TEST(HalfBitSlicer, StopsAtFiftyHalvesAndNeverWritesPastTheBuffer)
{
    // 765 lies within the window of both T and 2T of the Gemini formats, so
    // every level appends three halves.
    for (int32_t level : {510, 1020, 765}) {
        TIrDecoder d;
        d.WorkFormat = IrFormats[kGeminiC17];
        // 1024 equal levels would give far more than 50 halves, so the slicer has to stop itself
        // while keeping BitIndex within kHalfBitsSize.
        const Levels levels(1024, level);
        d.DecodeLevels = levels.data();
        d.DecodeLevelCount = static_cast<int32_t>(levels.size());
        d.ReadIndex = 0;
        d.DecodeFailed = false;
        d.BitIndex = 0;
        d.SliceHalfBits();
        EXPECT_FALSE(d.DecodeFailed) << level;
        EXPECT_GE(d.BitIndex, 50) << level;
        EXPECT_LE(d.BitIndex, kHalfBitsSize) << level;
        // At one half per 510 level, 50 halves take about 50 levels. ReadIndex below 60 shows the
        // slicer did not read on to the end of the capture.
        EXPECT_LT(d.ReadIndex, 60) << level;
    }
}

TEST(BiphaseDemod, FixedLimitsDoNotScaleWithTheFactor)
{
    // Gemini-C6 at twice its timings: halves, lead and tolerance scale, but
    // the 300 us lead-mark window and the 25 ms gap do not.
    auto doubled = [](Levels levels) {
        // 1479 and 1480 are the doubled 1180 lead mark plus 299 and plus 300. The lead window thus
        // stays strict and unscaled, and gaps of 25000 and 30000 keep their factor-1 limits.
        for (int32_t& l : levels) l *= 2;
        return levels;
    };
    struct Case {
        const char* what;
        int format;
        Levels levels;
        bool ok;
    };
    const Case cases[] = {
        {"Gemini-C6 doubled, gap 25000", kGeminiC6, Joined(doubled(kC6First), {25000}), true},
        {"Gemini-C6 doubled, gap 24999", kGeminiC6, Joined(doubled(kC6First), {24999}), false},
        {"Gemini-C6 doubled, lead mark 299 off", kGeminiC6, Replaced(Joined(doubled(kC6First), {30000}), 0, 1479),
         true},
        {"Gemini-C6 doubled, lead mark 300 off", kGeminiC6, Replaced(Joined(doubled(kC6First), {30000}), 0, 1480),
         false},
        {"Gemini-C17 doubled, gap 30000", kGeminiC17,
         Joined(Joined(doubled(kC17First), {30000}), doubled(kC17Second)), true},
        {"Gemini-C17 doubled, gap 30001", kGeminiC17,
         Joined(Joined(doubled(kC17First), {30001}), doubled(kC17Second)), false},
        {"RC-5 doubled", kRc5, doubled(kRc5Capture), true},
    };
    for (const Case& c : cases) {
        TIrDecoder d;
        EXPECT_EQ(Demodulate(d, c.format, c.levels, 2.0f), c.ok) << c.what;
    }
    TIrDecoder d;
    // At factor 1 the doubled capture has levels of 3348, four times T = 837, which no window
    // accepts.
    EXPECT_FALSE(Demodulate(d, kRc5, doubled(kRc5Capture), 1.0f)) << "RC-5 doubled at factor 1";
}

}  // namespace
}  // namespace velmora
