/*
 * Checks reading and writing of the INI settings. A save from an empty IniFile writes fixed
 * sections and keys in a fixed order with CRLF line ends. A load reads each key into
 * SettingsValues, falling back to the default when a key is missing or holds no number. Some
 * values set fellBack and reset many fields to defaults. The file tests check that a save keeps
 * lines and sections it does not know, updates known keys in place and appends missing ones, and
 * leaves the old file whole when it fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "analyzer/app/core/settings.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ScratchFolder;
namespace fs = std::filesystem;

// Builds an IniFile from text, so hand-written files can be loaded without touching disk.
IniFile Parsed(std::string_view text)
{
    IniFile ini;
    ini.Parse(text);
    return ini;
}

std::string Text(const IniFile& ini)
{
    // Serializes to text so whole files can be compared as strings.
    const Bytes b = ini.Serialize();
    return std::string(b.begin(), b.end());
}

TEST(SettingsSave, FileFromNothingHasTheSectionsAndKeysInFirstWrittenOrder)
{
    IniFile ini;
    ASSERT_TRUE(SaveSettings(ini, SettingsValues{}));
    // Key names appear exactly as the program writes them. Edit6 is stored under SepTime, and
    // edits are text, so 1.0 keeps its decimal.
    EXPECT_EQ(Text(ini),
              "[System]\r\ncmbLahguage=0\r\nCheckBox1=1\r\nCheckBox2=1\r\nCheckBox5=1\r\nMyCheckBox1=1\r\n"
              "CheckBox6=1\r\nEdit4=1.0\r\nEdit2=1.0\r\nEdit7=200\r\nEdit8=200\r\nUserDefDecode=0\r\n"
              "StdDecode=0\r\nAirDecode=0\r\nBoardMode=2\r\nPort=0\r\nSepTime=32\r\nInvert=0\r\n"
              "[Color]\r\nBGColor=15\r\nGridColor=1\r\nWaveColor=9\r\nFontColor=0\r\nRulerColor=1\r\n"
              "ABColor=1\r\nKeywordColor=0\r\nHintColor=11\r\n"
              "[Mode]\r\nch1=1\r\nch2=1\r\nch3=1\r\nch4=1\r\n"
              "[Average]\r\nch1=0\r\nch2=0\r\nch3=0\r\nch4=0\r\n");
}

TEST(SettingsLoad, MissingFileGivesTheDefaultsAndASecondStartReproducesTheSave)
{
    // No keys at all is not a fallback; it simply gives the defaults.
    const SettingsLoad none = LoadSettings(IniFile{});
    EXPECT_FALSE(none.fellBack);
    EXPECT_EQ(none.values, SettingsValues{});

    SettingsValues changed;
    changed.cmbLanguage = 2;
    changed.CheckBox1 = false;
    changed.CheckBox5 = false;
    changed.MyCheckBox1 = false;
    changed.Edit4 = " 2.5 ";  // edits are saved as they stand
    changed.Edit8 = "";
    changed.cmbUserDefDecode = -1;  // nothing selected
    changed.BoardMode = 3;
    changed.cmbPort = 7;
    changed.cmbBGColor = 0;
    changed.cmbHintColor = 15;
    changed.Edit6 = "5000";
    changed.SourceMode = {0, 5, 2, 4};
    changed.ShowAverage = {true, false, false, true};
    changed.Invert = true;
    IniFile ini;
    ASSERT_TRUE(SaveSettings(ini, changed));
    // Goes through the serialized text and a new parse, not only the in-memory IniFile.
    const SettingsLoad back = LoadSettings(Parsed(Text(ini)));
    EXPECT_FALSE(back.fellBack);
    EXPECT_EQ(back.values, changed);
}

struct HandWritten {
    const char* name;
    const char* file;
    bool fellBack;
    // Starts from the defaults and applies only the fields the file should change.
    std::function<void(SettingsValues&)> expect;  // changes from the defaults
};

TEST(SettingsLoad, HandWrittenValues)
{
    const HandWritten cases[] = {
        {"non-zero integer is true", "[System]\nCheckBox1=5\n", false, [](SettingsValues&) {}},
        {"no number reads as the default", "[System]\ncheckbox1=abc\nCheckBox5=x\nPort=one\n", false,
         [](SettingsValues&) {}},
        {"zero is false", "[System]\nCheckBox5=0\nInvert=1\n", false,
         [](SettingsValues& v) {
             // CheckBox5=0 reads as false and Invert=1 as true.
             v.CheckBox5 = false;
             v.Invert = true;
         }},
        {"separation time as written", "[System]\nSepTime=5000\n", false,
         [](SettingsValues& v) { v.Edit6 = "5000"; }},
        {"colour index outside its combo is kept for the window", "[Color]\nBGColor=99\n", false,
         [](SettingsValues& v) { v.cmbBGColor = 99; }},
        {"board mode above 3 checks no radio box but loads", "[System]\nBoardMode=7\n", false,
         [](SettingsValues& v) { v.BoardMode = 7; }},
        {"lane modes are stored unchecked", "[Mode]\nch3=9\n[Average]\nCH3=1\n", false,
         [](SettingsValues& v) {
             // The key CH3 matches ch3 regardless of case, and 9 is kept even though it is no
             // valid mode.
             v.SourceMode[2] = 9;
             v.ShowAverage[2] = true;
         }},
        {"hint colour 16 applies every fallback",
         "[System]\ncmbLahguage=2\nCheckBox1=0\nCheckBox5=0\nMyCheckBox1=0\nEdit4=3\nBoardMode=2\nSepTime=9\n"
         "[Color]\nBGColor=3\nHintColor=16\n[Mode]\nch1=0\n",
         true,
         [](SettingsValues& v) {
             v.cmbLanguage = 2;  // rows without a fallback keep what was read
             v.CheckBox5 = false;
             v.MyCheckBox1 = false;
             v.BoardMode = 0;  // the fallback mode, not the default 2
         }},
        {"negative hint colour", "[Color]\nHintColor=-1\n", true, [](SettingsValues& v) { v.BoardMode = 0; }},
        {"negative board mode applies every fallback", "[System]\nBoardMode=-1\nCheckBox2=0\n[Color]\nHintColor=3\n",
         true, [](SettingsValues& v) { v.BoardMode = 0; }},
    };
    for (const HandWritten& c : cases) {
        SettingsValues want;
        // A default-built SettingsValues becomes the expected result once the case's changes are
        // applied.
        c.expect(want);
        const SettingsLoad load = LoadSettings(Parsed(c.file));
        EXPECT_EQ(load.fellBack, c.fellBack) << c.name;
        EXPECT_EQ(load.values, want) << c.name;
    }
}

class SettingsFile : public ::testing::Test {
protected:
    std::string Contents() const
    {
        const FileContents b = ReadWholeFile(path);
        return std::string(b.bytes.begin(), b.bytes.end());
    }
    // The members start in declaration order: dir needs scratch, and path needs dir.
    ScratchFolder scratch{"settings"};
    const fs::path dir{scratch.Path()};
    const std::string path{(dir / "ir.ini").string()};
};

TEST_F(SettingsFile, SaveKeepsOtherLinesAndUpdatesInPlace)
{
    const std::string before = "; hand notes\r\n[System]\r\nPort=3\r\nMine=keep\r\n[Other]\r\nx=1\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(before.begin(), before.end())));
    SettingsValues v = LoadSettingsFile(path).values;
    EXPECT_EQ(v.cmbPort, 3);
    v.cmbPort = 1;
    std::string error;
    ASSERT_TRUE(SaveSettingsFile(path, v, &error)) << error;
    const std::string after = Contents();
    // Port is rewritten on its own line, Mine is kept, and System keys that were missing are
    // appended at the end of the System section.
    EXPECT_EQ(after.rfind("; hand notes\r\n[System]\r\nPort=1\r\nMine=keep\r\ncmbLahguage=0\r\n", 0), 0u) << after;
    // Sections that were missing are appended after the unknown [Other] section.
    EXPECT_NE(after.find("[Other]\r\nx=1\r\n[Color]\r\n"), std::string::npos) << after;
    EXPECT_EQ(LoadSettingsFile(path).values, v);
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFile)
{
    ASSERT_TRUE(SaveSettingsFile(path, SettingsValues{}));
    const std::string before = Contents();
    SettingsValues v;
    v.Edit4 = "\xF0\x9F\x98\x80";  // no such character in GBK
    std::string error;
    EXPECT_FALSE(SaveSettingsFile(path, v, &error));
    EXPECT_FALSE(error.empty());
    // A line break inside a value is refused as well.
    v.Edit4 = "two\nlines";
    EXPECT_FALSE(SaveSettingsFile(path, v, &error));
    // Neither failed save touched the file.
    EXPECT_EQ(Contents(), before);
    EXPECT_FALSE(SaveSettingsFile(dir.string(), SettingsValues{}, &error)) << "a folder is not replaced";
    EXPECT_TRUE(fs::is_directory(dir));
    const SettingsLoad unreadable = LoadSettingsFile(dir.string());
    EXPECT_EQ(unreadable.values, SettingsValues{}) << "unreadable loads as defaults";
    EXPECT_EQ(unreadable.file, IniFile::LoadResult::Unreadable);
    // The error text comes from the system's message for the failed read.
    EXPECT_EQ(unreadable.fileError, "Is a directory");
    EXPECT_EQ(LoadSettingsFile((dir / "none.ini").string()).file, IniFile::LoadResult::Missing);
}

}  // namespace
}  // namespace velmora
