// Field-width parsing and decoding with a user-defined format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/decode/userdef_decoder.h"

namespace velmora {
namespace {

// A non-ASCII error text. Failure cases compare against it, which shows the result was replaced
// rather than left as "stale" or partly filled.
const std::string kError = "错误";

// The format of the worked example: 9000/4500 ±500, 0 = 560/560, 1 = 560/1690 ±200.
TUserDefFormat ExampleFormat(const char* division = "8,8,8,8", bool lsbFirst = true)
{
    TUserDefFormat f;
    f.LeadMark = 9000;
    f.LeadSpace = 4500;
    f.LeadTolerance = 500;
    f.ZeroMark = 560;
    f.ZeroSpace = 560;
    f.OneMark = 560;
    f.OneSpace = 1690;
    f.BitTolerance = 200;
    // The default "8,8,8,8" gives four 8-bit fields, 32 data pairs after the lead.
    f.SetDivisionBytes(division);
    f.LsbFirst = lsbFirst ? 1 : 0;
    return f;
}

// Builds a level list of alternating mark and space durations. Close appends the lone final mark
// that the decoder requires after the last field; without it the decode fails.
class Capture {
public:
    Capture& Lead() { return Pair(9000, 4500); }
    Capture& Pair(int32_t mark, int32_t space)
    {
        levels.push_back(mark);
        levels.push_back(space);
        return *this;
    }
    Capture& Bit(bool one) { return Pair(560, one ? 1690 : 560); }
    Capture& Bits(uint32_t value, int count, bool lsbFirst)
    {
        // When lsbFirst is set, bit 0 is emitted first; otherwise the loop starts at bit count-1
        // and works down to bit 0.
        for (int i = 0; i < count; ++i) Bit(lsbFirst ? (value >> i) & 1 : (value >> (count - 1 - i)) & 1);
        return *this;
    }
    // Byte always emits LSB first, whatever bit order the format under test uses.
    Capture& Byte(uint8_t b) { return Bits(b, 8, true); }
    Capture& Close()
    {
        levels.push_back(560);
        return *this;
    }
    std::vector<int32_t> levels;
};

struct Outcome {
    bool ok;
    std::string text;
};

Outcome Decode(const TUserDefFormat& f, const std::vector<int32_t>& levels, float factor = 1.0f)
{
    // The result starts as "stale" and the widths as {99}, so each test can see that both are
    // overwritten.
    std::string result = "stale";
    std::vector<int32_t> widths{99};
    const bool ok = DecodeUserDefFormat(&f, levels, static_cast<int32_t>(levels.size()), factor, result, kError, widths);
    return {ok, result};
}

// Lead (2 levels) + 32 bit pairs (64) + closing mark (1) = 67 levels, the count used directly by
// later tests.
std::vector<int32_t> WorkedExample()
{
    Capture c;
    c.Lead().Byte(0x00).Byte(0xFF).Byte(0x12).Byte(0xED).Close();
    return c.levels;
}

TEST(ParseDivision, AcceptsAndRefuses)
{
    struct Case {
        const char* division;
        bool ok;
        std::vector<int32_t> widths;  // after the call, also on failure
    };
    // The widths column shows that pieces parsed before a bad piece are kept. "8,,8" stops at the
    // empty piece with {8}. A trailing comma ends the text cleanly ("8,8," passes), but a comma
    // followed by nothing else still leaves an empty piece ("8,8,," fails with {8, 8}). "-0" is 0
    // and passes, "8 " fails on the blank after the digit, and "33" exceeds the 32-bit limit.
    const Case cases[] = {
        {"8,8,8,8", true, {8, 8, 8, 8}},
        {"8,8,", true, {8, 8}},
        {"0", true, {0}},
        {"32", true, {32}},
        {"1,0,32", true, {1, 0, 32}},
        {"08", true, {8}},
        {" 8, 8", true, {8, 8}},  // leading blanks of a piece are skipped
        {"+8", true, {8}},
        {"", false, {}},
        {",8", false, {}},
        {"8,,8", false, {8}},
        {"8,8,,", false, {8, 8}},
        {"33", false, {}},
        {"-1", false, {}},
        {"8,-0", true, {8, 0}},
        {"8 ", false, {}},
        {"8,x", false, {8}},
        {"0x8", false, {}},
        {"99999999999", false, {}},
        {"\xB0\xCB", false, {}},  // GBK text
        {",", false, {}},
    };
    for (const Case& c : cases) {
        const TUserDefFormat f = ExampleFormat(c.division);
        // Starts non-empty so the test can see that ParseDivision clears the list first.
        std::vector<int32_t> widths{77, 77};
        EXPECT_EQ(ParseDivision(&f, widths), c.ok) << '"' << c.division << '"';
        EXPECT_EQ(widths, c.widths) << '"' << c.division << '"';
    }
}

TEST(ParseDivision, NoFormatAndUnterminatedText)
{
    std::vector<int32_t> widths{8};
    EXPECT_FALSE(ParseDivision(nullptr, widths));
    EXPECT_TRUE(widths.empty());

    // 100 bytes without a NUL: "1,1,...,1" read to the field's end, no further.
    TUserDefFormat f;
    // The field holds 100 bytes and no NUL. The 50 pieces of "1" end with a comma at index 99,
    // which counts as a trailing comma and is accepted.
    for (size_t i = 0; i < kUserDefDivisionSize; ++i) f.Division[i] = (i % 2) ? ',' : '1';
    f.LsbFirst = '7';  // the byte after the field must not become part of the text
    EXPECT_TRUE(ParseDivision(&f, widths));
    EXPECT_EQ(widths, std::vector<int32_t>(50, 1));
}

TEST(UserDefDecode, WorkedExample)
{
    EXPECT_EQ(Decode(ExampleFormat(), WorkedExample()).text, "00 FF 12 ED ");
    EXPECT_TRUE(Decode(ExampleFormat(), WorkedExample()).ok);

    std::vector<int32_t> withoutClosingMark = WorkedExample();
    withoutClosingMark.pop_back();  // 66 levels
    // The 32nd pair consumes the last level, so the closing-mark check after the fourth field
    // fails and the whole result becomes kError.
    const Outcome o = Decode(ExampleFormat(), withoutClosingMark);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, kError);
}

TEST(UserDefDecode, KeepsTheWidthsInTheCallersList)
{
    // Gives the widths parsed from Division to the caller through its own vector, even though the
    // text already carries the values.
    const TUserDefFormat f = ExampleFormat("8,8,8,8");
    const std::vector<int32_t> levels = WorkedExample();
    std::string result;
    std::vector<int32_t> widths;
    ASSERT_TRUE(DecodeUserDefFormat(&f, levels, 67, 1.0f, result, kError, widths));
    EXPECT_EQ(widths, (std::vector<int32_t>{8, 8, 8, 8}));
}

TEST(UserDefDecode, Tolerances)
{
    struct Case {
        const char* what;
        int32_t lead0, lead1, bitMark, bitSpace;
        bool ok;
    };
    // Lead timings are compared inclusively: 9500 is exactly 500 off and passes, while 9501 and
    // 3999 are 501 off and fail. Bit timings are compared strictly: 760 is exactly 200 off and
    // fails, while 759 passes. The 560/560 pairs decode as eight zero bits.
    const Case cases[] = {
        {"nominal", 9000, 4500, 560, 560, true},
        {"lead mark off by the tolerance", 9500, 4500, 560, 560, true},
        {"lead mark below by the tolerance", 8500, 4500, 560, 560, true},
        {"lead space off by the tolerance", 9000, 5000, 560, 560, true},
        {"lead mark beyond the tolerance", 9501, 4500, 560, 560, false},
        {"lead space beyond the tolerance", 9000, 3999, 560, 560, false},
        {"bit mark off by the tolerance", 9000, 4500, 760, 560, false},
        {"bit mark just inside", 9000, 4500, 759, 560, true},
        {"bit space off by the tolerance", 9000, 4500, 560, 360, false},
        {"bit space just inside", 9000, 4500, 560, 361, true},
    };
    for (const Case& c : cases) {
        Capture cap;
        cap.Pair(c.lead0, c.lead1);
        for (int i = 0; i < 8; ++i) cap.Pair(c.bitMark, c.bitSpace);
        cap.Close();
        EXPECT_EQ(Decode(ExampleFormat("8"), cap.levels).ok, c.ok) << c.what;
    }
}

TEST(UserDefDecode, APairMatchingBothBitsIsAZero)
{
    TUserDefFormat f = ExampleFormat("4", false);
    // The zero timing is tested first, so a pair that matches both timings is read as 0. Four
    // MSB-first zeros then print as the single digit "0".
    f.OneSpace = 560;  // the one timing now equals the zero timing
    Capture c;
    c.Lead().Pair(560, 560).Pair(560, 560).Pair(560, 560).Pair(560, 560).Close();
    EXPECT_EQ(Decode(f, c.levels).text, "0 ");
}

TEST(UserDefDecode, LeadIsTestedOnlyWhenBothTimingsAreSet)
{
    for (int which = 0; which < 2; ++which) {
        TUserDefFormat f = ExampleFormat("8");
        (which == 0 ? f.LeadMark : f.LeadSpace) = 0;
        Capture c;
        c.Byte(0xA5).Close();
        const Outcome o = Decode(f, c.levels);
        EXPECT_TRUE(o.ok) << which;
        EXPECT_EQ(o.text, "A5 ") << which;
    }
    // Scaled to 0 by the factor the lead is still tested: the stored values decide.
    EXPECT_TRUE(Decode(ExampleFormat("0"), {0, 0, 560}, 0.0f).ok);
    EXPECT_FALSE(Decode(ExampleFormat("0"), {560}, 0.0f).ok);
}

TEST(UserDefDecode, IgnoreErrorsSkipsStrayPairs)
{
    TUserDefFormat f = ExampleFormat("8");
    Capture stray;
    // The 3000/3000 pair matches neither bit. With IgnoreErrors set it is stepped over, and the 3
    // + 5 real bits give 5 ("05 ").
    stray.Lead().Bits(0x5, 3, true).Pair(3000, 3000).Bits(0x5 >> 3, 5, true).Close();
    EXPECT_FALSE(Decode(f, stray.levels).ok);
    f.IgnoreErrors = 1;
    EXPECT_EQ(Decode(f, stray.levels).text, "05 ");

    // The capture runs out before the field has its bits.
    Capture tooShort;
    // After 7 bits and the skipped stray pair, only the closing mark remains. The eighth bit has
    // no full pair, so the decode fails.
    tooShort.Lead().Bits(0x5, 7, true).Pair(3000, 3000).Close();
    EXPECT_FALSE(Decode(f, tooShort.levels).ok);

    // Not for the lead.
    Capture badLead;
    badLead.Pair(7000, 4500).Byte(0x05).Close();
    EXPECT_FALSE(Decode(f, badLead.levels).ok);
}

TEST(UserDefDecode, FactorScalesEveryTimingAndBothTolerances)
{
    Capture doubled;
    doubled.Pair(18000 + 1000, 9000 - 1000);  // scaled tolerance 1000, inclusive
    // At factor 2 the zero bit becomes 1120/1120 and the one bit 1120/3380, with a tolerance of
    // 400. Every mark is 399 off, inside the strict bound. The odd bits are ones, which read LSB
    // first give 0xAA.
    for (int i = 0; i < 8; ++i) doubled.Pair(1120 + 399, i % 2 ? 3380 - 399 : 1120);  // scaled 400, strict
    doubled.Close();
    EXPECT_EQ(Decode(ExampleFormat("8"), doubled.levels, 2.0f).text, "AA ");
    EXPECT_FALSE(Decode(ExampleFormat("8"), doubled.levels, 1.0f).ok);

    // 0.7f is 0.699999988..., so a stored 1000 becomes 699.
    TUserDefFormat f = ExampleFormat("0");
    f.LeadMark = 1000;
    f.LeadSpace = 1000;
    f.LeadTolerance = 0;
    // A lead tolerance of 0 means only the scaled value 699 matches.
    EXPECT_TRUE(Decode(f, {699, 699, 560}, 0.7f).ok);
    EXPECT_FALSE(Decode(f, {700, 700, 560}, 0.7f).ok);
}

TEST(UserDefDecode, DigitsPerWidth)
{
    struct Case {
        int32_t width;
        uint32_t value;
        const char* text;
    };
    // The digit count is (width + 3) / 4, zero-padded: 5 bits give 2 digits ("01"), 9 give 3, and
    // 29 give 8. The same value must print the same in both bit orders.
    const Case cases[] = {
        {1, 1, "1 "},       {4, 0x0, "0 "},      {4, 0xF, "F "},          {5, 0x1F, "1F "},
        {5, 0x01, "01 "},   {8, 0x3C, "3C "},    {9, 0x1FF, "1FF "},      {12, 0x00A, "00A "},
        {29, 0x1, "00000001 "},                  {31, 0x7FFFFFFF, "7FFFFFFF "},
        {32, 0xFFFFFFFF, "FFFFFFFF "},           {32, 0x80000001, "80000001 "},
    };
    for (bool lsb : {true, false})
        for (const Case& c : cases) {
            const std::string division = std::to_string(c.width);
            Capture cap;
            cap.Lead().Bits(c.value, c.width, lsb).Close();
            const Outcome o = Decode(ExampleFormat(division.c_str(), lsb), cap.levels);
            EXPECT_TRUE(o.ok) << c.width << (lsb ? " lsb" : " msb");
            EXPECT_EQ(o.text, c.text) << c.width << (lsb ? " lsb" : " msb");
        }
}

TEST(UserDefDecode, BitOrder)
{
    // The bits 1, 0, 0, 0, 0, 0, 1, 1 as one field, either way round.
    Capture c;
    c.Lead().Bit(1).Bit(0).Bit(0).Bit(0).Bit(0).Bit(0).Bit(1).Bit(1).Close();
    // LSB first, bits 0, 6 and 7 are set, giving 0xC1. MSB first, the bits read 10000011, giving
    // 0x83.
    EXPECT_EQ(Decode(ExampleFormat("8", true), c.levels).text, "C1 ");
    EXPECT_EQ(Decode(ExampleFormat("8", false), c.levels).text, "83 ");
    // Split 3 and 5: LSB first, 1,0,0 gives 1 and 0,0,0,1,1 gives 0x18. MSB first they give 4 and
    // 3, and 3 prints as "03" because 5 bits take two digits.
    EXPECT_EQ(Decode(ExampleFormat("3,5", true), c.levels).text, "1 18 ");
    EXPECT_EQ(Decode(ExampleFormat("3,5", false), c.levels).text, "4 03 ");
}

TEST(UserDefDecode, ZeroWidthFieldNeedsOnlyTheClosingLevel)
{
    TUserDefFormat f = ExampleFormat("0");
    // A 0-width field takes no pairs but still needs a level after it. Here that is the 560; once
    // it is dropped, the decode fails.
    EXPECT_EQ(Decode(f, {9000, 4500, 560}).text, "0 ");
    EXPECT_FALSE(Decode(f, {9000, 4500}).ok);
    f.LeadMark = 0;
    EXPECT_EQ(Decode(f, {560}).text, "0 ");
    EXPECT_FALSE(Decode(f, {}).ok);
    EXPECT_EQ(Decode(ExampleFormat("0,0,4"), Capture().Lead().Bits(9, 4, true).Close().levels).text, "0 0 9 ");
}

TEST(UserDefDecode, MinusOneTolerancesNeverMatch)
{
    TUserDefFormat f = ExampleFormat();
    // A tolerance of -1 never matches, since a distance is never below or equal to -1. With
    // IgnoreErrors every pair is then skipped until the levels run out, so the decode still fails.
    f.BitTolerance = -1;
    EXPECT_FALSE(Decode(f, WorkedExample()).ok);
    f.IgnoreErrors = 1;
    EXPECT_FALSE(Decode(f, WorkedExample()).ok);

    TUserDefFormat g = ExampleFormat();
    g.LeadTolerance = -1;
    EXPECT_FALSE(Decode(g, WorkedExample()).ok);
}

TEST(UserDefDecode, FailuresGiveTheCallersErrorText)
{
    std::string result = "stale";
    std::vector<int32_t> widths;
    const std::vector<int32_t> levels = WorkedExample();
    // A null format fails inside ParseDivision and still yields the caller's error text.
    EXPECT_FALSE(DecodeUserDefFormat(nullptr, levels, 67, 1.0f, result, "Error", widths));
    EXPECT_EQ(result, "Error");
    const TUserDefFormat bad = ExampleFormat("33");
    result = "stale";
    EXPECT_FALSE(DecodeUserDefFormat(&bad, levels, 67, 1.0f, result, kError, widths));
    EXPECT_EQ(result, kError);
    // A failure inside the third field drops the two fields already rendered.
    std::vector<int32_t> broken = levels;
    // Level 36 is the mark of bit 17, inside the third field (bits 16 to 23). The decode fails
    // there, and the two fields already printed are dropped.
    broken[2 + 2 * 17] = 3000;
    EXPECT_EQ(Decode(ExampleFormat(), broken).text, kError);
}

TEST(UserDefDecode, NeverReadsBeyondTheLevelCountOrTheBuffer)
{
    const TUserDefFormat f = ExampleFormat();
    const std::vector<int32_t> levels = WorkedExample();
    std::string result;
    std::vector<int32_t> widths;
    // The count says fewer levels than the buffer holds: the closing mark is not seen.
    EXPECT_FALSE(DecodeUserDefFormat(&f, levels, 66, 1.0f, result, kError, widths));
    // A count beyond the buffer (a corrupted record) is clipped to the buffer.
    const std::span<const int32_t> first66(levels.data(), 66);
    // A count of 1024 is clipped to the 66 levels of the span, so the closing mark is missing. A
    // count of 5000 is clipped to 67 and passes. A count of -3 becomes 0 and fails the lead.
    EXPECT_FALSE(DecodeUserDefFormat(&f, first66, 1024, 1.0f, result, kError, widths));
    EXPECT_TRUE(DecodeUserDefFormat(&f, levels, 5000, 1.0f, result, kError, widths));
    EXPECT_FALSE(DecodeUserDefFormat(&f, levels, -3, 1.0f, result, kError, widths));
}

TEST(UserDefDecode, NegativeTimingsAndLevelsAreComparedAsTheyAre)
{
    TUserDefFormat f = ExampleFormat("2", false);
    f.ZeroMark = -560;
    f.ZeroSpace = -560;
    f.LeadMark = INT32_MIN;
    f.LeadSpace = INT32_MAX;
    f.LeadTolerance = 0;
    // The differences are taken in 64 bits, so INT32_MIN against INT32_MAX does not overflow. MSB
    // first, the pairs -560/-560 (zero) and 560/1690 (one) give 1, and 0 is the closing mark.
    const Outcome o = Decode(f, {INT32_MIN, INT32_MAX, -560, -560, 560, 1690, 0});
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.text, "1 ");
    EXPECT_FALSE(Decode(f, {INT32_MAX, INT32_MIN, -560, -560, 560, 1690, 0}).ok);
}

}  // namespace
}  // namespace velmora
