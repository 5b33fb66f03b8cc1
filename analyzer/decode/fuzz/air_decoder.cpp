// Random captures through both air-conditioner formats (and entries outside
// the table) with a random coefficient. The first bytes pick the entry and
// the factor; the rest are the durations. After a failure the grid is empty.
#include <cstdint>
#include <cstring>
#include <vector>

#include "analyzer/decode/air_result_grid.h"
#include "analyzer/decode/ir_decoder.h"

namespace {
velmora::TIrDecoder decoder;  // one shared state, as in the program: carry-over is fuzzed too
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) return 0;
    const int32_t entry = static_cast<int8_t>(data[0]) % 4;
    float factor;
    std::memcpy(&factor, data + 1, sizeof factor);
    data += 5;
    size -= 5;

    // Durations as int32 (a capture holds at most 1024); a short tail is dropped.
    std::vector<int32_t> levels(size / 4);
    if (!levels.empty()) std::memcpy(levels.data(), data, levels.size() * 4);

    velmora::TAirResultGrid grid;
    decoder.DecodedCustomCode = 0x5A5A;
    const bool ok = decoder.DecodeAirFormat(entry, levels.data(), static_cast<int32_t>(levels.size()), grid, factor);
    if (decoder.DecodedCustomCode != 0x5A5A) __builtin_trap();
    bool empty = true;
    for (int c = 0; c < velmora::TAirResultGrid::kCols; ++c) {
        if (!grid.Cell(c, 0).empty() || !grid.Cell(c, 6).empty()) __builtin_trap();
        for (int r = 0; r < velmora::TAirResultGrid::kRows; ++r) empty = empty && grid.Cell(c, r).empty();
    }
    if (ok == empty) __builtin_trap();
    return 0;
}
