/*
 * Checks the conversion of a separation time to the board's timing, and the byte commands built
 * from it. A time can come in as milliseconds or as text. The timing holds a microsecond value and
 * two timer reload values. BoardTimingFromMs also feeds the timer commands, so any change in its
 * clamping or rounding shows up in several tests here.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "analyzer/app/core/board_commands.h"
#include "analyzer/app/core/separation_time.h"

namespace velmora {
namespace {

TEST(BoardSeparationTime, ReferenceTable)
{
    // Worked rows: 32 ms gives 32000 us and (8388608 - 58982.4) >> 8 = 32537. For the 16-bit
    // timer, 71 ms gives 65536 - 65433.6 = 102. At 72 ms that value goes below zero, and at 0 ms
    // it reaches 65536, so both fall back to 32000. Times above 4000 ms stop at 4000000 us, and
    // negative ones count as 1 ms.
    struct Case {
        int32_t ms;
        uint32_t us, timer24, timer16;
    } cases[] = {
        {0, 0, 32768, 32000},         {1, 1000, 32760, 64614},     {5, 5000, 32732, 60927},
        {10, 10000, 32695, 56319},    {32, 32000, 32537, 36044},   {50, 50000, 32407, 19455},
        {71, 71000, 32256, 102},      {72, 72000, 32249, 32000},   {1000, 1000000, 25567, 32000},
        {4000, 4000000, 3967, 32000}, {4001, 4000000, 3967, 32000}, {INT32_MAX, 4000000, 3967, 32000},
        {-1, 1000, 32760, 64614},     {INT32_MIN, 1000, 32760, 64614},
    };
    for (const Case& c : cases) {
        const TBoardTiming t = BoardTimingFromMs(c.ms);
        EXPECT_EQ(t.SepTimeUs, c.us) << c.ms;
        EXPECT_EQ(t.BoardTimer24, c.timer24) << c.ms;
        EXPECT_EQ(t.BoardTimer16, c.timer16) << c.ms;
    }
}

TEST(BoardSeparationTime, TextThatIsNoIntegerMeans32)
{
    // Only a whole int32 is read, with optional leading blanks and a sign. Trailing characters,
    // decimals, empty text and values outside int32 all give 32. Clamping is left to
    // BoardTimingFromMs, so 99999 comes back unchanged.
    struct Case {
        const char* text;
        int32_t ms;
    } cases[] = {
        {"32", 32},       {"0", 0},       {"-5", -5},     {"+7", 7},   {"  10", 10},
        {"99999", 99999}, {"", 32},       {"abc", 32},    {"10 ", 32}, {"1.5", 32},
        {"-", 32},        {"2147483647", INT32_MAX},      {"-2147483648", INT32_MIN},
        {"2147483648", 32}, {"99999999999999999999", 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SepTimeMsFromText(c.text), c.ms) << '"' << c.text << '"';
    }
    // Text goes through the same clamping: -3 becomes 1 ms and 99999 becomes 4000 ms.
    EXPECT_EQ(BoardTimingFromText("-3").SepTimeUs, 1000u);
    EXPECT_EQ(BoardTimingFromText("99999").SepTimeUs, 4000000u);
    EXPECT_EQ(BoardTimingFromText("x").SepTimeUs, 32000u);
}

// The board values came from x87 arithmetic whose constants sit a little
// above 1.8432 and 0.9216. Where long double is that 80-bit format, check the
// integer form against it for every separation time there is.
TEST(BoardSeparationTime, MatchesTheExtendedPrecisionProduct)
{
    if (LDBL_MANT_DIG != 64) {
        GTEST_SKIP() << "long double is not the x87 extended format here";
    }
    long double c24 = 1.8432L;
    long double c16 = 0.9216L;
    // Each constant is raised by 315 units in the last place above its nearest long double.
    for (int i = 0; i < 315; ++i) {
        c24 = std::nextafter(c24, 2.0L);
        c16 = std::nextafter(c16, 2.0L);
    }
    for (int32_t ms = 0; ms <= 4000; ++ms) {
        const TBoardTiming t = BoardTimingFromMs(ms);
        volatile long double us = t.SepTimeUs;
        // The product is truncated to an integer before the 8-bit shift, so the fraction is
        // dropped from the product itself.
        const long long t24 = static_cast<long long>(8388608.0L - us * c24) >> 8;
        long long t16 = static_cast<long long>(65536.0L - us * c16);
        // Same fallback as the reference table at 0 ms and 72 ms.
        if (t16 < 0 || t16 > 65535) {
            t16 = 32000;
        }
        ASSERT_EQ(t.BoardTimer24, static_cast<uint32_t>(t24)) << ms;
        ASSERT_EQ(t.BoardTimer16, static_cast<uint32_t>(t16)) << ms;
    }
}

TEST(BoardCommands, Bytes)
{
    // The timer value follows the three leading bytes, low byte first. 36044 is 0x8CCC, giving
    // 0xCC then 0x8C, and 32537 is 0x7F19, giving 0x19 then 0x7F.
    EXPECT_EQ(CmdTimer16(36044), (TTimerCommand{0x55, 0x55, 0x0A, 0xCC, 0x8C}));
    EXPECT_EQ(CmdTimer24(32537), (TTimerCommand{0x66, 0x66, 0x80, 0x19, 0x7F}));
    EXPECT_EQ(CmdBoardMode(bmCarrierTest), (TBoardModeCommand{0x66, 0x66, 0x81, 0x03}));
    EXPECT_EQ(CmdSelfTest(), (TSelfTestCommand{0x66, 0x66, 0x82}));
    // The combined command is the 16-bit command followed by the 24-bit one.
    EXPECT_EQ(BoardTimingCommands(BoardTimingFromMs(32)),
              (std::array<uint8_t, 10>{0x55, 0x55, 0x0A, 0xCC, 0x8C, 0x66, 0x66, 0x80, 0x19, 0x7F}));
}

TEST(BoardCommands, ModeFromTag)
{
    EXPECT_EQ(BoardModeCommandForTag(bm38kLongRange), CmdBoardMode(0));
    EXPECT_EQ(BoardModeCommandForTag(bmNoCarrier), CmdBoardMode(2));
    EXPECT_EQ(BoardModeCommandForTag(4), CmdBoardMode(4));        // no radio box, still sent
    EXPECT_EQ(BoardModeCommandForTag(0x103), CmdBoardMode(0x03));  // low byte
    // A negative tag yields no command at all.
    EXPECT_FALSE(BoardModeCommandForTag(-1).has_value());
}

}  // namespace
}  // namespace velmora
