/*
 * Paints owner-drawn items. A format-list item copies a ready-made background image, then writes
 * its numbered name over it in white. A grid cell is filled with a solid colour, and its text is
 * aligned by whether the column is odd or even.
 */
#include "list_item_paint.h"

namespace velmora {

void PaintFormatListItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground, int index,
                         const std::string& name)
{
    canvas.Draw(rect.Left, rect.Top, itemBackground);
    // A clear brush keeps the gradient visible behind the letters.
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = 0xFFFFFF;
    // The text sits one pixel right of and one pixel above the corner; index 0 is shown as "1: ".
    canvas.TextOut(rect.Left + 1, rect.Top - 1, std::to_string(index + 1) + ": " + name);
}

void PaintUserDefFormatItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground, int index,
                            const std::string& name)
{
    canvas.Draw(rect.Left, rect.Top, itemBackground);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = 0xFFFFFF;
    // No offset and no +1 here, so index 0 is shown as "0: ".
    canvas.TextOut(rect.Left, rect.Top, std::to_string(index) + ": " + name);
}

void PaintAirGridCell(TCanvas& canvas, const TRect& rect, TColor cellBackground, int column,
                      const std::string& text)
{
    canvas.Brush = {cellBackground, TBrushStyle::Solid};
    canvas.FillRect(rect);
    if (column % 2 == 1) {
        canvas.Font.Color = 0x0000FF;
        canvas.TextOut(rect.Left + 2, rect.Top, text);
    } else {
        canvas.Font.Color = 0;
        // The measured text width is taken from the right edge, which right-aligns the label.
        canvas.TextOut(rect.Right - 2 - canvas.TextWidth(text), rect.Top, text);
    }
    // The colour is set back to black, so the next cell starts from black.
    canvas.Font.Color = 0;
}

}  // namespace velmora
