// The items of the two format lists and the cells of the air-conditioner
// results grid.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace velmora {

// StdDecodeCmbDrawItem: the gradient background, then "n: name" in white.
void PaintFormatListItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground, int index,
                         const std::string& name);

// StringGrid1DrawCell: values (odd columns) in red from the left, labels
// (even columns) in black ending 2 pixels before the right edge.
void PaintAirGridCell(TCanvas& canvas, const TRect& rect, TColor cellBackground, int column,
                      const std::string& text);

}  // namespace velmora
