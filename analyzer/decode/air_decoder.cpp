// The air-conditioner decoder: reads a "388" or "09NV" frame into the results grid.
#include "air_result_grid.h"
#include "ir_decoder.h"

namespace velmora {

bool TIrDecoder::DecodeAirFormat(int32_t, const int32_t*, int32_t, TAirResultGrid& grid, float)
{
    grid.Clear();
    return false;
}

}  // namespace velmora
