// The four-corner colour gradient of the caption bar and of the item
// backgrounds of the owner-drawn lists.
#pragma once

#include "platform/drawing/canvas.h"

namespace velmora {

// The gradient as pixels: each edge interpolates between its two corners,
// then each row between its left and right edge, every step truncating
// toward zero. An empty size gives an empty picture.
TRgbImage GradientPixels(TColor topLeft, TColor topRight, TColor bottomLeft, TColor bottomRight, int width,
                         int height);

// Draws the gradient with its top-left corner at (x, y), in one call.
void GradientFill(int x, int y, TCanvas& canvas, TColor topLeft, TColor topRight, TColor bottomLeft,
                  TColor bottomRight, int width, int height);

}  // namespace velmora
