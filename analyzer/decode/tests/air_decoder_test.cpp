// Frame reading of the air-conditioner decoder: lead, separator, end gap,
// factor, and what the call leaves in the shared state and the grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "air_test_frames.h"
#include "analyzer/decode/air_result_grid.h"
#include "analyzer/decode/ir_decoder.h"

namespace velmora {
namespace {

using test::AirFrame;
using test::Frame09NV;
using test::State388;

// These are the entry numbers of the two air layouts in the decoder's table; the test further down
// shows that DecodeAirFormat rejects 0, -1, 3 and 1000.
constexpr int k388 = 1;
constexpr int k09NV = 2;

// True when every cell of the kCols by kRows grid is an empty string; the failing cases use it to
// show that a failed decode leaves no text behind.
bool GridEmpty(const TAirResultGrid& g)
{
    for (int c = 0; c < TAirResultGrid::kCols; ++c)
        for (int r = 0; r < TAirResultGrid::kRows; ++r)
            if (!g.Cell(c, r).empty()) return false;
    return true;
}

// A good "388" 48-bit frame: power on, cooling.
AirFrame Good388() { return std::move(AirFrame(k388).Lead().Bytes(State388(0, 0x59)).Separator()); }

// A 48-bit state frame must close with its separator, then the end of the capture, a new lead, or
// a gap of at least 5000 (4999 fails); a 96-bit frame needs no separator, and a 20000 gap or a
// stop mark passes where a 1000 gap fails.
TEST(AirReader388, StateFrameOrFullFrame)
{
    struct Case {
        const char* what;
        AirFrame frame;
        bool ok;
        bool timers;
    };
    // Six timer bytes followed by the six state bytes make the 96-bit frame, and only that frame
    // fills the timer cell (2,5) that `timers` checks.
    const std::vector<uint8_t> timers = {0, 90, 0, 0x30, 0, 0x12};
    std::vector<uint8_t> full = timers;
    const auto state = State388(0, 0x59);
    full.insert(full.end(), state.begin(), state.end());
    Case cases[] = {
        {"48 bits, separator, end of capture", Good388(), true, false},
        {"48 bits, separator, lead of a repeat", std::move(Good388().Lead()), true, false},
        {"48 bits, separator, short gap", std::move(Good388().End(4999)), false, false},
        {"48 bits, separator, gap of EndGap", std::move(Good388().End(5000)), true, false},
        {"96 bits, long gap", std::move(AirFrame(k388).Lead().Bytes(full).End(20000)), true, true},
        {"96 bits, stop mark only", std::move(AirFrame(k388).Lead().Bytes(full).StopMark()), true, true},
        {"96 bits, short gap", std::move(AirFrame(k388).Lead().Bytes(full).End(1000)), false, false},
        {"48 bits and a bit pair: needs 96", std::move(AirFrame(k388).Lead().Bytes(state).Bit(true).End(20000)),
         false, false},
        {"48 bits without separator, end of capture", std::move(AirFrame(k388).Lead().Bytes(state)), false, false},
        {"47 bits and the separator", std::move(AirFrame(k388).Lead().Bytes({0, 0, 0, 0x59, 0}).Bit(0).Bit(0).Bit(0)
                                                    .Bit(0).Bit(0).Bit(0).Bit(0).Separator()),
         false, false},
        {"no lead", std::move(AirFrame(k388).Bytes(state).Separator()), false, false},
        {"a pair neither 0 nor 1", std::move(AirFrame(k388).Lead().Bytes({0, 0}).Pair(800, 2400).Bytes({0, 0, 0})
                                                 .Separator()),
         false, false},
    };
    for (Case& c : cases) {
        TIrDecoder d;
        TAirResultGrid grid;
        // Factor 1.0 keeps the nominal timings, and each case gets a fresh decoder and grid, so no
        // case sees the state another one left.
        EXPECT_EQ(d.DecodeAirFormat(k388, c.frame.data(), c.frame.count(), grid, 1.0f), c.ok) << c.what;
        // State bytes 0 and 0x59 give power on, cooling and 22 in every passing case, whether the
        // frame has 48 or 96 bits.
        if (c.ok) {
            EXPECT_EQ(grid.Cell(1, 1), "开") << c.what;
            EXPECT_EQ(grid.Cell(3, 1), "制冷") << c.what;
            EXPECT_EQ(grid.Cell(5, 1), "22") << c.what;
            EXPECT_EQ(grid.Cell(2, 5).empty(), !c.timers) << c.what;
        } else {
            EXPECT_TRUE(GridEmpty(grid)) << c.what;
        }
    }
}

// The frame holds 48 data bits in all, but a separator after bit 24 breaks them into two halves,
// so the whole decode fails.
TEST(AirReader388, SeparatorIsOnlyRecognisedAfterBit48)
{
    // A separator-like pair (800/7200) inside the first 48 bits is no bit.
    const AirFrame f = std::move(AirFrame(k388).Lead().Bytes({0, 0, 0}).Separator().Bytes({0, 0, 0}).Separator());
    TIrDecoder d;
    TAirResultGrid grid;
    EXPECT_FALSE(d.DecodeAirFormat(k388, f.data(), f.count(), grid, 1.0f));
}

// 112 bits is 14 bytes, so dropping one byte fails; a 4999 gap fails where an 8000 gap and a stop
// mark pass.
TEST(AirReader09NV, Needs112BitsAndTheEndGap)
{
    const auto bytes = Frame09NV(0x04, 0x03, 0x13, 0x3D);
    std::vector<uint8_t> short13(bytes.begin(), bytes.end() - 1);
    struct Case {
        const char* what;
        AirFrame frame;
        bool ok;
    };
    Case cases[] = {
        {"112 bits, end of capture", std::move(AirFrame(k09NV).Lead().Bytes(bytes).StopMark()), true},
        {"112 bits, long gap", std::move(AirFrame(k09NV).Lead().Bytes(bytes).End(8000)), true},
        {"112 bits, short gap", std::move(AirFrame(k09NV).Lead().Bytes(bytes).End(4999)), false},
        {"104 bits", std::move(AirFrame(k09NV).Lead().Bytes(short13).End(8000)), false},
        {"no lead", std::move(AirFrame(k09NV).Bytes(bytes).End(8000)), false},
    };
    for (Case& c : cases) {
        TIrDecoder d;
        TAirResultGrid grid;
        EXPECT_EQ(d.DecodeAirFormat(k09NV, c.frame.data(), c.frame.count(), grid, 1.0f), c.ok) << c.what;
        // Cell (0,1) holds a field label only after a successful decode.
        EXPECT_EQ(grid.Cell(0, 1).empty(), !c.ok) << c.what;
    }
}

TEST(AirLeadCheck, WindowIsAFixed1000Microseconds)
{
    // Factor 1.1: lead 6600/7920, bits 880/1540 and 880/3740, Tolerance 330.
    // The separator's space has the same fixed window; its mark has Tolerance.
    struct Case {
        int32_t leadMark, leadSpace, separatorMark, separatorSpace;
        bool ok;
    };
    // Lead mark, lead space and separator space pass only within 1000 of the scaled value (7599
    // and 5601 pass, 7600 and 5600 fail, 6921 and 8919 pass); the separator mark is held to 880
    // plus 330, so 1209 passes and 1210 fails; the unscaled lead 6000/7200 still lies inside the
    // window.
    const Case cases[] = {
        {6600, 7920, 880, 7920, true},  {7599, 7920, 880, 7920, true},  {7600, 7920, 880, 7920, false},
        {5601, 7920, 880, 7920, true},  {5600, 7920, 880, 7920, false}, {6600, 8919, 880, 7920, true},
        {6600, 8920, 880, 7920, false}, {6000, 7200, 880, 7920, true},  {6600, 7920, 880, 8919, true},
        {6600, 7920, 880, 8920, false}, {6600, 7920, 880, 6921, true},  {6600, 7920, 1209, 7920, true},
        {6600, 7920, 1210, 7920, false},
    };
    for (const Case& c : cases) {
        AirFrame f(k388);
        f.Pair(c.leadMark, c.leadSpace);
        // Forty-eight zero bits fill the state frame, so only the lead and the separator vary
        // between cases.
        for (int i = 0; i < 48; ++i) f.Pair(880, 1540);
        f.Pair(c.separatorMark, c.separatorSpace);
        TIrDecoder d;
        TAirResultGrid grid;
        EXPECT_EQ(d.DecodeAirFormat(k388, f.data(), f.count(), grid, 1.1f), c.ok)
            << c.leadMark << "/" << c.leadSpace << " " << c.separatorMark << "/" << c.separatorSpace;
    }
}

TEST(AirBits, ToleranceIsScaledAndStrict)
{
    // Factor 2: a 0 is 1600/2800, a 1 1600/6800, Tolerance 600.
    struct Case {
        int32_t zeroMark;
        bool ok;
    };
    // The zero mark must stay strictly within 600 of 1600: 2199 and 1001 pass, while 2200 and 1000
    // fail.
    const Case cases[] = {{1600, true}, {2199, true}, {2200, false}, {1001, true}, {1000, false}};
    for (const Case& c : cases) {
        AirFrame f(k388);
        // The lead and the separator sit at twice their nominal values, so only the zero marks
        // vary.
        f.Pair(12000, 14400);
        for (int i = 0; i < 48; ++i) f.Pair(c.zeroMark, 2800);
        f.Pair(1600, 14400);
        TIrDecoder d;
        TAirResultGrid grid;
        EXPECT_EQ(d.DecodeAirFormat(k388, f.data(), f.count(), grid, 2.0f), c.ok) << c.zeroMark;
    }
}

TEST(AirDecode, EntriesOutsideTheTableFail)
{
    const AirFrame f = Good388();
    // Entries other than 1 and 2 fail and also clear the cell that was set to "stale" beforehand.
    for (int entry : {0, -1, 3, 1000}) {
        TIrDecoder d;
        TAirResultGrid grid;
        grid.SetCell(1, 1, "stale");
        EXPECT_FALSE(d.DecodeAirFormat(entry, f.data(), f.count(), grid, 1.0f)) << entry;
        EXPECT_TRUE(GridEmpty(grid)) << entry;
    }
}

TEST(AirDecode, BadCapturesFailWithoutReadingOutside)
{
    TIrDecoder d;
    TAirResultGrid grid;
    const int32_t negatives[] = {-6000, -7200, -800, -1400};
    // A null capture, four levels, a negative count and a zero count all fail without writing to
    // the grid.
    EXPECT_FALSE(d.DecodeAirFormat(k388, nullptr, 50, grid, 1.0f));
    EXPECT_FALSE(d.DecodeAirFormat(k388, negatives, 4, grid, 1.0f));
    EXPECT_FALSE(d.DecodeAirFormat(k388, negatives, -4, grid, 1.0f));
    EXPECT_FALSE(d.DecodeAirFormat(k09NV, negatives, 0, grid, 1.0f));
    EXPECT_TRUE(GridEmpty(grid));
}

// Air decoding writes only the grid and the decoded bytes, so the custom code, key data and text
// set beforehand survive it.
TEST(AirDecode, LeavesTheStandardResultsAlone)
{
    TIrDecoder d;
    d.DecodedCustomCode = 0x1234;
    d.DecodedKeyData = 0x56;
    std::strcpy(d.DecodeText.data(), "12 34 56 ");
    const AirFrame f = Good388();
    TAirResultGrid grid;
    ASSERT_TRUE(d.DecodeAirFormat(k388, f.data(), f.count(), grid, 1.0f));
    EXPECT_EQ(d.DecodedCustomCode, 0x1234);
    EXPECT_EQ(d.DecodedKeyData, 0x56);
    EXPECT_STREQ(d.DecodeText.data(), "12 34 56 ");
    EXPECT_EQ(d.DecodedBytes[3], 0x59);  // the frame's bytes are in the shared buffer
}

TEST(AirDecode, AFailedDecodeEmptiesTheGridOfTheLastOne)
{
    TIrDecoder d;
    TAirResultGrid grid;
    const AirFrame good = std::move(AirFrame(k09NV).Lead().Bytes(Frame09NV(0x04, 0x03, 0x13, 0x3D)).StopMark());
    ASSERT_TRUE(d.DecodeAirFormat(k09NV, good.data(), good.count(), grid, 1.0f));
    ASSERT_FALSE(GridEmpty(grid));
    // The 09NV frame does not read as a 388 frame, and that failure clears the texts left by the
    // previous successful decode.
    EXPECT_FALSE(d.DecodeAirFormat(k388, good.data(), good.count(), grid, 1.0f));
    EXPECT_TRUE(GridEmpty(grid));
}

}  // namespace
}  // namespace velmora
