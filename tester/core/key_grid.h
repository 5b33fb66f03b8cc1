// The key grid: where a click places a key, which slot it takes, what the
// key panels show, and the auto-create layout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tester/core/ir_info.h"

namespace velmora {

constexpr int kCellWidth = 80;
constexpr int kCellHeight = 29;
constexpr int kKeyWidth = 70;
constexpr int kKeyHeight = 19;
// A key sits this far from its cell's corner, in the grid area's pixels
// (the paint box lies 2 pixels inside the grid area's bevel).
constexpr int kKeyOffsetX = 7;
constexpr int kKeyOffsetY = 8;
constexpr int kToolPanelWidth = 97;

struct KeyPlacement {
    enum class Result { kPlaced, kCellTaken, kFull };
    Result result = Result::kFull;
    int slot = -1;
    int32_t left = 0;
    int32_t top = 0;
};

// Where a click at (x, y) of the paint box puts a key. Nothing changes.
KeyPlacement FindPlacement(const IrTable& table, int x, int y);

// Marks `slot` placed at (left, top) with its number as name and detail;
// its format name and codes stay as the slot holds them.
void PlaceKey(IrTable& table, int slot, int32_t left, int32_t top);

// Frees a slot: not placed, no format name, both codes -1.
void FreeSlot(TIrInfo& info);

// The caption of a placed key in display mode 0-3 (UTF-8); nullopt for any
// other mode, which leaves captions as they are.
std::optional<std::string> KeyCaption(const TIrInfo& info, int mode);

// Auto-create: `rows` x `columns` keys, slot r*columns+c in column c, row r.
struct AutoKey {
    int slot;
    int32_t left;
    int32_t top;
};
constexpr int kAutoRowsMax = 50;
constexpr int kAutoColumnsMax = 10;
bool AutoLayoutFits(int rows, int columns);  // at most 80 keys
std::vector<AutoKey> AutoLayout(int rows, int columns);
int AutoCreateWindowWidth(int columns);

// The key editor's texts of the codes and back.
std::string CustomCodeText(int32_t customCode);  // 8 digits
std::string KeyCodeText(int32_t keyCode);        // at least 2 digits

}  // namespace velmora
