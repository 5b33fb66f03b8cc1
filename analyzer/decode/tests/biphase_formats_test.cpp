// Every format read by the bi-phase, slot and run-length methods, from a frame
// built with its own timings to the custom code, key and text.
#include <gtest/gtest.h>

#include "encoders_biphase.h"

namespace velmora {
namespace {

using namespace test;

// Two Gemini frames joined by a gap. When the first frame ends on a space half, Space adds the gap
// to that level, so the level between the frames is the gap plus T. The second frame opens with
// its lead mark, so Then merges nothing there.
TWave TwoGeminiFrames(int format, const TBits& first, int32_t gap, const TBits& second)
{
    TWave w = GeminiFrame(format, first);
    w.Space(gap);
    return w.Then(GeminiFrame(format, second));
}

TEST(BiphaseFormats, FramesDecodeAndDamagedCopiesFail)
{
    const TWave c17 = TwoGeminiFrames(2, {1, 1, 0, 0, 1, 0, 1, 0, 0, 1}, 20000, {1, 0, 0, 0, 1, 1, 1, 1, 1, 0});
    const TWave c17FirstFrame = GeminiFrame(2, {1, 1, 0, 0, 1, 0, 1, 0, 0, 1});
    const TWave c10 = TwoGeminiFrames(3, {1, 0, 1, 0, 1, 0, 1, 0, 1, 1}, 20000, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    // Each damaged level must be refused: 1255 lies midway between the RC-5 T and 2T, 890 is the
    // Gemini-C6 lead mark 300 off, and 1700 is not a whole number of uPD1986C slots. For
    // Gemini-C17 the damage lands inside the second frame, and the cut leaves only the first frame
    // with its gap level. 0x2C is 00101100, whose bits 2 to 7 read 1,1,0,1,0,0 from bit 2 upward,
    // the uPD1986C slot bits.
    const TFormatCase cases[] = {
        {"SAA3010 RC-5", 1, Rc5Frame({1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1}).Levels(), {0x07, 0x16, 0x0D},
         0xF6, 0x0D, "111 10110 001101 0D ", 4, 1255, 9},
        {"Gemini-C17", 2, c17.Levels(), {0x53, 0x80, 0xF1, 0x40}, 0x253, 0xF8, "253  0F8 ",
         static_cast<size_t>(c17FirstFrame.Count()) + 4, 1500, static_cast<size_t>(c17FirstFrame.Count())},
        {"Gemini-C10", 3, c10.Levels(), {0x55, 0xC0, 0x0F, 0x00}, 0x355, 0x07, "355  007 ", 6, 1500, 12},
        {"Gemini-C6, first half in the lead space", 4, GeminiFrame(4, {0, 1, 1, 0, 1, 0, 1}).Space(30000).Levels(),
         {0xAC}, 0, 0x2B, "00  2B ", 0, 890, 6},
        {"uPD1986C", 50, SlotFrame({1, 1, 0, 1, 0, 0}).Space(25000).Levels(), {0x2C}, -1, 0x05, "05 ", 2, 1700,
         2},
        {"Unknown-D7", 34, RunFrame(34, {1, 0, 0, 1, 1, 1, 0}, false).Levels(), {0x72}, -1, 0x1C, "1C ", 4, 6250,
         4},
        {"Unknown-D7-01(28K)", 35, RunFrame(35, {1, 1, 0, 1, 0, 0, 1}, false).Levels(), {0x96}, -1, 0x25, "25 ",
         3, 4500, 5},
        {"Unknown-D8-01(28K), first mark only the start unit", 37,
         RunFrame(37, {0, 1, 1, 0, 0, 1, 0, 1}, true).Levels(), {0xA6}, -1, 0xA6, "A6 ", 3, 4380, 8},
        {"Unknown-D5(36K)", 38, UnitPairFrame({0, 1, 1, 0, 1}).Levels(), {0x16}, -1, 0x16, "16 ", 3, 10000, 8},
    };
    for (const TFormatCase& c : cases) ExpectFormatCase(c);
}

}  // namespace
}  // namespace velmora
