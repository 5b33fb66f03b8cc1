/*
 * Tests conversion between UTF-8 and the legacy code pages GBK and Big5, with UTF-8 also usable as
 * a page. EncodeText and DecodeText must either convert all of the input or fail with no text and
 * the byte offset where they stopped. LegacyByteCount measures the encoded length.
 * CutToLegacyBytes and EncodeFitting trim text to a byte limit, cutting only between whole
 * characters. DecodeLossy replaces or skips bad bytes and goes on. Each test is a table of cases
 * run in one loop.
 */
#include <gtest/gtest.h>

#include "platform/encoding/text_codec.h"

namespace velmora {
namespace {

using namespace std::literals;

struct RoundTrip {
    std::string_view utf8;
    CodePage page;
    std::string_view legacy;
};

TEST(TextCodec, RoundTripsBetweenUtf8AndTheLegacyPages)
{
    // Empty text, ASCII and an embedded NUL must pass through unchanged. The sv literals keep the
    // NUL, where a plain C string would end.
    const RoundTrip cases[] = {
        {"", CodePage::Gbk, ""},
        {"Velmora 1.0", CodePage::Gbk, "Velmora 1.0"},
        {"错误", CodePage::Gbk, "\xB4\xED\xCE\xF3"},
        {"€", CodePage::Gbk, "\x80"},  // code page 936 has the euro at 0x80
        {"a\0b"sv, CodePage::Gbk, "a\0b"sv},
        {"紅外", CodePage::Big5, "\xAC\xF5\xA5\x7E"},  // second byte 0x7E is ASCII "~"
        {"載波: ", CodePage::Big5, "\xB8\xFC\xAA\x69: "},
        {"错误", CodePage::Utf8, "错误"},
    };
    for (const RoundTrip& c : cases) {
        // Each case is checked both ways: encoded into the page, then the legacy bytes decoded
        // back to the same UTF-8.
        const Converted down = EncodeText(c.utf8, c.page);
        ASSERT_TRUE(down.ok()) << c.utf8 << ": " << down.error;
        EXPECT_EQ(down.text, c.legacy) << c.utf8;
        const Converted up = DecodeText(c.legacy, c.page);
        ASSERT_TRUE(up.ok()) << c.utf8 << ": " << up.error;
        EXPECT_EQ(up.text, c.utf8) << c.utf8;
    }
}

struct Failing {
    std::string_view input;
    CodePage page;
    bool encode;
    // The byte index in the input where conversion stops. For example, "ab错误" into Big5 stops at
    // 2, after the two ASCII bytes.
    size_t offset;
};

TEST(TextCodec, ReportsWhereConversionStops)
{
    const Failing cases[] = {
        {"错误", CodePage::Big5, true, 0},        // Big5 has no simplified 错
        {"ab错误", CodePage::Big5, true, 2},
        {"\xC0\xAF", CodePage::Gbk, true, 0},     // overlong UTF-8
        {"x\xED\xA0\x80", CodePage::Gbk, true, 1},  // a surrogate
        {"abc\xE9", CodePage::Gbk, true, 3},      // cut-off UTF-8
        {"ab\xFF", CodePage::Gbk, false, 2},
        {"ab\xB4", CodePage::Gbk, false, 2},      // lead byte at the end
        {"\xFE\xFE", CodePage::Gbk, false, 0},    // user-defined area
        {"\xE9", CodePage::Utf8, false, 0},
    };
    for (const Failing& c : cases) {
        const Converted r = c.encode ? EncodeText(c.input, c.page) : DecodeText(c.input, c.page);
        EXPECT_FALSE(r.ok()) << c.input;
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.text.empty()) << "no partial text on failure";
        EXPECT_EQ(r.errorOffset, c.offset) << c.input;
    }
}

TEST(TextCodec, CountsLegacyBytes)
{
    // 错误 takes 2 bytes a character in GBK and 3 in UTF-8, giving 4 and 6. "a€" is 1 + 1, because
    // GBK has the euro as one byte. "紅外 ab" in Big5 is 2 + 2 + 1 + 1 + 1 = 7.
    EXPECT_EQ(LegacyByteCount("错误", CodePage::Gbk).bytes, 4u);
    EXPECT_EQ(LegacyByteCount("错误", CodePage::Utf8).bytes, 6u);
    EXPECT_EQ(LegacyByteCount("a€", CodePage::Gbk).bytes, 2u);
    EXPECT_EQ(LegacyByteCount("紅外 ab", CodePage::Big5).bytes, 7u);
    // Counting fails when a character has no encoding in the page.
    const ByteCount bad = LegacyByteCount("错", CodePage::Big5);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(IsValidUtf8("错误 ok"));
    // The GBK bytes of 错误 are not valid UTF-8.
    EXPECT_FALSE(IsValidUtf8("\xB4\xED"));
}

struct Cut {
    const char* text;
    size_t limit;
    CodePage page;
    const char* kept;
};

TEST(TextCodec, CutsBetweenCharactersToFitLegacyBytes)
{
    // With a limit of 3, "ab" takes 2 bytes and 错 would need 2 more, so only "ab" is kept. Fifteen
    // characters in GBK need 30 bytes, so a limit of 29 keeps 14 of them (28 bytes). A limit of 5
    // in UTF-8 keeps "ab" plus the 3 bytes of 错.
    const Cut cases[] = {
        {"ab错误", 3, CodePage::Gbk, "ab"},   // half a character is dropped whole
        {"ab错误", 4, CodePage::Gbk, "ab错"},
        {"ab错误", 6, CodePage::Gbk, "ab错误"},
        {"ab错误", 100, CodePage::Gbk, "ab错误"},
        {"ab错误", 0, CodePage::Gbk, ""},
        {"€€€", 2, CodePage::Gbk, "€€"},
        {"ab错误", 5, CodePage::Utf8, "ab错"},
        {"一二三四五六七八九十一二三四五", 29, CodePage::Gbk, "一二三四五六七八九十一二三四"},
        {"ab错", 2, CodePage::Big5, "ab"},    // the unencodable part is not kept: no error
    };
    for (const Cut& c : cases) {
        const Converted r = CutToLegacyBytes(c.text, c.limit, c.page);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.text, c.kept) << c.text << " in " << c.limit;
    }
    // A limit of 4 leaves room for 错 after "ab", so the cut has to encode it, and it fails at
    // offset 2.
    const Converted bad = CutToLegacyBytes("ab错", 4, CodePage::Big5);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.errorOffset, 2u);
    // Input that is not valid UTF-8 fails the cut even when there is room to spare.
    EXPECT_FALSE(CutToLegacyBytes("a\xFF", 4, CodePage::Gbk).ok());
}

struct Lossy {
    std::string_view bytes;
    CodePage page;
    Unconvertible policy;
    std::string_view text;
};

TEST(TextCodec, DecodesLossilyAndGoesOnAfterABadByte)
{
    // Replace puts one U+FFFD for each bad byte and Skip drops it. In "\xFF\xB4\xED\xFF" decoding
    // resumes after each bad byte, so the valid pair between them still gives 错. A GBK lead byte
    // at the very end is bad on its own.
    const Lossy cases[] = {
        {"", CodePage::Gbk, Unconvertible::Replace, ""},
        {"a\0b"sv, CodePage::Gbk, Unconvertible::Replace, "a\0b"sv},
        {"ab\xFF", CodePage::Gbk, Unconvertible::Replace, "ab\uFFFD"},
        {"ab\xFF", CodePage::Gbk, Unconvertible::Skip, "ab"},
        {"AB\x81", CodePage::Gbk, Unconvertible::Replace, "AB\uFFFD"},  // lead byte at the end
        {"\xFF\xB4\xED\xFF", CodePage::Gbk, Unconvertible::Replace, "\uFFFD错\uFFFD"},
        {"\xFE\xFE", CodePage::Gbk, Unconvertible::Replace, "\uFFFD\uFFFD"},  // one mark a byte
        {"\x81\x30", CodePage::Gbk, Unconvertible::Replace, "\uFFFD0"},     // the byte after a bad lead is read again
        {"\xAC\xF5\xFF", CodePage::Big5, Unconvertible::Replace, "紅\uFFFD"},
        {"a\xE9" "b", CodePage::Utf8, Unconvertible::Replace, "a\uFFFDb"},
        {"a\xE9" "b", CodePage::Utf8, Unconvertible::Skip, "ab"},
    };
    for (const Lossy& c : cases) EXPECT_EQ(DecodeLossy(c.bytes, c.page, c.policy), c.text) << c.bytes;
}

struct Fitting {
    std::string utf8;
    size_t limit;
    CodePage page;
    Unconvertible policy;
    std::string bytes;
    std::string text;
    // How many characters, or stray non-UTF-8 bytes, were left out or turned into '?'. The field
    // below gives the input byte offset of the first one, and it is checked only when this count
    // is not zero.
    size_t unconvertible;
    size_t firstUnconvertible;
};

TEST(TextCodec, EncodesToFitCutBetweenCharacters)
{
    const std::string x28(28, 'x');
    const std::string zhong = "\xD6\xD0";  // 中 in GBK
    std::string zhong20;
    std::string zhong14;
    for (int i = 0; i < 20; ++i) zhong20 += "中";
    for (int i = 0; i < 14; ++i) zhong14 += "中";
    std::string zhong14Gbk;
    for (int i = 0; i < 14; ++i) zhong14Gbk += zhong;
    // npos as the limit means no limit.
    const size_t all = std::string::npos;
    // Twenty 中 at 2 bytes each keep 14 within 29 bytes. A leading "a" still leaves room for 14,
    // since 1 + 28 = 29. The emoji at offset 2 is dropped under Skip and becomes "?" under
    // Replace; "?" also takes a byte of room. U+FFFD itself counts as unconvertible in GBK. After
    // 28 x's, the first emoji becomes "?" in the 29th byte and the second is never looked at, so
    // the count stays 1. A cut-off UTF-8 sequence counts as two stray bytes, the first at offset
    // 1.
    const Fitting cases[] = {
        {"错误", all, CodePage::Gbk, Unconvertible::Skip, "\xB4\xED\xCE\xF3", "错误", 0, 0},
        {zhong20, 29, CodePage::Gbk, Unconvertible::Skip, zhong14Gbk, zhong14, 0, 0},
        {"a" + zhong20, 29, CodePage::Gbk, Unconvertible::Skip, "a" + zhong14Gbk, "a" + zhong14, 0, 0},
        {"ab错误", 3, CodePage::Gbk, Unconvertible::Skip, "ab", "ab", 0, 0},
        // Cut before the first character that does not fit, even if a later one would.
        {x28 + "中y", 29, CodePage::Gbk, Unconvertible::Skip, x28, x28, 0, 0},
        {"€€€", 2, CodePage::Gbk, Unconvertible::Skip, "\x80\x80", "€€", 0, 0},
        {"ab错误", 5, CodePage::Utf8, Unconvertible::Skip, "ab错", "ab错", 0, 0},
        // What the code page lacks is left out or becomes '?', which needs room.
        {"PH\xF0\x9F\x98\x80ILIPS", 29, CodePage::Gbk, Unconvertible::Skip, "PHILIPS", "PHILIPS", 1, 2},
        {"PH\xF0\x9F\x98\x80ILIPS", 29, CodePage::Gbk, Unconvertible::Replace, "PH?ILIPS", "PH?ILIPS", 1, 2},
        {"ab\uFFFD" "c", all, CodePage::Gbk, Unconvertible::Skip, "abc", "abc", 1, 2},
        {"ab错", all, CodePage::Big5, Unconvertible::Replace, "ab?", "ab?", 1, 2},
        {x28 + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 29, CodePage::Gbk, Unconvertible::Replace, x28 + "?", x28 + "?", 1,
         28},
        {x28 + "y\xF0\x9F\x98\x80", 29, CodePage::Gbk, Unconvertible::Skip, x28 + "y", x28 + "y", 0, 0},  // full: not looked at
        // Bytes that are no UTF-8 count one by one.
        {"a\xFF" "b", all, CodePage::Gbk, Unconvertible::Replace, "a?b", "a?b", 1, 1},
        {"a\xE4\xB8", all, CodePage::Gbk, Unconvertible::Skip, "a", "a", 2, 1},
    };
    for (const Fitting& c : cases) {
        const Fitted r = EncodeFitting(c.utf8, c.limit, c.page, c.policy);
        SCOPED_TRACE(c.utf8 + " in " + std::to_string(c.limit));
        EXPECT_EQ(r.bytes, c.bytes);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.unconvertible, c.unconvertible);
        // The first offset is compared only when something was unconvertible; otherwise its value
        // is not required.
        if (c.unconvertible > 0) {
            EXPECT_EQ(r.firstUnconvertible, c.firstUnconvertible);
        }
    }
}

}  // namespace
}  // namespace velmora
