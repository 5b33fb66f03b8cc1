#include "tester/core/window_size.h"

#include <algorithm>

namespace velmora {

namespace {

int Clamp(int32_t wanted, int minimum, int maximum)
{
    const int64_t low = std::max(minimum, 0);
    const int64_t high = std::max<int64_t>(maximum, low);
    return static_cast<int>(std::clamp<int64_t>(wanted, low, high));
}

}  // namespace

TOuterSize LayoutWindowSize(int32_t formWidth, int32_t formHeight, const TOuterSizeLimits& limits)
{
    return {Clamp(formWidth, limits.Minimum.Width, limits.Maximum.Width),
            Clamp(formHeight, limits.Minimum.Height, limits.Maximum.Height)};
}

}  // namespace velmora
