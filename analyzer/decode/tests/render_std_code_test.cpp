// Output methods at their edges: the redundancy checks, the order in which
// codes are set and checks made, and the texts whose layout is easy to get
// wrong (bit strings, odd digit counts, the WARP groups).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render_fixture.h"

namespace velmora {
namespace {

using test::RenderBytes;
using test::Rendered;
using test::kUntouched;

// One row per call of the output method. The custom and key columns are checked even when the call
// fails, which shows how far the method got before a check stopped it; kUntouched in both means it
// failed before setting either code.
struct RenderCase {
    const char* what;
    int method;
    int bitCount;
    std::vector<int> bytes;
    int32_t levels;
    bool fails;
    int32_t custom;  // after the call, also when it failed
    int32_t key;
    const char* text;  // ignored when the call fails
};

// Worked rows: for method 0 with bytes 00 FF 12 ED, custom is 0xFF00 (byte 1 above byte 0) and key
// is 0x12, and 0x12 + 0xED = 0xFF. A last byte of 0xEC breaks that sum, yet both codes are still
// expected to be set. The PHILIPS rows expect the inverse of 0x3C and 0x81 (0xC3, 0x7E). The WARP
// rows expect one group per full 28 levels: 27 gives none, 55 gives one and 56 gives two.
const RenderCase kRenderCases[] = {
    {"inverted key holds", 0, 32, {0x00, 0xFF, 0x12, 0xED}, 0, false, 0xFF00, 0x12, "00 FF 12 ED "},
    {"inverted key broken, codes already set", 0, 32, {0x00, 0xFF, 0x12, 0xEC}, 0, true, 0xFF00, 0x12, ""},
    {"method 2 checks like 0", 2, 32, {0x00, 0xFF, 0x12, 0x12}, 0, true, 0xFF00, 0x12, ""},
    {"RC-5 fields", 10, 13, {0x03, 0x05, 0x0C}, 0, false, 0x65, 0x0C, "111 00101 001100 0C "},
    {"Sharp 15 frame bits", 3, 15, {0x41, 0x25}, 0, false, 1, 0x2A, "10000 01010100 10 2A "},
    {"M3004 key reversed", 7, 11, {0xA5, 0x03}, 0, false, 0x05, 0x2E, "10100 101110 2E "},
    {"13-bit custom in four digits", 16, 42, {0x34, 0x12, 0x00, 0x5C, 0x02}, 0, false, 0x1234, 0x97, "1234 97 "},
    {"Gemini three digits, top key bit set", 29, 10, {0x34, 0x80, 0x0A, 0xC0}, 0, false, 0x234, 0x85,
     "234  185 "},
    {"Gemini three digits, top key bit clear", 29, 10, {0x34, 0x80, 0x0A, 0x00}, 0, false, 0x234, 0x05,
     "234  005 "},
    {"Nokia digits", 53, 12, {0x1B, 0xE4, 0x00}, 0, false, -1, 0, "01233210 0000"},
    {"PHILIPS inverted bytes", 54, 12, {0x05, 0x01, 0x3C, 0x81}, 0, false, 0xC3, 0x7E, "A 0 C3 7E "},
    {"PHILIPS toggle bit", 54, 12, {0x05, 0x00, 0x3C, 0x81}, 0, false, 0xC3, 0x7E, "A 1 C3 7E "},
    {"uPD6124a first byte 0x22", 12, 16, {0x22, 0x15}, 0, false, 0x05, 0x22, "22 15 "},
    {"uPD6124a other first byte, codes already set", 12, 16, {0x23, 0x15}, 0, true, 0x05, 0x23, ""},
    {"M50560-008P custom top bits 110", 13, 16, {0xC1, 0x44}, 0, false, 0xC1, 0x44, "C1 44 "},
    {"M50560-008P custom top bits 111, codes already set", 13, 16, {0xE1, 0x44}, 0, true, 0xE1, 0x44, ""},
    {"MN6014 C6D6 custom copy broken, codes already set", 8, 24, {0x95, 0xBA, 0x56}, 0, true, 0x15, 0x2A, ""},
    {"MN6014 C6D6 key copy broken", 8, 24, {0x95, 0xAA, 0x5A}, 0, true, 0x15, 0x2A, ""},
    {"MN6014 C5D6 custom copy broken", 9, 22, {0x2C, 0x96, 0x0E}, 0, true, 0x0C, 0x31, ""},
    {"MN6014 C5D6 key copy broken", 9, 22, {0x2C, 0x9E, 0x0F}, 0, true, 0x0C, 0x31, ""},
    {"uPD1986C without bit 2 checks first", 11, 8, {0x7B}, 0, true, kUntouched, kUntouched, ""},
    {"2185 copy broken checks first", 52, 20, {0x2F, 0xD0, 0xD1, 0x30}, 0, true, kUntouched, kUntouched, ""},
    {"WARP 55 levels: one group", 56, 5, {0xE4, 0x0F, 0x99, 0x01, 0x02, 0x03}, 55, false, 0xE4, 0, "E4 0F 99  "},
    {"WARP 56 levels: two groups", 56, 5, {0xE4, 0x0F, 0x99, 0x01, 0x02, 0x03}, 56, false, 0xE4, 0,
     "E4 0F 99  01 02 03  "},
    {"WARP under one frame of levels: no group", 56, 5, {0xE4}, 27, false, 0xE4, 0, ""},
    {"no such method", 59, 8, {0x12}, 0, true, kUntouched, kUntouched, ""},
};

// A failed case must leave every character of DecodeText as the fixture's '#' fill, so strnlen
// finds no NUL and the text spans kDecodeTextSize. A passing case must end with a NUL inside the
// buffer.
TEST(RenderStdCode, RedundancyChecksAndTextLayouts)
{
    for (const RenderCase& c : kRenderCases) {
        SCOPED_TRACE(c.what);
        const Rendered r = RenderBytes(c.method, c.bitCount, c.bytes, c.levels);
        EXPECT_EQ(r.failed, c.fails);
        EXPECT_EQ(r.custom, c.custom);
        EXPECT_EQ(r.key, c.key);
        if (c.fails) {
            EXPECT_EQ(r.text, std::string(kDecodeTextSize, '#')) << "a failed method writes no text";
        } else {
            EXPECT_TRUE(r.terminated);
            EXPECT_EQ(r.text, c.text);
        }
    }
}

// Reuses one decoder for both calls. RenderBytes refills DecodedBytes each time, so the second
// call does not see the bytes the first call rewrote.
TEST(RenderStdCode, ShiftedAndInvertedBytesStayRewritten)
{
    TIrDecoder d;
    RenderBytes(d, 52, 20, {0x2F, 0xD0, 0xD1, 0x28, 0x77});
    EXPECT_FALSE(d.DecodeFailed);
    // 0x2F and 0x28 both become 0x05, which matches a right shift by three.
    EXPECT_EQ(d.DecodedBytes[0], 0x05);
    EXPECT_EQ(d.DecodedBytes[3], 0x05);
    EXPECT_EQ(d.DecodedBytes[4], 0x77);  // only B0 to B3
    RenderBytes(d, 54, 12, {0x05, 0x01, 0x3C, 0x81, 0x77});
    EXPECT_EQ(d.DecodedBytes[0], 0xFA);
    EXPECT_EQ(d.DecodedBytes[3], 0x7E);
    EXPECT_EQ(d.DecodedBytes[4], 0x77);
}

TEST(RenderStdCode, WarpGroupsStopWhereTheTextIsFull)
{
    // 1024 levels ask for 36 groups; 19 of 10 characters fit before the NUL.
    std::vector<int> bytes;
    // Each byte holds its own index, so a printed pair shows its position: 0x36 is byte 54.
    for (int k = 0; k < kDecodedBytesSize; ++k) bytes.push_back(k);
    const Rendered r = RenderBytes(56, 5, bytes, 1024);
    ASSERT_FALSE(r.failed);
    ASSERT_TRUE(r.terminated);
    ASSERT_EQ(r.text.size(), 190u);
    EXPECT_EQ(r.text.substr(0, 10), "00 01 02  ");
    EXPECT_EQ(r.text.substr(180), "36 37 38  ");  // group 19: bytes 54 to 56

    // A negative level count yields no group and no failure.
    const Rendered negative = RenderBytes(56, 5, bytes, -28);
    EXPECT_FALSE(negative.failed);
    EXPECT_EQ(negative.text, "");
}

TEST(RenderStdCode, LongBitCountsStayInsideTheText)
{
    // No table entry has 255 bits, but a frame-bit method must still stop at the NUL.
    std::vector<int> ones(kDecodedBytesSize, 0xFF);
    // Only the NUL is checked here, not the text. With 255 bits and all-ones bytes, each method
    // must still stop before the end of DecodeText.
    for (int method : {1, 3, 6, 7, 51}) {
        SCOPED_TRACE(method);
        const Rendered r = RenderBytes(method, 255, ones);
        EXPECT_FALSE(r.failed);
        EXPECT_TRUE(r.terminated);
    }
}

TEST(PutHexByte, TwoUpperCaseDigitsAndASpace)
{
    // The cursor advances by three characters per byte, so after two bytes it is at 6. EndText
    // adds the NUL that EXPECT_STREQ relies on.
    TIrDecoder d;
    d.TextCursor = 0;
    d.PutHexByte(0x0A);
    d.PutHexByte(0xFF);
    d.EndText();
    EXPECT_STREQ(d.DecodeText.data(), "0A FF ");
    EXPECT_EQ(d.TextCursor, 6);
}

TEST(PutHexBytes, WholeBytesOnlyFromTheCursor)
{
    // With 12 bits and the byte cursor at 1, the test expects only byte 1 to be printed and the
    // cursor to move on by one; 0x56 is left out. The NUL is written without a call to EndText.
    TIrDecoder d;
    d.WorkFormat.BitCount = 12;
    d.DecodedBytes[0] = 0x12;
    d.DecodedBytes[1] = 0x34;
    d.DecodedBytes[2] = 0x56;
    d.TextCursor = 0;
    d.ByteCursor = 1;
    d.PutHexBytes();
    EXPECT_STREQ(d.DecodeText.data(), "34 ");
    EXPECT_EQ(d.ByteCursor, 2);
    EXPECT_EQ(d.TextCursor, 3);  // the NUL is not counted
}

}  // namespace
}  // namespace velmora
