/*
 * Loading the window's texts from the language file is checked here: LoadLanguage reads one
 * section into a UiTexts, and a key missing from the section keeps either the previous language's
 * text or the built-in one, depending on its group. The banner follows the exact section name
 * asked for, each section is decoded in its own code page, and the shipped language file must hold
 * every key in every section.
 */
#include <gtest/gtest.h>

#include <string>

#include "analyzer/app/core/language.h"

namespace velmora {
namespace {

// Parses raw bytes with the real language file's encoding rules, so test sections can be given as
// code-page bytes.
IniFile LanguageFile(std::string_view bytes)
{
    IniFile file(LanguageFileEncoding());
    file.Parse(bytes);
    return file;
}

// A complete section with "<key> in <tag>" for every text.
std::string Section(std::string_view name, std::string_view tag)
{
    // Every key gets "<key> in <tag>", so a test can tell which section a text came from.
    std::string s = "[" + std::string(name) + "]\r\nFontName=Font " + std::string(tag) + "\r\nFontSize=12\r\n";
    for (const UiTextEntry& e : kUiTextTable) s += std::string(e.key) + "=" + std::string(e.key) + " in " + std::string(tag) + "\r\n";
    return s + "HelpFile=help-" + std::string(tag) + ".htm\r\n";
}

TEST(LanguageLoad, WithoutAFileEveryTextKeepsItsBuiltInValue)
{
    for (const LanguageItem& item : kLanguages) {
        UiTexts t;
        // An empty file changes nothing: every text stays built-in, the font keeps its built-in
        // name and size 9, and there is no help file.
        LoadLanguage(IniFile{}, item.section, t);
        UiTexts builtIn;
        EXPECT_EQ(t.texts, builtIn.texts) << item.section;
        EXPECT_EQ(t.FontName, "隶书");
        EXPECT_EQ(t.FontSize, 9);
        EXPECT_EQ(t.HelpFile, "");
    }
    UiTexts t;
    LoadLanguage(IniFile{}, "English", t);
    EXPECT_EQ(t.BannerText(), "Velmora, Version: 5.0") << "the banner follows the section, not the file";
    // A file that cannot be read acts like an empty one, yet the banner still follows the section.
    LoadLanguage(ReadLanguageFile("/nonexistent/language.ini"), "Chinese", t);
    EXPECT_EQ(t.sBanner, Banner::Chinese);
}

TEST(LanguageLoad, EachGroupHasItsOwnFallback)
{
    const IniFile file = LanguageFile(
        Section("English", "en") +
        EncodeText("[Chinese]\r\nFontName=宋体\r\nJPG1=存为JPEG\r\nsError=错误!\r\n", CodePage::Gbk).text);
    UiTexts t;
    LoadLanguage(file, "English", t);
    EXPECT_EQ(t[UiText::CheckBox1], "CheckBox1 in en");
    EXPECT_EQ(t[UiText::sError], "sError in en");
    EXPECT_EQ(t.FontName, "Font en");
    EXPECT_EQ(t.FontSize, 12);
    EXPECT_EQ(t.HelpFile, "help-en.htm");
    EXPECT_EQ(t.sBanner, Banner::English);

    // The second load starts from the English texts left in t, which is what the previous-language
    // fallback keeps.
    LoadLanguage(file, "Chinese", t);
    EXPECT_EQ(t[UiText::JPG1], "存为JPEG");
    EXPECT_EQ(t[UiText::sError], "错误!");
    EXPECT_EQ(t.FontName, "宋体");
    // Absent keys: captions, messages, tool-bar hints and the help file keep the
    // previous language's text; caption-bar hints and radio captions, the built-in one.
    EXPECT_EQ(t[UiText::CheckBox1], "CheckBox1 in en");
    EXPECT_EQ(t[UiText::sMode5], "sMode5 in en");
    EXPECT_EQ(t[UiText::ToolButton11Hint], "ToolButton11Hint in en");
    EXPECT_EQ(t.HelpFile, "help-en.htm");
    EXPECT_EQ(t[UiText::resBtnMaxHint], "居中");
    EXPECT_EQ(t[UiText::resBtnCloseHint], "关闭");
    EXPECT_EQ(t[UiText::sMyRadioBox1], "38K远距离方式");
    EXPECT_EQ(t[UiText::sMyRadioBox4], "载波测试");
    EXPECT_EQ(t.FontSize, 9) << "an absent size returns to 9";
    EXPECT_EQ(t.sBanner, Banner::Chinese);
}

struct Size {
    const char* line;
    int32_t size;
};

TEST(LanguageLoad, FontSizeIsDecimalOrHexOtherwiseNine)
{
    // Decimal and 0x/0X hex are read, blanks around "=" and quotes are stripped, the key matches
    // without case and a negative size is kept; anything else, or no key at all, gives 9 rather
    // than the 20 set before.
    const Size cases[] = {
        {"FontSize=12", 12},   {"FontSize=0x0C", 12}, {"FontSize=0X0c", 12}, {"FontSize = \"14\"", 14},
        {"FontSize=abc", 9},   {"FontSize=", 9},      {"FontSize=12pt", 9},  {"FontSize=0x", 9},
        {"fontsize=11", 11},   {"FontSize=-3", -3},   {"", 9},
    };
    for (const Size& c : cases) {
        UiTexts t;
        t.FontSize = 20;
        LoadLanguage(LanguageFile("[English]\n" + std::string(c.line) + "\n"), "English", t);
        EXPECT_EQ(t.FontSize, c.size) << c.line;
    }
}

TEST(LanguageLoad, PresentEmptyValuesEmptyTheirTexts)
{
    UiTexts t;
    // Keys match without case; a present empty value, quoted or not, empties the text instead of
    // keeping the old one.
    LoadLanguage(LanguageFile("[English]\nfontname=\nSERROR=\nN11=\nresBtnMaxHint=\"\"\nHelpFile=\n"), "English",
                 t);
    EXPECT_EQ(t.FontName, "") << "the window then leaves the font names as they are";
    EXPECT_EQ(t[UiText::sError], "");
    EXPECT_EQ(t[UiText::N11], "");
    EXPECT_EQ(t[UiText::resBtnMaxHint], "");
    EXPECT_EQ(t.HelpFile, "");
}

TEST(LanguageLoad, BannerNeedsTheExactSectionName)
{
    const IniFile file = LanguageFile("[english]\nsError=Error\n");
    UiTexts t;
    t.sBanner = Banner::TraditionalChinese;
    LoadLanguage(file, "ENGLISH", t);
    EXPECT_EQ(t[UiText::sError], "Error") << "sections are matched without case";
    EXPECT_EQ(t.sBanner, Banner::TraditionalChinese) << "the banner is chosen with case";
    // An unknown section changes neither the texts nor the banner.
    LoadLanguage(file, "Klingon", t);
    EXPECT_EQ(t.sBanner, Banner::TraditionalChinese);
    EXPECT_EQ(t[UiText::sError], "Error");
}

TEST(LanguageLoad, ReadsEachSectionInItsCodePage)
{
    // Each section's bytes are decoded in that language's code page.
    const IniFile file = LanguageFile(
        "[Chinese]\nsError=\xB4\xED\xCE\xF3\n"
        "[TraditionalChinese]\nsError=\xBF\xF9\xBB\x7E\nsMode=模式：\nsFormat=\xFF\xFF\n");
    UiTexts t;
    LoadLanguage(file, "TraditionalChinese", t);
    EXPECT_EQ(t[UiText::sError], "錯誤");
    EXPECT_EQ(t[UiText::sMode], "模式：");
    EXPECT_EQ(t[UiText::sFormat], "格式：") << "a line that does not convert is absent";
    EXPECT_EQ(t.sBanner, Banner::TraditionalChinese);
    LoadLanguage(file, "Chinese", t);
    EXPECT_EQ(t[UiText::sError], "错误");
}

TEST(LanguageLoad, SelectionOutsideTheListReadsNothing)
{
    // A selection outside 0 to 2 yields no section, so nothing is read.
    EXPECT_EQ(LanguageSection(0), "Chinese");
    EXPECT_EQ(LanguageSection(1), "TraditionalChinese");
    EXPECT_EQ(LanguageSection(2), "English");
    EXPECT_FALSE(LanguageSection(-1));
    EXPECT_FALSE(LanguageSection(3));
    // Index 0 is FontName and 1 FontSize, texts follow from 2 to 135, HelpFile is 136 and further
    // messages start at 137; an index past the end gives an empty key.
    EXPECT_EQ(LanguageKey(0), "FontName");
    EXPECT_EQ(LanguageKey(1), "FontSize");
    EXPECT_EQ(LanguageKey(2), "JPG1");
    EXPECT_EQ(LanguageKey(135), "ToolButton10Hint");
    EXPECT_EQ(LanguageKey(136), "HelpFile");
    EXPECT_EQ(LanguageKey(137), "sCanNotReceiveCaptures");
    EXPECT_EQ(LanguageKey(kLanguageKeyCount - 1), "sBusCannotListen");
    EXPECT_EQ(LanguageKey(kLanguageKeyCount), "");
}

TEST(LanguageFileShipped, HasEverySectionAndKeyInItsCodePage)
{
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/resources/language.ini";
    IniFile file(LanguageFileEncoding());
    ASSERT_EQ(file.Load(path), IniFile::LoadResult::Loaded) << path;
    // Every line of the shipped file must decode in its section's code page.
    EXPECT_TRUE(file.UndecodedLines().empty());
    for (const LanguageItem& item : kLanguages) {
        for (size_t i = 0; i < kLanguageKeyCount; ++i) {
            EXPECT_TRUE(file.ValueExists(item.section, LanguageKey(i))) << item.section << "/" << LanguageKey(i);
        }
        UiTexts t;
        LoadLanguage(file, item.section, t);
        EXPECT_GT(t.FontSize, 0);
        EXPECT_FALSE(t.HelpFile.empty());
        for (const UiTextEntry& e : kUiTextTable) {
            // Separators stay separators in every language.
            if (e.builtIn == "-") {
                EXPECT_EQ(t[*FindUiText(e.key)], "-") << item.section << "/" << e.key;
            }
        }
    }
    UiTexts zh;
    LoadLanguage(file, "Chinese", zh);
    for (const UiTextEntry& e : kUiTextTable) {
        // The Chinese section repeats the built-in texts, all but Label1.
        if (e.key != "Label1") {
            EXPECT_EQ(zh[*FindUiText(e.key)], e.builtIn) << e.key;
        }
    }
    UiTexts en;
    LoadLanguage(file, "English", en);
    EXPECT_EQ(en[UiText::sError], "Error");
    // The Traditional Chinese section is Big5 on disk, not UTF-8.
    const FileContents raw = ReadWholeFile(path);
    ASSERT_TRUE(raw.Read()) << raw.reason;
    const std::string bytes(raw.bytes.begin(), raw.bytes.end());
    EXPECT_NE(bytes.find("sError=\xBF\xF9\xBB\x7E"), std::string::npos);
    EXPECT_NE(bytes.find("sError=\xB4\xED\xCE\xF3"), std::string::npos);
}

}  // namespace
}  // namespace velmora
