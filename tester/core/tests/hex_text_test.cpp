/*
 * Checks hex parsing with a fallback value, and the two-digit and eight-digit hex texts of codes.
 */
#include <gtest/gtest.h>

#include "tester/core/hex_text.h"

namespace velmora {
namespace {

TEST(HexToIntDef, ParsesUpToEightSignificantDigits)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {"", 77},           {"1a", 26},        {"1A", 26},        {"000000001", 1},  {"FFFFFFFF", -1},
        {"ffffffff", -1},   {"7FFFFFFF", 0x7FFFFFFF},              {"80000000", INT32_MIN},
        {"123456789", 77},  {"12G", 77},       {" 1", 77},        {"1 ", 77},        {"-1", 77},
        {"0x10", 77},       {"00000000000000FF", 255},            {"100000000", 77}, {"0", 0},
    };
    // 77 is the fallback, returned for empty text, spaces, signs, a 0x prefix, bad digits or more
    // than eight significant digits; leading zeros do not count toward the eight.
    for (const Case& c : cases) EXPECT_EQ(HexToIntDef(c.text, 77), c.expected) << '"' << c.text << '"';
}

TEST(HexText, KeyCodesHaveTwoDigitsAtLeastAndCustomCodesEight)
{
    EXPECT_EQ(Hex2(5), "05");
    EXPECT_EQ(Hex2(0x1A2), "1A2");
    // A negative value prints as its 32-bit two's complement, so -1 gives FFFFFFFF.
    EXPECT_EQ(Hex2(-1), "FFFFFFFF");
    EXPECT_EQ(Hex8(5), "00000005");
    EXPECT_EQ(Hex8(-1), "FFFFFFFF");
    EXPECT_EQ(HexToIntDef(Hex8(-123456), 0), -123456);
}

}  // namespace
}  // namespace velmora
