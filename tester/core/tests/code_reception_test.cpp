#include <gtest/gtest.h>

#include "tester/core/code_reception.h"
#include "tester/core/text_field.h"

namespace velmora {
namespace {

IrCodeMessage Message(const std::string& name, int32_t custom, int32_t key)
{
    return EncodeIrCodeMessage({key, custom, name});
}

TEST(CodeReception, MasksTheCustomCodeOfPhilipsFormats)
{
    struct Case {
        const char* format;
        int32_t custom;
        int32_t expected;
    };
    const Case cases[] = {
        {"SAA3010 RC-5", 0x00000125, 0x00000005},
        {"M3004-C5D8", 0x00000107, 0x00000005},
        {"M3004/6C LAB1", -1, 0xFD},
        {"SAA3010 RC-5", -1, 0xDF},
        {"saa3010", 0x125, 0x125},  // case-sensitive
        {"uPD6121G", -1, -1},
        {"", 0x125, 0x125},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskCustomCode(c.format, c.custom), c.expected) << c.format;
}

class Reception : public ::testing::Test {
protected:
    void Teach(int slot, const std::string& format, int32_t custom, int32_t key)
    {
        TIrInfo& info = table[slot];
        info.Used = 1;
        SetFieldText(info.FormatName, format, 50);
        info.CustomCode = custom;
        info.KeyCode = key;
    }
    CodeReception::Outcome Send(const std::string& format, int32_t custom, int32_t key, uint32_t now)
    {
        auto out = reception.Receive(Message(format, custom, key), now, table, red);
        if (out.passed) red.fill(false);  // as the window greys every key after a pass
        return out;
    }

    IrTable table{};
    KeyColours red{};
    CodeReception reception;
};

TEST_F(Reception, MatchingKeysTurnRedAndTheLastOnePasses)
{
    Teach(0, "NEC", 0x00FF, 1);
    Teach(5, "NEC", 0x00FF, 2);
    auto out = Send("NEC", 0x00FF, 1, 1000);
    EXPECT_FALSE(out.ignored);
    EXPECT_EQ(out.matches, 1);
    EXPECT_TRUE(red[0]);
    EXPECT_FALSE(out.passed);

    // Wrong custom code, wrong format, empty format: no match, red stays red.
    EXPECT_EQ(Send("NEC", 0x00FE, 2, 1100).matches, 0);
    EXPECT_EQ(Send("NEC2", 0x00FF, 2, 1200).matches, 0);
    EXPECT_EQ(Send("", 0x00FF, 2, 1300).matches, 0);
    EXPECT_TRUE(red[0]);

    out = Send("NEC", 0x00FF, 2, 1400);
    EXPECT_TRUE(out.passed);
    EXPECT_EQ(reception.LastKeyCode(), 2);
    EXPECT_EQ(reception.LastFormat(), "NEC");
}

TEST_F(Reception, NoPlacedKeyNeverPasses)
{
    EXPECT_FALSE(Send("NEC", 0, 0, 10).passed);
    Teach(3, "", 0, 0);  // untaught: an empty name matches nothing
    EXPECT_FALSE(Send("", 0, 0, 20).passed);
}

TEST_F(Reception, TwoKeysWithTheSameCodeAreADuplicate)
{
    Teach(0, "NEC", 1, 1);
    Teach(1, "NEC", 1, 1);
    Teach(2, "NEC", 1, 2);
    auto out = Send("NEC", 1, 1, 10);
    EXPECT_EQ(out.matches, 2);
    EXPECT_TRUE(out.duplicate);
    EXPECT_FALSE(Send("NEC", 1, 7, 20).duplicate);
}

TEST_F(Reception, MaskedCodeIsWhatMatches)
{
    Teach(0, "SAA3010 RC-5", 0x05, 0x0C);
    auto out = Send("SAA3010 RC-5", 0x125, 0x0C, 10);
    ASSERT_TRUE(out.code);
    EXPECT_EQ(out.code->customCode, 0x05);
    EXPECT_EQ(reception.LastCustomCode(), 0x05);
    EXPECT_TRUE(out.passed);
}

TEST_F(Reception, LongNameTaughtCutNeverMatches)
{
    const std::string name(60, 'N');
    Teach(0, name, 0, 0);  // stored as its first 50 bytes
    Teach(1, "X", 0, 0);
    EXPECT_EQ(Send(name, 0, 0, 10).matches, 0);
}

TEST_F(Reception, HoldIgnoresCodesWithin300msOfThePassOrOfTheLastIgnoredOne)
{
    Teach(0, "NEC", 0, 1);
    // Passes right before the tick count wraps, so the hold spans the wrap.
    uint32_t now = 0xFFFFFF00u;
    ASSERT_TRUE(Send("NEC", 0, 1, now).passed);
    for (int i = 0; i < 6; ++i) {  // a held key repeating every 108 ms
        now += 108;
        auto out = Send("NEC", 0, 1, now);
        EXPECT_TRUE(out.ignored) << i;
        EXPECT_FALSE(out.code) << i;
    }
    EXPECT_LT(now, 0x1000u);  // wrapped
    EXPECT_TRUE(reception.PassHold());
    // A short message during the hold restarts it too: the code 400 ms after
    // the last one is only 200 ms after it.
    now += 200;
    EXPECT_TRUE(reception.Receive(std::vector<uint8_t>(3), now, table, red).ignored);
    now += 200;
    EXPECT_TRUE(Send("NEC", 0, 1, now).ignored);
    // Exactly 300 ms after the last ignored code still holds; 301 ms releases.
    now += 300;
    EXPECT_TRUE(Send("NEC", 0, 1, now).ignored);
    now += 301;
    auto out = Send("NEC", 0, 1, now);
    EXPECT_FALSE(out.ignored);
    EXPECT_TRUE(out.passed);
}

TEST_F(Reception, ShortMessageIsIgnoredWithoutTouchingTheLastCode)
{
    Teach(0, "NEC", 0, 1);
    Send("NEC", 0, 9, 10);
    auto out = reception.Receive(std::vector<uint8_t>(7, 0xFF), 20, table, red);
    EXPECT_TRUE(out.ignored);
    EXPECT_EQ(reception.LastKeyCode(), 9);
    // Eight bytes is a code without a name: handled, runs the pass test.
    red[0] = true;
    out = reception.Receive(std::vector<uint8_t>(8, 0), 30, table, red);
    EXPECT_FALSE(out.ignored);
    EXPECT_TRUE(out.passed);
}

TEST(PassCount, EveryTenthPassIsSaved)
{
    int32_t count = 8;
    EXPECT_FALSE(CountPass(count));
    EXPECT_TRUE(CountPass(count));
    EXPECT_EQ(count, 10);
    int saves = 0;
    for (int i = 0; i < 30; ++i) saves += CountPass(count);
    EXPECT_EQ(saves, 3);
    count = INT32_MAX;
    CountPass(count);
    EXPECT_EQ(count, INT32_MIN);
}

}  // namespace
}  // namespace velmora
