// Where the main window goes when a layout header sizes it. The header holds
// the outer size, frame (title bar and borders) included, and is outside
// input, so any int32 may come in: the size is held to what the window can
// take and the screen shows (a window far larger than the screen only costs
// memory and time; an offscreen backing store of 100000 x 100000 pixels does
// not even get allocated). A window held to the screen so is moved onto it,
// or its status bar and far keys would lie off it; any other stays where the
// user or the window manager put it.
#pragma once

#include <cstdint>

namespace velmora {

struct TOuterSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TOuterSize&) const = default;
};

struct TScreenPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TScreenPoint&) const = default;
};

struct TScreenArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// What the window manager's frame adds on each side of the window's inside;
// all zero before the window manager has framed the window (and where there
// is none).
struct TFrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TFrameMargins&) const = default;
};

struct TLayoutWindowFit {
    TOuterSize Inner;        // the window's size inside its frame
    TScreenPoint FrameTopLeft;  // where its frame's top left corner goes
    bool operator==(const TLayoutWindowFit&) const = default;
};

// The header's outer size held between the window's smallest (its inside's
// minimum plus the frame) and the available screen area. Where the header's
// width or height is larger than that area, the frame is moved from
// `frameTopLeft` as little as it takes to lie wholly on the area; otherwise
// it stays at `frameTopLeft`, even where it runs off the screen. Where the
// area is smaller than the window's smallest, the smallest wins, and a frame
// that is moved goes to the area's top left corner. No overflow for any value
// (INT_MIN and INT_MAX included).
TLayoutWindowFit FitLayoutWindow(int32_t formWidth, int32_t formHeight, TOuterSize smallestInner,
                                 const TFrameMargins& frame, const TScreenArea& available, TScreenPoint frameTopLeft);

// Whether a layout's size, given to the window as the inside `givenInside`
// with `givenFrame` counted, is to be given again now that the window has
// `inside` and `frame`: when a frame other than the one counted has come (the
// window manager frames a window only once it shows, often after a layout on
// the command line sized it, the frame then counted as nothing), and only
// while the window keeps the inside it was given: once the user has sized
// the window, the size is theirs. A window without a frame (not framed yet,
// or for a while when its native window is made anew) changes nothing.
bool ApplyLayoutSizeAgain(TOuterSize givenInside, const TFrameMargins& givenFrame, TOuterSize inside,
                          const TFrameMargins& frame);

}  // namespace velmora
