// The outer window size a layout header asks for, held to what the window can
// take: a header is outside input, so any int32 may come in, and a window far
// larger than the screen only costs memory and time (an offscreen backing
// store of 100000 x 100000 pixels does not even get allocated).
#pragma once

#include <cstdint>

namespace velmora {

struct TOuterSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TOuterSize&) const = default;
};

// Outer sizes: the smallest the window can be and the largest a screen shows.
// Where the two disagree (a screen smaller than the window's minimum) the
// minimum wins.
struct TOuterSizeLimits {
    TOuterSize Minimum;
    TOuterSize Maximum;
};

// Each of the header's sizes held within the limits, without overflow for any
// value (INT_MIN and INT_MAX included).
TOuterSize LayoutWindowSize(int32_t formWidth, int32_t formHeight, const TOuterSizeLimits& limits);

}  // namespace velmora
