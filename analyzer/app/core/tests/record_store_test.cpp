#include <gtest/gtest.h>

#include <sys/stat.h>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/library_store.h"
#include "analyzer/app/core/userdef_store.h"
#include "record_fixtures.h"

namespace velmora {
namespace {

using testing::Capture;
using testing::ReadFixture;

TEST(HistoryStoreTest, FixtureOfThreeRecords)
{
    const Bytes file = ReadFixture("history");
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
    EXPECT_EQ(history.Contents(), file);

    // The same records written by the program are the same bytes.
    THistoryStore built;
    TWaveRecord a = Capture({9000, 4500}, 0);
    TWaveRecord b = Capture({9000, 2250, 560}, 1);
    b.CaptureTime.Hundredths = 50;
    TWaveRecord c = Capture({560, 560, 560, 1690}, 2);
    c.CaptureTime.Hundredths = 99;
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
    EXPECT_EQ(history.HistoryLine(8), "");
    EXPECT_EQ(history.HistoryLine(-1), "");
}

TEST(HistoryStoreTest, The501stCaptureDropsTheOldest)
{
    THistoryStore history;
    for (int i = 0; i < 501; ++i) {
        TWaveRecord r = Capture({i});
        r.CaptureTime.Minute = static_cast<uint8_t>(i % 60);
        history.AddToHistory(r);
    }
    ASSERT_EQ(history.Count(), 500);
    EXPECT_EQ(history.Record(0)->Durations[0], 1);     // what was the second
    EXPECT_EQ(history.Record(499)->Durations[0], 500);  // the newest is line 499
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
        longer.insert(longer.end(), extra, 0x5A);
        THistoryStore history;
        history.Assign(longer);
        EXPECT_EQ(history.Count(), 3) << extra;
        EXPECT_EQ(history.Contents(), file) << extra;  // the partial record is not written back
    }
    TLibraryStore lib;
    lib.Assign(Bytes(4411, 1));
    EXPECT_EQ(lib.Count(), 0);
}

TEST(RecordStoreTest, DamagedRecordNeverReachesTheLanes)
{
    TWaveRecord bad = Capture({1, 2});
    bad.LevelCount = 1025;
    THistoryStore history;
    history.AddToHistory(bad);
    history.AddToHistory(Capture({1, 2}));
    EXPECT_TRUE(history.Record(0).has_value());   // listed and kept
    EXPECT_FALSE(history.Capture(0).has_value());  // but not handed to the lanes
    EXPECT_TRUE(history.Capture(1).has_value());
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
    EXPECT_NE(ReadStoreFile(dir.File(kLibraryFileName)).Reason.find("directory"), std::string::npos);

    history.AddToHistory(Capture({9000, 4500}));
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
    EXPECT_FALSE(lib.DeleteLibraryRecord(3));
    EXPECT_FALSE(lib.DeleteLibraryRecord(-1));
    EXPECT_TRUE(lib.DeleteLibraryRecord(0));
    ASSERT_EQ(lib.Count(), 2);
    EXPECT_EQ(lib.Record(0)->Durations[0], 1);
    EXPECT_EQ(lib.Record(1)->Durations[0], 2);
    EXPECT_EQ(lib.Contents().size(), 2u * 4412u);
}

TEST(LibraryStoreTest, LaneAddedUnderItsFormatNameAndRenamed)
{
    TLibraryStore lib;
    TChannel lane;
    lane.FormatName = " PHILIPS ";
    lane.Raw = Capture({400, 300});
    lib.AddLaneToLibrary(lane);
    EXPECT_EQ(RecordName(lane.Raw), "PHILIPS");  // the lane's own record takes the name too
    EXPECT_EQ(RecordName(*lib.Record(0)), "PHILIPS");
    EXPECT_EQ(lib.LibraryLine(0), "0: PHILIPS");

    lane.FormatName = "";
    lib.AddLaneToLibrary(lane);
    EXPECT_EQ(lib.LibraryLine(1), "1: ");

    const Bytes before = lib.Contents();
    EXPECT_TRUE(lib.RenameLibraryRecord(0, std::string(40, 'N')));
    EXPECT_EQ(RecordName(*lib.Record(0)), std::string(29, 'N'));
    const Bytes after = lib.Contents();
    for (size_t i = 0; i < before.size(); ++i) {
        if (i < 8 || i >= 38) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i << " outside the name changed";
        }
    }
    EXPECT_EQ(after[8 + 29], 0);
    EXPECT_FALSE(lib.RenameLibraryRecord(2, "x"));
}

TEST(UserDefStoreTest, FixtureOfTwoFormats)
{
    const Bytes file = ReadFixture("userdef");
    ASSERT_EQ(file.size(), 2u * 184u);
    EXPECT_EQ(file[0] | file[1] << 8, 9000);                                    // LeadMark
    EXPECT_EQ(file[28], 200);                                                   // BitTolerance
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[32])), "NEC");    // Name
    EXPECT_EQ(file[80], 1);                                                     // AutoDecode
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[82])), "8,8,8,8");  // Division
    EXPECT_EQ(file[182], 1);                                                    // LsbFirst
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[184 + 32])), kNewUserDefNameGbk);

    TUserDefStore store;
    store.Assign(file);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_TRUE(store.Mark(0));
    EXPECT_FALSE(store.Mark(1));
    EXPECT_EQ(store.Contents(), file);

    // A format added by the program is the second record of the fixture.
    TUserDefStore built;
    built.Assign(Bytes(file.begin(), file.begin() + 184));
    EXPECT_EQ(built.AddNewFormat(), TUserDefStore::AddResult::Added);
    EXPECT_EQ(built.Contents(), file);
}

TEST(UserDefStoreTest, AddingStopsAt500)
{
    TUserDefStore store;
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(store.AddNewFormat(), TUserDefStore::AddResult::Added);
    EXPECT_TRUE(store.IsFull());
    EXPECT_EQ(store.AddNewFormat(), TUserDefStore::AddResult::Full);
    EXPECT_EQ(store.Count(), 500);
    EXPECT_EQ(std::string(kUserDefFullText), "记录数量已超过500个,请先删除再添加。");

    // A file with more is kept in full; adding is still refused.
    Bytes big(501 * 184, 0);
    store.Assign(big);
    EXPECT_EQ(store.Count(), 501);
    EXPECT_EQ(store.AddNewFormat(), TUserDefStore::AddResult::Full);
}

TEST(UserDefStoreTest, NewFormatIsZeroWithItsName)
{
    TUserDefStore store;
    store.AddNewFormat();
    const auto r = store.At(0);
    for (size_t i = 0; i < 184; ++i) {
        if (i < 32 || i >= 36) {
            ASSERT_EQ(r[i], 0) << "byte " << i;
        }
    }
    EXPECT_FALSE(store.Mark(0));

    store.AddNewFormat(std::string(60, 'n'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.At(1).data() + 32)), std::string(47, 'n'));
}

TEST(UserDefStoreTest, TrailingBytesStayBehindTheLastFormat)
{
    Bytes file = ReadFixture("userdef");
    file.insert(file.end(), {0xDE, 0xAD, 0xBE});
    TUserDefStore store;
    store.Assign(file);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.TrailingSize(), 3u);
    EXPECT_EQ(store.Contents(), file);  // written back as read

    store.AddNewFormat();
    const Bytes after = store.Contents();
    ASSERT_EQ(after.size(), 3u * 184u + 3u);
    // The new format lands on the record boundary, the bytes stay at the end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[2 * 184 + 32])), kNewUserDefNameGbk);
    EXPECT_EQ(Bytes(after.end() - 3, after.end()), (Bytes{0xDE, 0xAD, 0xBE}));

    // Reloaded, every format is where it was.
    TUserDefStore reloaded;
    reloaded.Assign(after);
    EXPECT_EQ(reloaded.Count(), 3);
    EXPECT_EQ(reloaded.Contents(), after);
}

TEST(UserDefStoreTest, DeleteKeepsEveryFormatsMark)
{
    TUserDefStore store;
    for (int i = 0; i < 3; ++i)
        store.AddNewFormat(std::string(1, static_cast<char>('a' + i)));
    store.SetMark(0, true);
    store.SetMark(2, true);
    EXPECT_FALSE(store.DeleteFormat(3));
    EXPECT_TRUE(store.DeleteFormat(1));
    ASSERT_EQ(store.Count(), 2);
    EXPECT_TRUE(store.Mark(0));
    EXPECT_TRUE(store.Mark(1));
    EXPECT_EQ(store.At(1)[32], 'c');
    EXPECT_EQ(store.SelectionAfterDelete(1), 1);

    EXPECT_TRUE(store.DeleteFormat(1));
    EXPECT_EQ(store.SelectionAfterDelete(1), -1);  // the last one: no selection
}

TEST(UserDefStoreTest, MarksReachAutoDecodeOnClickOrButton)
{
    TUserDefStore store;
    store.AddNewFormat();
    store.AddNewFormat();
    store.SetMark(0, true);                  // from the keyboard
    EXPECT_TRUE(store.Mark(0));              // decoding follows at once
    EXPECT_EQ(store.At(0)[80], 0);           // the record does not, yet
    store.CommitMark(0);                     // the item is clicked
    EXPECT_EQ(store.At(0)[80], 1);

    store.SetAllMarks(true);
    EXPECT_EQ(store.At(1)[80], 1);
    EXPECT_TRUE(store.Mark(1));
    store.SetAllMarks(false);
    EXPECT_EQ(store.At(0)[80], 0);
    EXPECT_FALSE(store.Mark(0));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(UserDefStoreTest, FixtureReadsAsFormats)
{
    TUserDefStore store;
    store.Assign(testing::ReadFixture("userdef"));
    const auto nec = store.Format(0);
    ASSERT_TRUE(nec);
    EXPECT_EQ(nec->LeadMark, 9000);
    EXPECT_EQ(nec->OneSpace, 1690);
    EXPECT_EQ(nec->BitTolerance, 200);
    EXPECT_EQ(nec->NameBytes(), "NEC");
    EXPECT_EQ(nec->DivisionBytes(), "8,8,8,8");
    EXPECT_EQ(nec->LsbFirst, 1);
    EXPECT_EQ(store.Format(1)->NameBytes(), kNewUserDefNameGbk);
    EXPECT_FALSE(store.Format(2));
    EXPECT_FALSE(store.Format(-1));  // no format chosen: the decode gets none
    EXPECT_EQ(store.MarkedFormats(), std::vector<int>{0});
}

TEST(UserDefStoreTest, EditorBoxesStoreTheirFields)
{
    struct Case {
        int tag;
        std::string text;
        bool stored;
    } cases[] = {
        {0, "9000", true}, {1, "4500", true}, {2, "500", true}, {3, "560", true},
        {4, "565", true},  {5, "570", true},  {6, "1690", true}, {7, "200", true},
        {7, "abc", true},  // no integer: -1
        {3, "", true},     // empty: -1
        {8, std::string(60, 'n'), true},
        {9, "8,8,8,8", true},
        {10, "x", false},
        {-1, "x", false},
    };
    TUserDefStore store;
    store.AddNewFormat();
    for (const auto& c : cases)
        EXPECT_EQ(store.StoreEditedField(0, c.tag, c.text), c.stored) << c.tag;
    const TUserDefFormat f = *store.Format(0);
    EXPECT_EQ(f.LeadMark, 9000);
    EXPECT_EQ(f.LeadSpace, 4500);
    EXPECT_EQ(f.LeadTolerance, 500);
    EXPECT_EQ(f.ZeroMark, -1);
    EXPECT_EQ(f.ZeroSpace, 565);
    EXPECT_EQ(f.OneMark, 570);
    EXPECT_EQ(f.OneSpace, 1690);
    EXPECT_EQ(f.BitTolerance, -1);
    EXPECT_EQ(f.NameBytes(), std::string(47, 'n'));
    EXPECT_EQ(f.DivisionBytes(), "8,8,8,8");

    // Typing with no format selected changes nothing.
    const Bytes before = store.Contents();
    EXPECT_FALSE(store.StoreEditedField(-1, 0, "1"));
    EXPECT_FALSE(store.SetLsbFirst(-1, true));
    EXPECT_FALSE(store.SetIgnoreErrors(1, true));
    EXPECT_EQ(store.Contents(), before);

    EXPECT_TRUE(store.SetLsbFirst(0, true));
    EXPECT_TRUE(store.SetIgnoreErrors(0, true));
    EXPECT_EQ(store.At(0)[182], 1);
    EXPECT_EQ(store.At(0)[183], 1);

    EXPECT_EQ(TUserDefStore::DivisionLabelValue("8,8,8,8"), 4);
    EXPECT_EQ(TUserDefStore::DivisionLabelValue(""), 0);
}

TEST(UserDefStoreTest, SelectingLoadsTheFormatAndStoresItsMark)
{
    TUserDefStore store;
    store.AddNewFormat();
    store.StoreEditedField(0, 0, "9000");
    store.SetMark(0, true);
    const TUserDefFormat shown = store.SelectFormat(0);
    EXPECT_EQ(shown.LeadMark, 9000);
    EXPECT_EQ(shown.AutoDecode, 1);
    EXPECT_EQ(store.At(0)[80], 1);
    EXPECT_EQ(store.SelectFormat(-1), TUserDefFormat{});  // no selection: zeros, nothing stored
}

}  // namespace
}  // namespace velmora
