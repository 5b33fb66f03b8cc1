/*
 * Builds a four-corner gradient as an image of 3 bytes per pixel, row by row. GradientFill draws
 * that image on a canvas in one call.
 */
#include "gradient_fill.h"

namespace velmora {

namespace {
// Step 0 gives `from` exactly, and step stops one short of steps, so `to` is never reached. For
// example, from 0 to 255 at step 1 of 2 gives 255*1/2 = 127.
int Between(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }
}  // namespace

TRgbImage GradientPixels(TColor topLeft, TColor topRight, TColor bottomLeft, TColor bottomRight, int width,
                         int height)
{
    TRgbImage image;
    if (width <= 0 || height <= 0) return image;
    image.Width = width;
    image.Height = height;
    image.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint8_t* p = image.Pixels.data();
    // The channels are taken in red, green, blue order, so each pixel's bytes are R, G, B.
    uint8_t (*const channel[3])(TColor) = {RedOf, GreenOf, BlueOf};
    for (int y = 0; y < height; ++y) {
        int left[3], right[3];
        for (int c = 0; c < 3; ++c) {
            // A row's two edge colours are computed once, then each pixel of the row interpolates
            // between them.
            left[c] = Between(channel[c](topLeft), channel[c](bottomLeft), y, height);
            right[c] = Between(channel[c](topRight), channel[c](bottomRight), y, height);
        }
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) *p++ = static_cast<uint8_t>(Between(left[c], right[c], x, width));
    }
    return image;
}

void GradientFill(int x, int y, TCanvas& canvas, TColor topLeft, TColor topRight, TColor bottomLeft,
                  TColor bottomRight, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    canvas.Draw(x, y, GradientPixels(topLeft, topRight, bottomLeft, bottomRight, width, height));
}

}  // namespace velmora
