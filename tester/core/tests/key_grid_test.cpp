/*
 * Checks click placement, slot reuse, the four caption modes and the auto-create layout against
 * the key grid's constants.
 */
#include <gtest/gtest.h>

#include "tester/core/key_grid.h"
#include "tester/core/text_field.h"

namespace velmora {
namespace {

// Finds a spot, then places the key only when kPlaced comes back.
KeyPlacement PlaceAt(IrTable& table, int x, int y)
{
    KeyPlacement p = FindPlacement(table, x, y);
    if (p.result == KeyPlacement::Result::kPlaced) PlaceKey(table, p.slot, p.left, p.top);
    return p;
}

TEST(KeyPlacement, SnapsToTheCellAndRefusesATakenCell)
{
    IrTable table{};
    KeyPlacement p = PlaceAt(table, 85, 30);
    ASSERT_EQ(p.result, KeyPlacement::Result::kPlaced);
    EXPECT_EQ(p.slot, 0);
    EXPECT_EQ(table[0].Left, 87);
    EXPECT_EQ(table[0].Top, 37);
    EXPECT_EQ(FieldText(table[0].KeyName), "0");
    EXPECT_EQ(FieldText(table[0].KeyDetail), "0");
    // 159/80*80 + 7 = 87 and 57/29*29 + 8 = 37 give the same cell as the first click, so it is
    // refused.
    EXPECT_EQ(PlaceAt(table, 159, 57).result, KeyPlacement::Result::kCellTaken);

    // A key dragged off its cell no longer occupies it.
    table[0].Left = 100;
    EXPECT_EQ(PlaceAt(table, 85, 30).result, KeyPlacement::Result::kPlaced);
}

TEST(KeyPlacement, TakesTheLowestFreeSlotUntilFull)
{
    IrTable table{};
    // Clicks at y 0, 29 and 58 fill slots 0 to 2 in three rows of the first column.
    for (int i = 0; i < 3; ++i) PlaceAt(table, 0, i * kCellHeight);
    FreeSlot(table[1]);
    KeyPlacement p = PlaceAt(table, 80, 0);
    EXPECT_EQ(p.slot, 1);
    EXPECT_EQ(FieldText(table[1].KeyName), "1");
    // A slot a delete freed is untaught: -1 codes, no name.
    EXPECT_EQ(*KeyCaption(table[1], 1), "FFFFFFFF");
    EXPECT_EQ(*KeyCaption(table[1], 3), "FFFFFFFF");
    EXPECT_EQ(FieldText(table[1].FormatName), "");
    // A slot never used shows zeros.
    EXPECT_EQ(*KeyCaption(table[2], 1), "00");
    EXPECT_EQ(*KeyCaption(table[2], 3), "00000000");

    // These 77 clicks land in columns 2 to 11, clear of the keys already placed, and together they
    // fill all 80 slots.
    for (int i = 3; i < kKeySlots; ++i) ASSERT_EQ(PlaceAt(table, 160 + 80 * (i % 10), 29 * (i / 10)).result,
                                                  KeyPlacement::Result::kPlaced);
    EXPECT_EQ(PlaceAt(table, 5000, 5000).result, KeyPlacement::Result::kFull);
}

TEST(KeyCaption, FourDisplayModes)
{
    TIrInfo info;
    info.Used = 1;
    // The raw legacy bytes are stored as a layout file holds them, and captions decode them to
    // UTF-8.
    SetFieldText(info.KeyName, "\xB5\xE7\xD4\xB4", kKeyTextMax);  // GBK
    info.KeyCode = 0x0C;
    info.CustomCode = 0x1F;
    EXPECT_EQ(*KeyCaption(info, 0), "电源");
    EXPECT_EQ(*KeyCaption(info, 1), "0C");
    EXPECT_EQ(*KeyCaption(info, 2), "电源(0C)");
    EXPECT_EQ(*KeyCaption(info, 3), "0000001F");
    EXPECT_FALSE(KeyCaption(info, -1));
    EXPECT_FALSE(KeyCaption(info, 4));
}

TEST(AutoLayout, FillsColumnsInSlotOrderUpTo80Keys)
{
    const auto keys = AutoLayout(10, 4);
    ASSERT_EQ(keys.size(), 40u);
    bool found = false;
    for (const AutoKey& k : keys) {
        if (k.slot != 5) continue;
        found = true;
        // With 4 columns, slot 5 is row 1, column 1: left 80 + 7 = 87 and top 29 + 8 = 37.
        EXPECT_EQ(k.left, 87);
        EXPECT_EQ(k.top, 37);
    }
    EXPECT_TRUE(found);
    // 4*80 + 97 + 20 = 437.
    EXPECT_EQ(AutoCreateWindowWidth(4), 437);
    // 81 keys exceed the 80 slots, so no layout is made.
    EXPECT_FALSE(AutoLayoutFits(9, 9));
    EXPECT_TRUE(AutoLayout(9, 9).empty());
    const auto tall = AutoLayout(20, 4);
    // The last key pushed is row 19 of the last column: 19*29 + 8 = 559.
    EXPECT_EQ(tall.back().top, 559);
}

}  // namespace
}  // namespace velmora
