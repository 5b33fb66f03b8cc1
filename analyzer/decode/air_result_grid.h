// The results grid of the air-conditioner decoder: 6 columns by 7 rows of
// texts, shown by the analyzer's StringGrid1.
#pragma once

#include <array>
#include <string>

namespace velmora {

class TAirResultGrid {
public:
    static constexpr int kCols = 6;
    static constexpr int kRows = 7;

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);  // out-of-range cells are ignored
    void Clear();

private:
    std::array<std::array<std::string, kRows>, kCols> cells_;
};

}  // namespace velmora
