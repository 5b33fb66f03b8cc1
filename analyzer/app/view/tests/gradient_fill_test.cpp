/*
 * Checks GradientPixels' exact bytes for a 4-by-2 image, and that GradientFill records nothing for
 * a zero or negative size but one drawing at its offset otherwise.
 */
#include <gtest/gtest.h>

#include "analyzer/app/view/gradient_fill.h"
#include "platform/tests/recording_canvas.h"

namespace velmora {
namespace {

using namespace velmora::test;

TEST(GradientFill, ItemBackgroundCornersPixelForPixel)
{
    const TRgbImage img = GradientPixels(0x0000FF, 0x00FF00, 0, 0, 4, 2);
    // Three bytes a pixel, four pixels a row.
    const std::vector<uint8_t> want = {
        255, 0, 0, 192, 63, 0, 128, 127, 0, 64, 191, 0,  // row 0
        128, 0, 0, 96,  32, 0, 64,  64,  0, 32, 96,  0,  // row 1
    };
    EXPECT_EQ(img.Width, 4);
    EXPECT_EQ(img.Height, 2);
    EXPECT_EQ(img.Pixels, want);
}

TEST(GradientFill, EmptySizeDrawsNothing)
{
    RecordingCanvas canvas;
    GradientFill(0, 0, canvas, 0xFF, 0xFF00, 0, 0, 0, 10);
    GradientFill(0, 0, canvas, 0xFF, 0xFF00, 0, 0, 10, 0);
    GradientFill(0, 0, canvas, 0xFF, 0xFF00, 0, 0, -3, 5);
    EXPECT_TRUE(canvas.Ops.empty());
    GradientFill(3, 4, canvas, 0xFF, 0xFF00, 0, 0, 10, 2);
    ASSERT_EQ(canvas.Ops.size(), 1u);
    // The rectangle runs from the origin (3, 4) by the width 10 and the height 2.
    EXPECT_EQ(canvas.Ops[0].rect, (TRect{3, 4, 13, 6}));
}

}  // namespace
}  // namespace velmora
