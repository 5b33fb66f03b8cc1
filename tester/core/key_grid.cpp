/*
 * Decides where a click puts a key and which slot it takes, edits slots when keys are placed or
 * freed, and builds key captions and the auto-create layout. FindPlacement only reads the table; a
 * caller that gets kPlaced passes its slot, left and top on to PlaceKey. A cell counts as taken
 * only when a placed slot has exactly the same Left and Top, so a key moved off its cell no longer
 * blocks it.
 */
#include "tester/core/key_grid.h"

#include "tester/core/hex_text.h"
#include "tester/core/legacy_text.h"
#include "tester/core/text_field.h"

namespace velmora {

KeyPlacement FindPlacement(const IrTable& table, int x, int y)
{
    KeyPlacement p;
    // Integer division snaps the click to its cell's corner, then the key offset is added: x 85
    // gives 85/80*80 + 7 = 87, and y 30 gives 30/29*29 + 8 = 37.
    p.left = x / kCellWidth * kCellWidth + kKeyOffsetX;
    p.top = y / kCellHeight * kCellHeight + kKeyOffsetY;
    for (const TIrInfo& info : table) {
        if (info.IsPlaced() && info.Left == p.left && info.Top == p.top) {
            p.result = KeyPlacement::Result::kCellTaken;
            return p;
        }
    }
    // The lowest unplaced slot wins, and it is searched for only after the cell is known to be
    // free.
    for (int s = 0; s < kKeySlots; ++s) {
        if (!table[s].IsPlaced()) {
            p.result = KeyPlacement::Result::kPlaced;
            p.slot = s;
            return p;
        }
    }
    p.result = KeyPlacement::Result::kFull;
    return p;
}

void PlaceKey(IrTable& table, int slot, int32_t left, int32_t top)
{
    TIrInfo& info = table[slot];
    info.Left = left;
    info.Top = top;
    const std::string number = std::to_string(slot);
    SetFieldText(info.KeyDetail, number, kKeyTextMax);
    SetFieldText(info.KeyName, number, kKeyTextMax);
    info.Used = 1;
}

void FreeSlot(TIrInfo& info)
{
    info.Used = 0;
    SetFieldText(info.FormatName, "", kKeyTextMax);
    // Codes of -1 mark a freed slot as untaught, whereas a slot never used still holds 0.
    info.CustomCode = -1;
    info.KeyCode = -1;
}

std::optional<std::string> KeyCaption(const TIrInfo& info, int mode)
{
    switch (mode) {
    case 0:
        return LegacyToUtf8(FieldText(info.KeyName));
    case 1:
        return KeyCodeText(info.KeyCode);
    case 2:
        return LegacyToUtf8(FieldText(info.KeyName)) + "(" + KeyCodeText(info.KeyCode) + ")";
    case 3:
        return CustomCodeText(info.CustomCode);
    default:
        return std::nullopt;
    }
}

bool AutoLayoutFits(int rows, int columns)
{
    return rows >= 1 && columns >= 1 && rows * columns <= kKeySlots;
}

std::vector<AutoKey> AutoLayout(int rows, int columns)
{
    std::vector<AutoKey> keys;
    if (!AutoLayoutFits(rows, columns)) return keys;
    // Columns form the outer loop, so the vector runs down each column while slot numbers run
    // across rows: with 4 columns, row 1 column 1 is slot 5.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            keys.push_back({r * columns + c, c * kCellWidth + kKeyOffsetX, r * kCellHeight + kKeyOffsetY});
    return keys;
}

int AutoCreateWindowWidth(int columns)
{
    return columns * kCellWidth + kToolPanelWidth + 20;
}

std::string CustomCodeText(int32_t customCode)
{
    return Hex8(customCode);
}

std::string KeyCodeText(int32_t keyCode)
{
    return Hex2(keyCode);
}

}  // namespace velmora
