// The items of the two format lists and the cells of the air-conditioner
// results grid.
#pragma once

#include <string>

#include "platform/drawing/canvas.h"

namespace velmora {

// StdDecodeCmbDrawItem: the gradient background, then "n: name" in white,
// the items numbered from 1 as the format table counts them.
void PaintFormatListItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground, int index,
                         const std::string& name);

// cmbUserDefDecodeDrawItem: the same background, then "i: name" in white at
// the item's top-left corner, numbered from 0 as the format editor's list
// numbers the same formats.
void PaintUserDefFormatItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground, int index,
                            const std::string& name);

// StringGrid1DrawCell: values (odd columns) in red from the left, labels
// (even columns) in black ending 2 pixels before the right edge.
void PaintAirGridCell(TCanvas& canvas, const TRect& rect, TColor cellBackground, int column,
                      const std::string& text);

}  // namespace velmora
