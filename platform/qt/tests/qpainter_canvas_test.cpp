/*
 * Checks that QPainterCanvas writes exact pixels into a QImage: a filled rectangle, a one-pixel
 * frame and a gradient, each read back by colour.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "analyzer/app/view/gradient_fill.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {
namespace {

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

TEST(QPainterCanvas, RectanglesCoverExactlyTheirPixels)
{
    QImage img = Blank(20, 20);
    {
        QPainter p(&img);
        QPainterCanvas c(p);
        c.Brush.Color = 0x0000FF;  // red
        // Right and bottom edges are exclusive: {2, 2, 5, 4} paints columns 2 to 4 and rows 2 to
        // 3, as (5,3) and (4,4) staying white show.
        c.FillRect({2, 2, 5, 4});
        // Colours are given as 0xBBGGRR, so 0x80511C reads back as (28, 81, 128); (11,11) stays
        // white because the frame is one pixel wide.
        c.FrameRect({10, 10, 13, 13}, 0x80511C);
    }
    EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(4, 3), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 3), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(28, 81, 128));
    EXPECT_EQ(img.pixelColor(12, 12), QColor(28, 81, 128));
    EXPECT_EQ(img.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(13, 13), QColor(Qt::white));
}

TEST(QPainterCanvas, DrawsGradientPixelsUnchanged)
{
    QImage img = Blank(6, 4);
    {
        QPainter p(&img);
        QPainterCanvas c(p);
        GradientFill(1, 1, c, 0x0000FF, 0x00FF00, 0, 0, 4, 2);
    }
    // The expected values are exact, so any blending by the canvas would fail them.
    EXPECT_EQ(img.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(2, 1), QColor(192, 63, 0));
    EXPECT_EQ(img.pixelColor(4, 2), QColor(32, 96, 0));
    EXPECT_EQ(img.pixelColor(5, 2), QColor(Qt::white));
}

}  // namespace
}  // namespace velmora
