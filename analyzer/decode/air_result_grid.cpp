/*
 * Keeps a fixed 6-by-7 grid of texts, indexed column first: reads outside the grid return a shared
 * empty string, writes outside are dropped, and Clear empties every cell.
 */
#include "air_result_grid.h"

namespace velmora {

namespace {
bool InGrid(int col, int row)
{
    return col >= 0 && col < TAirResultGrid::kCols && row >= 0 && row < TAirResultGrid::kRows;
}
}  // namespace

const std::string& TAirResultGrid::Cell(int col, int row) const
{
    // Static, so the reference returned for an out-of-range cell stays valid after the call.
    static const std::string empty;
    return InGrid(col, row) ? cells_[col][row] : empty;
}

void TAirResultGrid::SetCell(int col, int row, std::string text)
{
    if (InGrid(col, row)) cells_[col][row] = std::move(text);
}

void TAirResultGrid::Clear()
{
    for (auto& column : cells_)
        for (auto& cell : column) cell.clear();
}

}  // namespace velmora
