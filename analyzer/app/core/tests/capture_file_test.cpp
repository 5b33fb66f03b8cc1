/*
 * Checks the capture file codec and the names used when a lane is dragged out as a file. A file is
 * a 5-byte header followed by the record: the fixture pins field offsets inside the record,
 * decoding checks the length and the level count, and encoding a decoded record gives the same
 * bytes back. DragSaveFileName builds "<folder>/<format> <custom> <key>_<n>.wir", asking the
 * exists callback for each n until one is free. DragSaveLane writes the encoded Raw record under
 * that name.
 */
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/capture_file_name.h"
#include "analyzer/decode/ir_format.h"
#include "record_fixtures.h"

namespace velmora {
namespace {

using test::Capture;
using test::ReadFixture;
using test::ScratchFolder;

// The record the fixture file must decode to: seven levels, a date, a time and the format name.
TWaveRecord FixtureCapture()
{
    TWaveRecord r = MakeCaptureRecord(std::vector<int32_t>{9000, 4500, 560, 560, 560, 1690, 560},
                                      {2003, 3, 3}, {5, 14, 7, 9});
    SetRecordName(r, "uPD6121G");
    return r;
}

TEST(CaptureFileTest, FixtureShowsTheLayout)
{
    const Bytes file = ReadFixture("capture.wir");
    // 4417 = 5 header bytes + 316 bytes of fields before the levels + 1024 levels of 4 bytes, so a
    // file holds the full level array even when LevelCount is only 7.
    ASSERT_EQ(file.size(), 4417u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0x57, 0x00, 0x04, 0x00, 0x00}));
    EXPECT_EQ(file[5 + 0], 1);                      // Kind
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[5 + 8])), "uPD6121G");
    // Offsets count from the record, which starts after the 5-byte header; multi-byte fields are
    // little-endian, so the year is rebuilt from its low and high byte.
    EXPECT_EQ(file[5 + 38] | file[5 + 39] << 8, 2003);
    EXPECT_EQ(file[5 + 45], 14);                    // hour
    EXPECT_EQ(file[5 + 312], 7);                    // LevelCount
    EXPECT_EQ(file[5 + 316] | file[5 + 317] << 8, 9000);

    const CaptureFileResult read = DecodeCaptureFile(file);
    ASSERT_EQ(read.Error, CaptureFileError::None);
    EXPECT_EQ(*read.Record, FixtureCapture());
    // Re-encoding the decoded record reproduces the fixture byte for byte, header and unused
    // levels included.
    EXPECT_EQ(EncodeCaptureFile(*read.Record), file);
}

TEST(CaptureFileTest, RefusedFilesYieldNoRecord)
{
    const Bytes good = EncodeCaptureFile(FixtureCapture());
    // Overwrites the four LevelCount bytes at record offset 312, lowest byte first; -1 becomes
    // four 0xFF bytes.
    auto withCount = [&](int32_t n) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b[5 + 312 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
        return b;
    };
    // Valid counts run from 0 to 1024 inclusive, and a file even one byte short of the full length
    // is TooShort.
    struct Case {
        const char* what;
        Bytes bytes;
        CaptureFileError error;
    } cases[] = {
        {"empty", {}, CaptureFileError::TooShort},
        {"one byte short", Bytes(good.begin(), good.end() - 1), CaptureFileError::TooShort},
        {"count -1", withCount(-1), CaptureFileError::BadLevelCount},
        {"count 1025", withCount(1025), CaptureFileError::BadLevelCount},
        {"count 1024", withCount(1024), CaptureFileError::None},
        {"count 0", withCount(0), CaptureFileError::None},
    };
    for (const auto& c : cases) {
        const CaptureFileResult r = DecodeCaptureFile(c.bytes);
        EXPECT_EQ(r.Error, c.error) << c.what;
        // A refused file yields no record, and only a refused file has non-empty error text.
        EXPECT_EQ(r.Record.has_value(), c.error == CaptureFileError::None) << c.what;
        EXPECT_EQ(CaptureFileErrorText(r.Error).empty(), c.error == CaptureFileError::None) << c.what;
    }
}

TEST(CaptureFileTest, HeaderIsSkippedAndTailIgnored)
{
    Bytes b = EncodeCaptureFile(FixtureCapture());
    // Changing header bytes 0 and 3 still decodes, so the header's content is not checked; the 100
    // bytes appended after the record are ignored too.
    b[0] = 'X';
    b[3] = 0x7F;
    b.insert(b.end(), 100, 0xEE);
    const CaptureFileResult r = DecodeCaptureFile(b);
    ASSERT_TRUE(r.Record);
    EXPECT_EQ(*r.Record, FixtureCapture());
}

TEST(CaptureFileTest, Bit31IsClearedOnTheValidLevelsOnly)
{
    TWaveRecord r = Capture({9000, 4500, 560});
    r.Durations[0] = static_cast<int32_t>(0x80002328u);  // 9000 with bit 31
    r.Durations[2] = -1;
    r.Durations[3] = -1;  // beyond LevelCount: kept as it is
    // Bit 31 is cleared only within the first LevelCount levels: 9000 with bit 31 comes back as
    // 9000 and -1 as 0x7FFFFFFF, while level 3, past the count of 3, keeps its -1.
    const CaptureFileResult read = DecodeCaptureFile(EncodeCaptureFile(r));
    ASSERT_TRUE(read.Record);
    EXPECT_EQ(read.Record->Durations[0], 9000);
    EXPECT_EQ(read.Record->Durations[1], 4500);
    EXPECT_EQ(read.Record->Durations[2], 0x7FFFFFFF);
    EXPECT_EQ(read.Record->Durations[3], -1);
}

TEST(CaptureFileTest, WriteAndReadBack)
{
    ScratchFolder dir;
    const std::string path = dir.File("lane.wir");
    ASSERT_TRUE(WriteCaptureFile(path, FixtureCapture()));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The written file has the same 4417-byte size as the fixture.
    EXPECT_EQ(st.st_size, 4417);
    const CaptureFileResult r = ReadCaptureFile(path);
    ASSERT_TRUE(r.Record);
    EXPECT_EQ(*r.Record, FixtureCapture());

    // A missing file reports Unreadable rather than TooShort.
    EXPECT_EQ(ReadCaptureFile(dir.File("missing.wir")).Error, CaptureFileError::Unreadable);
    std::string error;
    // Writing into a folder that does not exist fails and fills the optional error text.
    EXPECT_FALSE(WriteCaptureFile(dir.File("no-such-folder/x.wir"), FixtureCapture(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(CaptureFileNameTest, NamesFromFormatAndCodes)
{
    // No path exists, so every name gets number 0.
    auto none = [](const std::string&) { return false; };
    struct Case {
        const char* folder;
        const char* format;
        int32_t custom;
        int32_t key;
        const char* name;
    } cases[] = {
        {"/data", "uPD6121G", 0x00FF, 0x1A, "/data/uPD6121G 000000FF 1A_0.wir"},
        {"/data/", "uPD6121G", 0x00FF, 0x1A, "/data/uPD6121G 000000FF 1A_0.wir"},
        {"/data", "", 0, 0, "/data/ 00000000 00_0.wir"},  // no match: the name begins with a blank
        {"/data", "TC9012", -1, 5, "/data/TC9012 FFFFFFFF 05_0.wir"},
        {"/data", "X", 1, 0x1234, "/data/X 00000001 1234_0.wir"},
        {"/data", "X", 1, -2, "/data/X 00000001 FFFFFFFE_0.wir"},
        // The built-in names with "/" stay in the chosen folder.
        {"/data", "MN6014A/W-C6D6", 0x21, 0x0C, "/data/MN6014A_W-C6D6 00000021 0C_0.wir"},
        {"/data", "M3004/6C LAB1", 3, 4, "/data/M3004_6C LAB1 00000003 04_0.wir"},
    };
    // Each name is the folder, one "/" (a trailing slash on the folder is not doubled), the format
    // made safe, the custom code as eight upper-case hex digits, the key as at least two hex
    // digits (5 gives 05, 0x1234 gives 1234, -2 gives FFFFFFFE), then "_0.wir".
    for (const auto& c : cases)
        EXPECT_EQ(DragSaveFileName(c.folder, c.format, c.custom, c.key, none), c.name) << c.format;

    // Both the NUL byte and the slash become underscores, so the part stays a single file name.
    EXPECT_EQ(SafeFileNamePart(std::string("a\0b/c", 5)), "a_b_c");
}

TEST(CaptureFileNameTest, EveryBuiltInNameIsOneFileName)
{
    // Every built-in format name from index 1 on must map to a name with no slash.
    for (size_t i = 1; i < IrFormats.size(); ++i) {
        const std::string part = SafeFileNamePart(IrFormats[i].Name);
        EXPECT_EQ(part.find('/'), std::string::npos) << IrFormats[i].Name;
    }
}

TEST(CaptureFileNameTest, FirstFreeNumber)
{
    std::set<std::string> taken = {"/d/uPD6121G 000000FF 1A_0.wir", "/d/uPD6121G 000000FF 1A_1.wir",
                                   "/d/uPD6121G 000000FF 1A_3.wir"};
    auto exists = [&](const std::string& p) { return taken.count(p) > 0; };
    // Numbers 0, 1 and 3 are taken, so the first free one, 2, is chosen rather than one past the
    // highest.
    EXPECT_EQ(DragSaveFileName("/d", "uPD6121G", 0xFF, 0x1A, exists), "/d/uPD6121G 000000FF 1A_2.wir");
    // When every candidate exists, no name is returned.
    EXPECT_EQ(DragSaveFileName("/d", "uPD6121G", 0xFF, 0x1A, [](const std::string&) { return true; }),
              std::nullopt);
}

TEST(CaptureFileNameTest, DroppingALaneTwice)
{
    ScratchFolder dir;
    TChannel lane;
    // The blanks around the format name are trimmed before it goes into the file name.
    lane.FormatName = " uPD6121G ";
    lane.CustomCode = 0x00FF;
    lane.KeyCode = 0x1A;
    lane.Raw = FixtureCapture();
    std::string first, second;
    ASSERT_TRUE(DragSaveLane(dir.Path(), lane, PathExists, &first));
    // The second drop of the same lane finds _0 taken and writes _1 instead of replacing the first
    // file.
    ASSERT_TRUE(DragSaveLane(dir.Path(), lane, PathExists, &second));
    EXPECT_EQ(first, dir.Path() + "/uPD6121G 000000FF 1A_0.wir");
    EXPECT_EQ(second, dir.Path() + "/uPD6121G 000000FF 1A_1.wir");
    // The file holds exactly the encoded Raw record of the lane.
    EXPECT_EQ(ReadWholeFile(second).bytes, EncodeCaptureFile(lane.Raw));

    lane.FormatName = "MN6014A/W-C6D6";
    std::string slashed;
    // The slash in the format name becomes an underscore, so the file lands in the chosen folder
    // itself, not in a sub-folder.
    ASSERT_TRUE(DragSaveLane(dir.Path(), lane, PathExists, &slashed));
    EXPECT_EQ(slashed, dir.Path() + "/MN6014A_W-C6D6 000000FF 1A_0.wir");
    EXPECT_TRUE(PathExists(slashed));
}

}  // namespace
}  // namespace velmora
