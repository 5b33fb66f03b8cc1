#include <gtest/gtest.h>

#include <climits>

#include "tester/core/window_size.h"

namespace velmora {
namespace {

TEST(FitLayoutWindow, OnlyASizeTheScreenCannotShowMovesTheWindow)
{
    const TScreenArea screen{0, 0, 1024, 768};
    const TFrameMargins none{};
    const TFrameMargins openbox{1, 20, 1, 5};  // title bar at the top, a thicker border at the bottom
    const TOuterSize smallest{300, 400};
    struct Case {
        const char* what;
        int32_t width;
        int32_t height;
        TFrameMargins frame;
        TScreenArea available;
        TScreenPoint at;
        TLayoutWindowFit fit;
    } cases[] = {
        {"fits where it is", 600, 450, openbox, screen, {10, 10}, {{598, 425}, {10, 10}}},
        // The frame counts in the header's size, so it fits on the screen and stays where it was.
        {"one pixel short of the screen, framed", 1023, 767, openbox, screen, {225, 162}, {{1021, 742}, {225, 162}}},
        {"one pixel short of the screen, no frame", 1023, 767, none, screen, {225, 162}, {{1023, 767}, {225, 162}}},
        {"the screen's size, off its corner", 1024, 768, openbox, screen, {30, 40}, {{1022, 743}, {30, 40}}},
        // A window the user put there keeps its place, even where it runs off the screen.
        {"off the bottom edge", 460, 700, openbox, screen, {224, 142}, {{458, 675}, {224, 142}}},
        {"off the right edge", 600, 450, openbox, screen, {900, 142}, {{598, 425}, {900, 142}}},
        {"off the left and top edges", 600, 450, openbox, screen, {-50, -30}, {{598, 425}, {-50, -30}}},
        {"smaller than the frame", 10, 10, openbox, screen, {50, 60}, {{300, 400}, {50, 60}}},
        {"a second screen to the right", 800, 600, openbox, {1024, 0, 1280, 1024}, {1500, 900},
         {{798, 575}, {1500, 900}}},
        // Held to the screen, the whole frame goes onto it, in both directions.
        {"larger than the screen", 100000, 100000, openbox, screen, {225, 162}, {{1022, 743}, {0, 0}}},
        {"one pixel too wide", 1025, 700, openbox, screen, {225, 142}, {{1022, 675}, {0, 68}}},
        {"one pixel too high", 460, 769, openbox, screen, {900, 142}, {{458, 743}, {564, 0}}},
        {"INT_MAX", INT_MAX, INT_MAX, openbox, screen, {INT_MAX, INT_MAX}, {{1022, 743}, {0, 0}}},
        {"INT_MIN: the smallest, where it was", INT_MIN, INT_MIN, openbox, screen, {INT_MIN, INT_MIN},
         {{300, 400}, {INT_MIN, INT_MIN}}},
        {"a panel at the top", 1024, 768, openbox, {0, 30, 1024, 738}, {0, 0}, {{1022, 713}, {0, 30}}},
        {"too high for a second screen", 800, 1100, openbox, {1024, 0, 1280, 1024}, {1500, 900},
         {{798, 999}, {1500, 0}}},
        // The window cannot be smaller than its smallest: it starts at the area's corner and runs over.
        {"a screen smaller than the window's smallest", 600, 450, openbox, {0, 0, 200, 300}, {40, 40},
         {{300, 400}, {0, 0}}},
        {"no screen area at all", 600, 450, openbox, {0, 0, 0, 0}, {40, 40}, {{300, 400}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const TLayoutWindowFit fit = FitLayoutWindow(c.width, c.height, smallest, c.frame, c.available, c.at);
        EXPECT_EQ(fit.Inner, c.fit.Inner) << c.what << ": " << fit.Inner.Width << " x " << fit.Inner.Height;
        EXPECT_EQ(fit.FrameTopLeft, c.fit.FrameTopLeft)
            << c.what << ": at " << fit.FrameTopLeft.X << ", " << fit.FrameTopLeft.Y;
    }
}

// What the window manager reports after a layout's size was given: the frame
// may come late (a layout on the command line sizes the window before it is
// framed), and the user may size the window before or after.
TEST(ApplyLayoutSizeAgain, ALateFrameOnlyWhileTheWindowKeepsTheGivenSize)
{
    const TFrameMargins none{};
    const TFrameMargins openbox{1, 20, 1, 5};
    const TFrameMargins thicker{4, 24, 4, 4};  // another theme
    const TOuterSize given{197, 400};
    const TOuterSize userSized{300, 500};
    struct Case {
        const char* what;
        TFrameMargins givenWith;
        TOuterSize inside;
        TFrameMargins frame;
        bool again;
    } cases[] = {
        {"the frame comes", none, given, openbox, true},
        {"no frame yet", none, given, none, false},
        {"the user sized the window, then the frame came", none, userSized, openbox, false},
        {"the frame it was given with", openbox, given, openbox, false},
        // The native window made anew is unframed a while: no frame is not a frame.
        {"the frame gone", openbox, given, none, false},
        {"another frame", openbox, given, thicker, true},
        {"another frame after the user sized the window", openbox, userSized, thicker, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyLayoutSizeAgain(given, c.givenWith, c.inside, c.frame), c.again) << c.what;
}

}  // namespace
}  // namespace velmora
