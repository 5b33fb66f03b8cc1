#include <gtest/gtest.h>

#include <functional>

#include "analyzer/app/core/userdef_store.h"
#include "record_fixtures.h"

namespace velmora {
namespace {

using test::ReadFixture;

// The fixture's bytes where the layout puts each field, and the same fields
// as the store reads them.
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
    EXPECT_EQ(store.MarkedFormats(), std::vector<int>{0});
    EXPECT_EQ(store.Contents(), file);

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

// The text of an editor box as the store keeps it: the eight timings read as
// whole numbers (-1 for anything else), name and division cut to their fields.
// How the window encodes what was typed is the window's test.
TEST(UserDefStoreTest, EditorBoxesStoreTheirFields)
{
    using Field = std::function<int32_t(const TUserDefFormat&)>;
    struct Case {
        int tag;
        std::string text;
        Field field;
        int32_t value;
    };
    const Field leadMark = [](const TUserDefFormat& f) { return f.LeadMark; };
    const Case numbers[] = {
        {0, "9000", leadMark, 9000},
        {1, "4500", [](const TUserDefFormat& f) { return f.LeadSpace; }, 4500},
        {1, "-4500", [](const TUserDefFormat& f) { return f.LeadSpace; }, -4500},
        {2, "500", [](const TUserDefFormat& f) { return f.LeadTolerance; }, 500},
        {2, "$1F", [](const TUserDefFormat& f) { return f.LeadTolerance; }, 31},
        {3, "560", [](const TUserDefFormat& f) { return f.ZeroMark; }, 560},
        {3, "", [](const TUserDefFormat& f) { return f.ZeroMark; }, -1},      // empty
        {3, "56x", [](const TUserDefFormat& f) { return f.ZeroMark; }, -1},   // not all digits
        {4, "565", [](const TUserDefFormat& f) { return f.ZeroSpace; }, 565},
        {5, "570", [](const TUserDefFormat& f) { return f.OneMark; }, 570},
        {5, "1.5", [](const TUserDefFormat& f) { return f.OneMark; }, -1},    // no fractions
        {6, "1690", [](const TUserDefFormat& f) { return f.OneSpace; }, 1690},
        {6, "99999999999", [](const TUserDefFormat& f) { return f.OneSpace; }, -1},  // too large
        {7, "200", [](const TUserDefFormat& f) { return f.BitTolerance; }, 200},
        {7, " 200", [](const TUserDefFormat& f) { return f.BitTolerance; }, 200},   // leading blanks
        {7, "abc", [](const TUserDefFormat& f) { return f.BitTolerance; }, -1},
    };
    TUserDefStore store;
    store.AddNewFormat();
    for (const Case& c : numbers) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(store.StoreEditedField(0, c.tag, c.text)) << c.tag;
        EXPECT_EQ(c.field(*store.Format(0)), c.value) << c.tag;
    }

    EXPECT_TRUE(store.StoreEditedField(0, 8, std::string(60, 'n')));
    EXPECT_TRUE(store.StoreEditedField(0, 9, "8,8,8,8"));
    EXPECT_FALSE(store.StoreEditedField(0, 10, "x"));
    EXPECT_FALSE(store.StoreEditedField(0, -1, "x"));
    const TUserDefFormat f = *store.Format(0);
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
