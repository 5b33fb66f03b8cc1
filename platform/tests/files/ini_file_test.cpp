/*
 * Exercises IniFile and ParseIniInteger, mostly on in-memory text and, in the last test, on real
 * files in a scratch folder. Most tests build an IniFile from text with Parsed, then query or
 * modify it. They then compare the bytes from Serialize, turned into a string by Text, with an
 * exact expected string, so layout is checked byte for byte. The cases pin down several rules:
 * lookups ignore case, trimming and quoting, a 2047-byte value limit counted in the file's code
 * page, per-section code pages chosen through IniEncoding, and writes that are refused without
 * changing anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/ini_file.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ScratchFolder;
using namespace std::literals;

// Builds an IniFile with the given encoding, then parses the text into it; every test that starts
// from literal content goes through here.
IniFile Parsed(std::string_view text, IniEncoding encoding = {})
{
    IniFile ini(std::move(encoding));
    ini.Parse(text);
    return ini;
}

// Turns the serialized bytes into a string so expectations can be plain literals, including raw
// bytes that are not UTF-8.
std::string Text(const IniFile& ini)
{
    const Bytes b = ini.Serialize();
    return std::string(b.begin(), b.end());
}

// A nullopt value means the key must be absent, so the loop can check Value and ValueExists
// against the same expectation.
struct Lookup {
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(IniFile, ReadsValuesWithProfileSemantics)
{
    // The text covers a comment, a key before any section, quoting forms, trimming, a repeated
    // key, embedded NUL bytes, a second section whose name differs only in case, text after a
    // closing bracket and a last line with no line end.
    const IniFile ini = Parsed(
        "; leading comment\r\n"
        "orphan=before any section\r\n"
        "[System]\r\n"
        "Name = Velmora  \r\n"
        "quoted=\"  padded  \"\r\n"
        "single='x'\r\n"
        "half=\"x\r\n"
        "mixed=\"x'\r\n"
        "inner=a \"b\" c\r\n"
        "empty=\r\n"
        "blanks=   \t\r\n"
        "eq=a=b\r\n"
        "  Spaced Key\t=  v \r\n"
        ";comment=no\r\n"
        "noequals\r\n"
        "=nokey\r\n"
        "dup=first\r\n"
        "dup=second\r\n"
        "nul=\0after\r\n"
        "nulmid= 1.0\0 junk\r\n"
        "[system]\r\n"
        "late=in a second section of the same name\r\n"
        "[ Other ]trailing text\r\n"
        "Name=other\n"
        "tail=no line end"sv);
    // Names compare without regard to case. Blanks around a value are trimmed unless a matching
    // pair of quotes wraps it, and then the quoted contents stay as written. An unmatched or mixed
    // quote stays part of the value.
    const Lookup cases[] = {
        {"System", "Name", "Velmora"},
        {"SYSTEM", "name", "Velmora"},
        {"System", "quoted", "  padded  "},
        {"System", "single", "x"},
        {"System", "half", "\"x"},
        {"System", "mixed", "\"x'"},
        {"System", "inner", "a \"b\" c"},
        {"System", "empty", ""},  // present and empty
        {"System", "blanks", ""},
        {"System", "eq", "a=b"},
        {"System", "spaced key", "v"},
        {"System", ";comment", std::nullopt},
        {"System", "noequals", std::nullopt},
        {"System", "dup", "first"},
        {"System", "nul", ""},  // a value ends at a NUL
        {"System", "nulmid", "1.0"},
        {"System", "late", std::nullopt},  // only the first section counts
        {"System", "orphan", std::nullopt},
        {"System", "missing", std::nullopt},
        {"other", "NAME", "other"},
        {"Other", "tail", "no line end"},
        {"Missing", "Name", std::nullopt},
    };
    for (const Lookup& c : cases) {
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
        // ValueExists must agree with Value for every case, including the present but empty ones.
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value.has_value()) << c.section << "/" << c.key;
    }
    // The fallback applies only when the key is absent; a present empty value is returned as it
    // is.
    EXPECT_EQ(ini.ReadString("System", "missing", "fallback"), "fallback");
    EXPECT_EQ(ini.ReadString("System", "empty", "fallback"), "");
    // Keys come back in file order with the file's own spelling, from the first System section
    // only. Lines without a key and the keys of the later [system] are left out.
    EXPECT_EQ(ini.ReadSection("system"),
              (std::vector<std::string>{"Name", "quoted", "single", "half", "mixed", "inner", "empty", "blanks",
                                        "eq", "Spaced Key", "dup", "nul", "nulmid"}));
    EXPECT_TRUE(ini.SectionExists("OTHER"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    // A missing section yields an empty list rather than an error.
    EXPECT_TRUE(ini.ReadSection("Missing").empty());
}

TEST(IniFile, CutsLongValuesAt2047BytesOfTheCodePage)
{
    const std::string gbkCuo = "\xB4\xED";  // 错: two bytes in GBK, three in UTF-8
    std::string gbk1100;
    std::string utf1023;
    // 1100 two-byte characters are 2200 bytes on disk; a cut at 2047 keeps 1023 whole characters
    // (2046 bytes), read back as UTF-8.
    for (int i = 0; i < 1100; ++i) gbk1100 += gbkCuo;
    for (int i = 0; i < 1023; ++i) utf1023 += "错";
    const std::string b2045(2045, 'b');
    const std::string b2046(2046, 'b');
    const std::string b2047(2047, 'b');
    // The limit counts bytes in the file's code page before conversion. For example, 2045 + 2 =
    // 2047 fits whole, while 2046 + 2 = 2048 would split the last character, so that character is
    // dropped entirely.
    const struct {
        const char* what;
        std::string inFile;
        std::string read;
    } cases[] = {
        {"2047 bytes", b2047, b2047},
        {"2048 bytes", b2047 + "c", b2047},
        {"3000 bytes", std::string(3000, 'a'), std::string(2047, 'a')},
        {"2047 bytes in quotes", "\"" + b2047 + "\"", b2047},  // the quotes go before the cut
        // Longer than 2047 bytes once in UTF-8, but not in the file.
        {"2047 bytes ending in a two-byte character", b2045 + gbkCuo, b2045 + "错"},
        {"2048 bytes ending in a two-byte character", b2046 + gbkCuo, b2046},  // no half character
        {"1100 two-byte characters", gbk1100, utf1023},
    };
    // Each value sits alone in section S, so only the value's length and bytes vary between cases.
    for (const auto& c : cases) EXPECT_EQ(Parsed("[S]\nkey=" + c.inFile + "\n").Value("S", "key"), c.read) << c.what;
}

// The text, the syntax to accept, and the expected 32-bit result, or nullopt when the text must be
// rejected.
struct Integer {
    const char* text;
    IntegerSyntax syntax;
    std::optional<int32_t> value;
};

TEST(IniFile, ParsesIntegersDecimalOrHexWhereAsked)
{
    constexpr auto D = IntegerSyntax::Decimal;
    constexpr auto H = IntegerSyntax::DecimalOrHex;
    // Decimal takes a sign and leading zeros, but rejects values outside the signed 32-bit range,
    // empty text, trailing junk and a hex prefix. DecimalOrHex adds a 0x or 0X prefix with digits
    // in either case, caps hex at 0x7FFFFFFF and allows no sign.
    const Integer cases[] = {
        {"12", D, 12},
        {"-5", D, -5},
        {"+7", D, 7},
        {"007", D, 7},
        {"2147483647", D, INT32_MAX},
        {"-2147483648", D, INT32_MIN},
        {"2147483648", D, std::nullopt},
        {"99999999999999999999", D, std::nullopt},
        {"", D, std::nullopt},
        {"-", D, std::nullopt},
        {"abc", D, std::nullopt},
        {"12a", D, std::nullopt},
        {"1.0", D, std::nullopt},
        {"0x0C", D, std::nullopt},
        {"0x0C", H, 12},
        {"0X0c", H, 12},
        {"0x7FFFFFFF", H, INT32_MAX},
        {"0x80000000", H, std::nullopt},
        {"0x", H, std::nullopt},
        {"0xG", H, std::nullopt},
        {"-0x1", H, std::nullopt},
        {"12", H, 12},
    };
    for (const Integer& c : cases) EXPECT_EQ(ParseIniInteger(c.text, c.syntax), c.value) << c.text;

    // ReadInteger returns the default when the text fails the chosen syntax: hex counts only with
    // DecimalOrHex, and an empty value fails.
    const IniFile ini = Parsed("[S]\nfive=5\nzero=0\nminus=-1\nabc=abc\nhex=0x10\nempty=\n");
    EXPECT_EQ(ini.ReadInteger("S", "hex", 3), 3);
    EXPECT_EQ(ini.ReadInteger("S", "hex", 3, H), 16);
    EXPECT_EQ(ini.ReadInteger("S", "empty", 3), 3);
    // ReadBool treats any nonzero integer as true and zero as false; text that is not an integer,
    // or a missing key, gives the default.
    EXPECT_TRUE(ini.ReadBool("S", "five", false));
    EXPECT_TRUE(ini.ReadBool("S", "minus", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "abc", true));
    EXPECT_FALSE(ini.ReadBool("S", "abc", false));
    EXPECT_TRUE(ini.ReadBool("S", "missing", true));
}

TEST(IniFile, KeepsEveryLineByteForByteWhenNothingChanges)
{
    // An unedited round trip must reproduce mixed CRLF and LF endings, a last line with no end,
    // malformed headers and lines, bytes that fail to decode and a leading byte order mark.
    const std::string_view files[] = {
        "",
        "\n",
        "[A]\r\nk=v\r\n\r\n; note\r\n[B]\nmixed=ends\nlast=no end",
        "junk line\n[A\n]\n  [B]  \n=\n\xFF\xFE bytes that do not convert\n[\xFF]\nk=\xB4\n",
        "\xEF\xBB\xBF[A]\nk=v\n",
    };
    for (const std::string_view f : files) EXPECT_EQ(Text(Parsed(f)), f);
}

TEST(IniFile, AppendsNewKeysToTheirSectionAndNewSectionsToTheEnd)
{
    IniFile ini = Parsed(
        "; settings\r\n"
        "[System]\r\n"
        "A=1\r\n"
        "unknown line\r\n"
        "\r\n"
        "; about colours\r\n"
        "[Color]\r\n"
        "B=2");
    // A new key in an existing section goes after that section's last line, before the blank line
    // and comment that lead into the next header. An existing key is replaced in place.
    ASSERT_TRUE(ini.WriteString("system", "C", "3"));
    ASSERT_TRUE(ini.WriteString("SYSTEM", "a", "9"));  // keeps the file's spelling
    ASSERT_TRUE(ini.WriteInteger("Color", "D", -4));
    // WriteBool stores 1 for true. New sections are added at the end in the order written, and the
    // unterminated B=2 gains a CRLF first.
    ASSERT_TRUE(ini.WriteBool("Mode", "ch1", true));
    // An empty value is written as E= and still reads back as present.
    ASSERT_TRUE(ini.WriteString("Empty", "E", ""));
    EXPECT_EQ(Text(ini),
              "; settings\r\n"
              "[System]\r\n"
              "A=9\r\n"
              "unknown line\r\n"
              "C=3\r\n"
              "\r\n"
              "; about colours\r\n"
              "[Color]\r\n"
              "B=2\r\n"
              "D=-4\r\n"
              "[Mode]\r\n"
              "ch1=1\r\n"
              "[Empty]\r\n"
              "E=\r\n");
    EXPECT_EQ(ini.Value("Empty", "E"), "");

    IniFile fresh;  // a file from nothing: Windows line ends
    ASSERT_TRUE(fresh.WriteString("Total", "TestCount", "0"));
    // Writing the same key twice replaces the line rather than adding a second one.
    ASSERT_TRUE(fresh.WriteString("Total", "TestCount", "1"));
    EXPECT_EQ(Text(fresh), "[Total]\r\nTestCount=1\r\n");

    // A file with LF endings gets LF on every added line, and the new key for A goes just before
    // B's header.
    IniFile unix = Parsed("[A]\nk=v\n[B]\n");
    ASSERT_TRUE(unix.WriteString("B", "x", "y"));
    ASSERT_TRUE(unix.WriteString("A", "z", "w"));
    EXPECT_EQ(Text(unix), "[A]\nk=v\nz=w\n[B]\nx=y\n");
}

TEST(IniFile, WritesValuesSoTheyReadBackAsGiven)
{
    // Each value must survive a write followed by a fresh parse. Blanks, quotes of either kind, a
    // lone quote and a tab must not be trimmed or stripped on the way back.
    const std::string values[] = {"  padded  ", "\"quoted\"", "'single'", "\"", "a=b", "", "错误 中文", "x\"", "\t"};
    IniFile ini;
    for (const std::string& v : values) {
        ASSERT_TRUE(ini.WriteString("S", "k", v));
        EXPECT_EQ(Parsed(Text(ini)).Value("S", "k"), v) << Text(ini);
    }
    ASSERT_TRUE(ini.WriteString("S", "k", "错误"));
    // On disk each of these characters takes two bytes rather than its UTF-8 form.
    EXPECT_EQ(Text(ini), "[S]\r\nk=\xB4\xED\xCE\xF3\r\n") << "GBK on disk";
}

TEST(IniFile, RefusesWritesItCannotRepresentAndChangesNothing)
{
    IniEncoding encoding;
    // Maps TraditionalChinese to Big5, so writes there must be expressible in Big5; the lower-case
    // spelling in a later case reaches the same mapping.
    encoding.sections.push_back({"TraditionalChinese", CodePage::Big5, true});
    IniFile ini = Parsed("[TraditionalChinese]\nsError=\xBF\xF9\xBB\x7E\n", encoding);
    // Each refused write is compared with this snapshot, to show the text was not even partly
    // changed.
    const std::string before = Text(ini);
    struct Bad {
        const char* section;
        std::string_view key;
        std::string_view value;
    };
    // Refused keys are empty, hold '=' or a line break, start with a blank, '[' or ';'. Refused
    // values hold CR, LF, NUL or invalid UTF-8. Refused section names are empty or hold ']'.
    const Bad cases[] = {
        {"TraditionalChinese", "sError", "错误"},  // Big5 lacks the simplified characters
        {"traditionalchinese", "sNew", "错误"},
        {"S", "a=b", "v"},
        {"S", "", "v"},
        {"S", " k", "v"},
        {"S", "[k", "v"},
        {"S", ";k", "v"},
        {"S", "k\n", "v"},
        {"S", "k", "two\nlines"},
        {"S", "k", "cr\r"},
        {"S", "k", "nul\0"sv},
        {"S]", "k", "v"},
        {"", "k", "v"},
        {"S", "k", "\xFF not UTF-8"},
    };
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value, &error)) << c.key;
        // Every refusal must also explain itself through the error string.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Text(ini), before);
    }
    // The original Big5 value still decodes after all the refusals.
    EXPECT_EQ(ini.Value("TraditionalChinese", "sError"), "錯誤");
}

TEST(IniFile, DecodesSectionsInTheirOwnCodePage)
{
    IniEncoding encoding;
    encoding.sections.push_back({"TraditionalChinese", CodePage::Big5, true});
    const IniFile ini = Parsed(
        "[Chinese]\n"
        "sError=\xB4\xED\xCE\xF3\n"
        "[TraditionalChinese]\n"
        "sError=\xBF\xF9\xBB\x7E\n"
        "sMode=模式：\n"  // valid UTF-8 is taken as such
        "[English]\n"
        "sError=Error\n",
        encoding);
    EXPECT_EQ(ini.Value("Chinese", "sError"), "错误");
    EXPECT_EQ(ini.Value("TraditionalChinese", "sError"), "錯誤");
    EXPECT_EQ(ini.Value("TraditionalChinese", "sMode"), "模式：");
    EXPECT_EQ(ini.Value("English", "sError"), "Error");
    // Every line decoded in its section's code page, so none is reported.
    EXPECT_TRUE(ini.UndecodedLines().empty());

    IniFile bom = Parsed("\xEF\xBB\xBF[Chinese]\nsError=错误\n");
    EXPECT_EQ(bom.Value("chinese", "sError"), "错误");
    ASSERT_TRUE(bom.WriteString("模式", "k", "格式"));  // a file with a byte order mark stays UTF-8
    // The new header and key keep the file's LF endings and go to disk as UTF-8.
    EXPECT_EQ(Text(bom), "\xEF\xBB\xBF[Chinese]\nsError=错误\n[模式]\nk=格式\n");
}

TEST(IniFile, KeepsLinesThatDoNotConvertAndReadsThemAsAbsent)
{
    IniFile ini = Parsed(
        "[A]\n"
        "good=1\n"
        "bad=\xFF\xFF\n"
        "[\xFF\xFE]\n"
        "hidden=not in A\n"
        "[B]\n"
        "k=v\n");
    EXPECT_EQ(ini.UndecodedLines(), (std::vector<size_t>{3, 4}));
    // A value that failed to decode still counts as present, yet typed reads treat it as missing
    // and return their defaults.
    EXPECT_TRUE(ini.ValueExists("A", "bad"));
    EXPECT_EQ(ini.ReadString("A", "bad", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("A", "bad", 7), 7);
    EXPECT_FALSE(ini.ValueExists("A", "hidden")) << "a header that does not convert still ends A";
    EXPECT_EQ(ini.Value("B", "k"), "v");
    ASSERT_TRUE(ini.WriteString("A", "bad", "fixed"));
    EXPECT_EQ(Text(ini), "[A]\ngood=1\nbad=fixed\n[\xFF\xFE]\nhidden=not in A\n[B]\nk=v\n");
    EXPECT_EQ(ini.UndecodedLines(), (std::vector<size_t>{4}));
}

TEST(IniFile, ErasesSectionsAndKeys)
{
    // [A] and [a] name the same section, so EraseSection removes both headers with their keys, but
    // keeps the blank line after b=1.
    IniFile ini = Parsed("[A]\na=1\n[B]\nb=1\n\n[a]\nc=1\n[C]\n");
    ini.EraseSection("A");
    EXPECT_EQ(Text(ini), "[B]\nb=1\n\n[C]\n");
    EXPECT_FALSE(ini.DeleteKey("B", "missing"));
    // Deleting the only key keeps the header, so the section still exists but lists no keys.
    EXPECT_TRUE(ini.DeleteKey("b", "B"));
    EXPECT_EQ(Text(ini), "[B]\n\n[C]\n");
    EXPECT_TRUE(ini.SectionExists("B"));
    EXPECT_TRUE(ini.ReadSection("B").empty());
}

TEST(IniFile, LoadsAndSavesFiles)
{
    namespace fs = std::filesystem;
    const ScratchFolder scratch("ini");
    const fs::path dir = scratch.Path();
    const std::string path = (dir / "Tandrel.ini").string();

    IniFile ini;
    // A missing file reports Missing, and the object can still be written and saved as a new file.
    EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Missing);
    EXPECT_EQ(ini.ReadInteger("Total", "TestCount", 0), 0);
    ASSERT_TRUE(ini.WriteInteger("Total", "TestCount", 41));
    std::string error;
    ASSERT_TRUE(ini.Save(path, &error)) << error;

    IniFile again;
    ASSERT_EQ(again.Load(path), IniFile::LoadResult::Loaded);
    // Lookups after a reload ignore case as well.
    EXPECT_EQ(again.ReadInteger("total", "testcount", 0), 41);

    // Loading a directory fails as Unreadable, with an error naming the cause, and clears what was
    // loaded before.
    EXPECT_EQ(again.Load(dir.string(), &error), IniFile::LoadResult::Unreadable);
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
    EXPECT_FALSE(again.SectionExists("Total")) << "a failed load leaves nothing behind";
    // A FIFO is unreadable at once: nothing waits for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    EXPECT_EQ(again.Load((dir / "fifo.ini").string(), &error), IniFile::LoadResult::Unreadable);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // Save fails when the parent folder does not exist.
    EXPECT_FALSE(ini.Save((dir / "no" / "such").string(), &error));
}

}  // namespace
}  // namespace velmora
