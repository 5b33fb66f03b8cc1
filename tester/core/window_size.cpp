#include "tester/core/window_size.h"

#include <algorithm>

namespace velmora {

namespace {

// `wanted` within [low, high]; where high < low, low wins.
int64_t Hold(int64_t wanted, int64_t low, int64_t high)
{
    return std::clamp<int64_t>(wanted, low, std::max(low, high));
}

int64_t NotNegative(int value)
{
    return std::max(value, 0);
}

}  // namespace

TLayoutWindowFit FitLayoutWindow(int32_t formWidth, int32_t formHeight, TOuterSize smallestInner,
                                 const TFrameMargins& frame, const TScreenArea& available, TScreenPoint frameTopLeft)
{
    const int64_t frameWidth = NotNegative(frame.Left) + NotNegative(frame.Right);
    const int64_t frameHeight = NotNegative(frame.Top) + NotNegative(frame.Bottom);
    const int64_t outerWidth = Hold(formWidth, NotNegative(smallestInner.Width) + frameWidth, available.Width);
    const int64_t outerHeight = Hold(formHeight, NotNegative(smallestInner.Height) + frameHeight, available.Height);
    // Only a size the screen cannot show is the program's to place; any
    // other window is where its user or window manager wants it.
    const bool heldToScreen = formWidth > available.Width || formHeight > available.Height;
    const int64_t left = heldToScreen ? Hold(frameTopLeft.X, available.Left,
                                             int64_t{available.Left} + available.Width - outerWidth)
                                      : frameTopLeft.X;
    const int64_t top = heldToScreen ? Hold(frameTopLeft.Y, available.Top,
                                            int64_t{available.Top} + available.Height - outerHeight)
                                     : frameTopLeft.Y;
    // Each result is an int it was held to or from, so the casts lose nothing.
    return {{static_cast<int>(outerWidth - frameWidth), static_cast<int>(outerHeight - frameHeight)},
            {static_cast<int>(left), static_cast<int>(top)}};
}

bool ApplyLayoutSizeAgain(TOuterSize givenInside, const TFrameMargins& givenFrame, TOuterSize inside,
                          const TFrameMargins& frame)
{
    return frame != TFrameMargins{} && frame != givenFrame && inside == givenInside;
}

}  // namespace velmora
