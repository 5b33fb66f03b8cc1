/*
 * Paints the own labels, check boxes, radio boxes and group boxes from a TOwnWidgetLook. The
 * client is filled with the background, then the caption is drawn twice for a shadow, then the box
 * and its mark are drawn on top. A radio box first runs the whole check-box painting, then covers
 * that box with its own square, so the square must come second. The caption position is measured
 * from the font's ink, so the text stays inside the control.
 */
#include "own_widgets_paint.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

void FillClient(TCanvas& canvas, const TOwnWidgetLook& look)
{
    canvas.Brush = {look.Color, TBrushStyle::Solid};
    canvas.FillRect({0, 0, look.Width, look.Height});
}

// Caption in the shadow colour first, then in the font colour at (x2, y2).
void ShadowedCaption(TCanvas& canvas, const TOwnWidgetLook& look, int x1, int y1, int x2, int y2)
{
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font = look.Font;
    canvas.Font.Color = look.ShadowColor;
    canvas.TextOut(x1, y1, look.Caption);
    canvas.Font.Color = look.Font.Color;
    canvas.TextOut(x2, y2, look.Caption);
}

}  // namespace

TRect CheckBoxRect(const TOwnWidgetLook& look)
{
    // A left-justified look puts the box at the left; any other alignment puts it at the right
    // edge.
    if (look.Alignment == TAlignment::taLeftJustify) return {0, 0, 12, 12};
    return {look.Width - 12, 0, look.Width, 12};
}

TRect RadioSquareRect(const TOwnWidgetLook& look)
{
    if (look.Alignment == TAlignment::taLeftJustify) return {0, 0, 13, 13};
    return {look.Width - 13, 0, look.Width, 13};
}

TPoint CheckBoxCaptionOrigin(TCanvas& canvas, const TOwnWidgetLook& look)
{
    // The caption starts 2 pixels after a left box, or at x 0 when the box is on the right; y
    // starts at 1.
    TPoint at{look.Alignment == TAlignment::taLeftJustify ? CheckBoxRect(look).Right + 2 : 0, 1};
    if (look.Caption.empty()) return at;
    canvas.Font = look.Font;
    const TRect own = canvas.TextInk(look.Caption);
    // The font's descender counts too, so the captions of one font share a baseline.
    const int bottom = std::max(own.Bottom, canvas.TextInk("Hg").Bottom);
    // For example, with height 13 and an ink bottom of 14, 1 + 14 > 13, so Y becomes -1.
    if (at.Y + bottom > look.Height) at.Y = look.Height - bottom;
    // The top check comes last, so when the ink cannot fit both ways, its top stays visible rather
    // than its bottom.
    if (at.Y + own.Top < 0) at.Y = -own.Top;
    if (at.X + own.Left < 0) at.X = -own.Left;
    return at;
}

void PaintMyLabel(TCanvas& canvas, const TOwnWidgetLook& look)
{
    FillClient(canvas, look);
    ShadowedCaption(canvas, look, 0, 0, 1, 1);
}

void PaintMyCheckBox(TCanvas& canvas, const TOwnWidgetLook& look)
{
    const TRect box = CheckBoxRect(look);
    FillClient(canvas, look);
    const TPoint at = CheckBoxCaptionOrigin(canvas, look);
    ShadowedCaption(canvas, look, at.X, at.Y - 1, at.X, at.Y);  // the shadow sits one pixel above the text
    canvas.Brush = {look.Color, TBrushStyle::Solid};
    // The box is filled after the caption, so any caption ink inside it is covered.
    canvas.FillRect(box);
    canvas.FrameRect(box, kFrameBlue);
    if (look.Checked) {
        canvas.Pen = {kMarkGreen, 1, TPenStyle::Solid};
        // Three polylines one pixel apart give a tick three pixels thick. Its points are (3,5),
        // (5,7) and (9,3) from the box corner, moved down by 0, 1 and 2.
        for (int d = 0; d < 3; ++d) {
            const std::array<TPoint, 3> tick = {TPoint{box.Left + 3, box.Top + 5 + d},
                                                TPoint{box.Left + 5, box.Top + 7 + d},
                                                TPoint{box.Left + 9, box.Top + 3 + d}};
            canvas.Polyline(tick);
        }
    }
}

void PaintMyRadioBox(TCanvas& canvas, const TOwnWidgetLook& look)
{
    // The check-box painting runs first, tick included; the 13-pixel square then covers the
    // 12-pixel box.
    PaintMyCheckBox(canvas, look);
    const TRect square = RadioSquareRect(look);
    canvas.Brush = {look.Color, TBrushStyle::Solid};
    canvas.FillRect(square);
    canvas.Pen = {kFrameBlue, 1, TPenStyle::Solid};
    canvas.Rectangle(square);
    if (look.Checked) {
        canvas.Pen = {kMarkGreen, 1, TPenStyle::Solid};
        canvas.Brush = {kMarkGreen, TBrushStyle::Solid};
        // The dot uses fixed rows 4 to 9; this matches the square, whose top is 0 in both
        // alignments.
        canvas.Rectangle({square.Left + 4, 4, square.Left + 9, 9});
    }
}

void PaintMyGroupBox(TCanvas& canvas, const TOwnWidgetLook& look)
{
    canvas.Font = look.Font;
    // Half the text height, less one, puts the frame's top line through the middle of the caption.
    const int h = canvas.TextHeight("0");
    canvas.Pen = {kFrameBlue, 1, TPenStyle::Solid};
    canvas.Brush = {look.Color, TBrushStyle::Solid};
    // The corners are rounded with a 10 by 10 ellipse.
    canvas.RoundRect({0, h / 2 - 1, look.Width, look.Height}, 10, 10);
    if (look.Caption.empty()) return;
    // The shadow band in the background colour also hides the frame line behind the caption.
    canvas.Brush = {look.Color, TBrushStyle::Solid};
    canvas.Font.Color = look.ShadowColor;
    // The shadow is drawn one pixel left of and above the caption at (8, 0).
    canvas.TextOut(7, -1, look.Caption);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = look.Font.Color;
    canvas.TextOut(8, 0, look.Caption);
}

}  // namespace velmora
