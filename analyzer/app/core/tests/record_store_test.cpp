/*
 * Checks the history, library and user-definition stores of wave records. A store file is
 * 4412-byte records placed end to end, with no header or count. The tests check that a fixture
 * decodes and that records built in code encode to the same bytes. They also cover the history's
 * 500-record cap, which does not trim a longer loaded file, and that trailing partial records are
 * dropped. Further cases check that a damaged record is listed but not handed out as a capture,
 * that each store loads or fails on its own, and how library delete and rename shift and rewrite
 * bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/library_store.h"
#include "analyzer/app/core/userdef_store.h"
#include "record_fixtures.h"

namespace velmora {
namespace {

using test::Capture;
using test::ReadFixture;
using test::ScratchFolder;

TEST(HistoryStoreTest, FixtureOfThreeRecords)
{
    const Bytes file = ReadFixture("history");
    // Three whole records and nothing else.
    ASSERT_EQ(file.size(), 3u * 4412u);
    // Record i starts at 4412 * i; no header, no count.
    EXPECT_EQ(file[4412 * 1 + 47], 1);    // second of record 1
    EXPECT_EQ(file[4412 * 1 + 46], 50);   // hundredths of record 1
    EXPECT_EQ(file[4412 * 2 + 312], 4);   // LevelCount of record 2

    THistoryStore history;
    history.Assign(file);
    ASSERT_EQ(history.Count(), 3);
    EXPECT_EQ(history.Record(1)->LevelCount, 3);
    EXPECT_EQ(history.Record(1)->Durations[1], 2250);
    EXPECT_EQ(RecordName(*history.Record(2)), "Unknow");
    EXPECT_EQ(history.HistoryLine(1), "001: 12-15 09:00:01:50");
    EXPECT_EQ(history.HistoryLine(2), "002: 12-15 09:00:02:99");
    // Loading and then serializing gives back the file unchanged.
    EXPECT_EQ(history.Contents(), file);

    // The same records written by the program are the same bytes.
    THistoryStore built;
    TWaveRecord a = Capture({9000, 4500}, 0);
    TWaveRecord b = Capture({9000, 2250, 560}, 1);
    // Capture sets only the second, so the hundredths are set afterwards to match the fixture.
    b.CaptureTime.Hundredths = 50;
    TWaveRecord c = Capture({560, 560, 560, 1690}, 2);
    c.CaptureTime.Hundredths = 99;
    // The adding order becomes the record order in the file.
    for (const auto& r : {a, b, c})
        built.AddToHistory(r);
    EXPECT_EQ(built.Contents(), file);
}

TEST(HistoryStoreTest, HistoryLineFormat)
{
    THistoryStore history;
    TWaveRecord r = Capture({1, 2});
    r.CaptureDate = {2003, 3, 3};
    r.CaptureTime = {5, 14, 7, 9};
    for (int i = 0; i < 8; ++i)
        history.AddToHistory(r);
    EXPECT_EQ(history.HistoryLine(7), "007: 03-03 14:05:09:07");
    // An index equal to Count, or a negative one, gives an empty line instead of failing.
    EXPECT_EQ(history.HistoryLine(8), "");
    EXPECT_EQ(history.HistoryLine(-1), "");
}

TEST(HistoryStoreTest, The501stCaptureDropsTheOldest)
{
    THistoryStore history;
    for (int i = 0; i < 501; ++i) {
        TWaveRecord r = Capture({i});
        // The minute follows i, so each line shows which capture it came from.
        r.CaptureTime.Minute = static_cast<uint8_t>(i % 60);
        history.AddToHistory(r);
    }
    ASSERT_EQ(history.Count(), 500);
    EXPECT_EQ(history.Record(0)->Durations[0], 1);     // what was the second
    EXPECT_EQ(history.Record(499)->Durations[0], 500);  // the newest is line 499
    // Record 0 is now capture 1, whose minute is 1, shown as 09:01.
    EXPECT_EQ(history.HistoryLine(0), "000: 12-15 09:01:00:00");
}

TEST(HistoryStoreTest, AHistoryLoadedAbove500KeepsItsCount)
{
    Bytes file;
    for (int i = 0; i < 502; ++i) {
        const auto b = EncodeWaveRecord(Capture({i}));
        file.insert(file.end(), b.begin(), b.end());
    }
    THistoryStore history;
    history.Assign(file);
    // With 502 loaded, one add drops only the oldest: the count stays 502 and is not cut down to
    // 500.
    history.AddToHistory(Capture({9999}));
    ASSERT_EQ(history.Count(), 502);
    EXPECT_EQ(history.Record(0)->Durations[0], 1);
    EXPECT_EQ(history.Record(500)->Durations[0], 501);
    EXPECT_EQ(history.Record(501)->Durations[0], 9999);
}

TEST(RecordStoreTest, OnlyWholeRecordsAreKept)
{
    const Bytes file = ReadFixture("history");
    for (size_t extra : {1u, 4411u}) {
        Bytes longer = file;
        // Both 1 and 4411 extra bytes are short of a full 4412-byte record, so both are ignored.
        longer.insert(longer.end(), extra, 0x5A);
        THistoryStore history;
        history.Assign(longer);
        EXPECT_EQ(history.Count(), 3) << extra;
        EXPECT_EQ(history.Contents(), file) << extra;  // the partial record is not written back
    }
    TLibraryStore lib;
    // 4411 bytes is one short of a record, so the library holds nothing.
    lib.Assign(Bytes(4411, 1));
    EXPECT_EQ(lib.Count(), 0);
}

TEST(RecordStoreTest, DamagedRecordNeverReachesTheLanes)
{
    TWaveRecord bad = Capture({1, 2});
    // 1025 levels is one more than the 1024 durations a capture keeps.
    bad.LevelCount = 1025;
    THistoryStore history;
    history.AddToHistory(bad);
    history.AddToHistory(Capture({1, 2}));
    EXPECT_TRUE(history.Record(0).has_value());   // listed and kept
    EXPECT_FALSE(history.Capture(0).has_value());  // but not handed to the lanes
    EXPECT_TRUE(history.Capture(1).has_value());
    // Out-of-range indexes give no capture, just as the damaged record does.
    EXPECT_FALSE(history.Capture(2).has_value());
    EXPECT_FALSE(history.Capture(-1).has_value());
}

TEST(RecordStoreTest, EachStoreLoadsOnItsOwn)
{
    ScratchFolder dir;
    // history missing, lib unreadable (a folder stands in its place), userdef present.
    ASSERT_EQ(::mkdir(dir.File("lib").c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileAtomically(dir.File("userdef"), ReadFixture("userdef")));

    THistoryStore history;
    TLibraryStore lib;
    TUserDefStore userdefs;
    EXPECT_EQ(history.Load(dir.File(kHistoryFileName)), StoreLoadStatus::Missing);
    EXPECT_EQ(lib.Load(dir.File(kLibraryFileName)), StoreLoadStatus::Unreadable);
    EXPECT_EQ(userdefs.Load(dir.File(kUserDefFileName)), StoreLoadStatus::Loaded);
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(lib.Count(), 0);
    EXPECT_EQ(userdefs.Count(), 2);
    // The failure reason carries the system's text for the folder.
    EXPECT_NE(ReadStoreFile(dir.File(kLibraryFileName)).Reason.find("directory"), std::string::npos);

    history.AddToHistory(Capture({9000, 4500}));
    // Save, then load into a fresh store: the bytes must match.
    ASSERT_TRUE(history.Save(dir.File(kHistoryFileName)));
    THistoryStore again;
    EXPECT_EQ(again.Load(dir.File(kHistoryFileName)), StoreLoadStatus::Loaded);
    EXPECT_EQ(again.Contents(), history.Contents());
}

TEST(LibraryStoreTest, DeleteMovesLaterRecordsDown)
{
    TLibraryStore lib;
    for (int i = 0; i < 3; ++i)
        lib.AddToLibrary(Capture({i}));
    // An index equal to Count, or a negative one, is refused and changes nothing.
    EXPECT_FALSE(lib.DeleteLibraryRecord(3));
    EXPECT_FALSE(lib.DeleteLibraryRecord(-1));
    EXPECT_TRUE(lib.DeleteLibraryRecord(0));
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.Record(0)->Durations[0], 1);
    EXPECT_EQ(lib.Record(1)->Durations[0], 2);
    // The file shrinks by exactly one record.
    EXPECT_EQ(lib.Contents().size(), 2u * 4412u);
}

TEST(LibraryStoreTest, LaneAddedUnderItsFormatNameAndRenamed)
{
    TLibraryStore lib;
    TChannel lane;
    // The blanks around the format name are trimmed before it is stored.
    lane.FormatName = " PHILIPS ";
    lane.Raw = Capture({400, 300});
    lib.AddLaneToLibrary(lane);
    EXPECT_EQ(RecordName(lane.Raw), "PHILIPS");  // the lane's own record takes the name too
    EXPECT_EQ(RecordName(*lib.Record(0)), "PHILIPS");
    EXPECT_EQ(lib.LibraryLine(0), "0: PHILIPS");

    lane.FormatName = "";
    lib.AddLaneToLibrary(lane);
    // An empty format name is stored and listed as empty.
    EXPECT_EQ(lib.LibraryLine(1), "1: ");

    const Bytes before = lib.Contents();
    // A 40-character name is cut to 29 characters.
    EXPECT_TRUE(lib.RenameLibraryRecord(0, std::string(40, 'N')));
    EXPECT_EQ(RecordName(*lib.Record(0)), std::string(29, 'N'));
    const Bytes after = lib.Contents();
    for (size_t i = 0; i < before.size(); ++i) {
        // Only bytes 8 to 37 of the first record, the name field, may change.
        if (i < 8 || i >= 38) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i << " outside the name changed";
        }
    }
    // A zero follows the 29 kept characters.
    EXPECT_EQ(after[8 + 29], 0);
    EXPECT_FALSE(lib.RenameLibraryRecord(2, "x"));
}

}  // namespace
}  // namespace velmora
