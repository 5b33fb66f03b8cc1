// The 184-byte user-defined format record: field offsets, byte-exact round
// trip, and the bounded text accessors.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "analyzer/decode/userdef_format.h"

namespace velmora {
namespace {

// Keeps only hex digits, so blanks and the split between string pieces are ignored; an odd last
// digit is dropped.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A stored record: 9000/4500 ±500, 560/-1, 560/1690 ±200, name "未知" in GBK
// with a stray byte after its NUL, marked, reserved byte 0x7E, "8,8,8,8", LSB first.
const std::vector<uint8_t> kFixture = FromHex(
    "28230000 94110000 F4010000 30020000 FFFFFFFF 30020000 9A060000 C8000000"
    // Name, 48 bytes
    "CEB4D6AA 00000000 00000000 00000000 00000000 00000000 00000000 00000000"
    "55000000 00000000 00000000 00000000"
    "01 7E"
    // Division, 100 bytes
    "382C382C 382C3800 00000000 00000000 00000000 00000000 00000000 00000000"
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"
    "00000000"
    "01 00");

// Layout traced by the checks below: eight 4-byte timings (32 bytes), Name (48), AutoDecode and
// Reserved (1 each), Division (100), then LsbFirst and IgnoreErrors (1 each), which is 184 bytes
// in all.
TEST(UserDefRecord, DecodesEveryFieldAtItsOffset)
{
    ASSERT_EQ(kFixture.size(), kUserDefFormatSize);
    const auto f = DecodeUserDefRecord(std::span<const uint8_t>(kFixture));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->LeadMark, 9000);
    EXPECT_EQ(f->LeadSpace, 4500);
    EXPECT_EQ(f->LeadTolerance, 500);
    EXPECT_EQ(f->ZeroMark, 560);
    EXPECT_EQ(f->ZeroSpace, -1);
    EXPECT_EQ(f->OneMark, 560);
    EXPECT_EQ(f->OneSpace, 1690);
    EXPECT_EQ(f->BitTolerance, 200);
    // NameBytes stops at the first NUL, so the stray 0x55 later in the field is left out of the
    // text but remains in Name.
    EXPECT_EQ(f->NameBytes(), "\xCE\xB4\xD6\xAA");
    EXPECT_EQ(f->AutoDecode, 1);
    EXPECT_EQ(f->Reserved, 0x7E);
    EXPECT_EQ(f->DivisionBytes(), "8,8,8,8");
    EXPECT_EQ(f->LsbFirst, 1);
    EXPECT_EQ(f->IgnoreErrors, 0);
}

TEST(UserDefRecord, RoundTripIsByteExact)
{
    const auto f = DecodeUserDefRecord(std::span<const uint8_t>(kFixture));
    ASSERT_TRUE(f.has_value());
    // Encoding back must restore the stray name byte and the reserved byte as well, not only the
    // named values.
    const auto bytes = EncodeUserDefRecord(*f);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kFixture);

    // Built field by field, the same record encodes to the same bytes.
    TUserDefFormat g;
    g.LeadMark = 9000;
    g.LeadSpace = 4500;
    g.LeadTolerance = 500;
    g.ZeroMark = 560;
    g.ZeroSpace = -1;
    g.OneMark = 560;
    g.OneSpace = 1690;
    g.BitTolerance = 200;
    g.SetNameBytes("\xCE\xB4\xD6\xAA");
    // Set directly because SetNameBytes zero-fills the rest of the field; EXPECT_EQ then compares
    // the whole array.
    g.Name[32] = 0x55;
    g.AutoDecode = 1;
    g.Reserved = 0x7E;
    g.SetDivisionBytes("8,8,8,8");
    g.LsbFirst = 1;
    EXPECT_EQ(g, *f);
    std::array<uint8_t, kUserDefFormatSize> out{};
    // Pre-filled with 0xCC, so any byte the encoder failed to write would show up in the
    // comparison.
    out.fill(0xCC);
    EncodeUserDefRecord(g, out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end()), kFixture);
}

TEST(UserDefRecord, OnlyExactly184BytesAreARecord)
{
    // Any size but 184 is rejected, including exactly two records.
    for (size_t size : {size_t{0}, size_t{183}, size_t{185}, size_t{368}}) {
        const std::vector<uint8_t> bytes(size, 0);
        EXPECT_FALSE(DecodeUserDefRecord(std::span<const uint8_t>(bytes)).has_value()) << size;
    }
    // A default record encodes to all zeros.
    EXPECT_EQ(EncodeUserDefRecord(TUserDefFormat{}), (std::array<uint8_t, kUserDefFormatSize>{}));
}

TEST(UserDefRecord, TextsWithoutNulStayInsideTheirFields)
{
    // With no NUL in either text field, the accessors return the full field and nothing beyond it,
    // and the bytes still round-trip unchanged.
    std::vector<uint8_t> bytes(kUserDefFormatSize, 'A');  // no NUL anywhere
    const auto f = DecodeUserDefRecord(std::span<const uint8_t>(bytes));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->NameBytes(), std::string(48, 'A'));
    EXPECT_EQ(f->DivisionBytes(), std::string(100, 'A'));
    const auto again = EncodeUserDefRecord(*f);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), bytes);
}

TEST(UserDefRecord, SettersCutAndPad)
{
    TUserDefFormat f;
    f.Name.fill(0xEE);
    // The setter keeps at most 47 bytes and puts a NUL at index 47. A shorter name overwrites the
    // 0xEE fill with zeros.
    f.SetNameBytes(std::string(60, 'n'));
    EXPECT_EQ(f.NameBytes(), std::string(47, 'n'));
    EXPECT_EQ(f.Name[47], 0);
    f.SetNameBytes("ab");
    EXPECT_EQ(f.NameBytes(), "ab");
    for (size_t i = 2; i < kUserDefNameSize; ++i) EXPECT_EQ(f.Name[i], 0) << i;

    // Division keeps at most 99 characters, and an embedded NUL ends the text.
    f.SetDivisionBytes(std::string(150, '8'));
    EXPECT_EQ(f.DivisionBytes().size(), 99u);
    f.SetDivisionBytes(std::string("8,8\0,8", 6));
    EXPECT_EQ(f.DivisionBytes(), "8,8");
}

TEST(UserDefRecord, AsciiCheck)
{
    // The empty text counts as ASCII, while any byte of 0x80 or above makes the check fail.
    EXPECT_TRUE(IsAsciiText(""));
    EXPECT_TRUE(IsAsciiText("8,8,8,8"));
    EXPECT_FALSE(IsAsciiText("\xCE\xB4\xD6\xAA"));
    EXPECT_FALSE(IsAsciiText("NEC\x80"));
}

}  // namespace
}  // namespace velmora
