// How the analyzer's own labels, check boxes, radio boxes and group boxes
// paint themselves: every caption with a one-pixel light shadow, frames in
// dark blue, ticks and radio marks in green.
#pragma once

#include <string>

#include "platform/drawing/canvas.h"

namespace velmora {

inline constexpr TColor kFrameBlue = 0x80511C;
inline constexpr TColor kMarkGreen = 0x21A121;
inline constexpr TColor kDefaultShadow = 0xFFFFFF;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// What a widget paints with: its size, caption, colours and font.
struct TOwnWidgetLook {
    int Width = 0;
    int Height = 0;
    std::string Caption;
    TColor Color = 0xC8D0D4;  // the widget's background
    TColor ShadowColor = kDefaultShadow;
    TFont Font{"宋体", 9, 0};
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool Checked = false;
};

// The box of a check box and the square of a radio box.
TRect CheckBoxRect(const TOwnWidgetLook& look);
TRect RadioSquareRect(const TOwnWidgetLook& look);

// Where a check or radio box draws its caption, its shadow one row above:
// 2 pixels right of a left box or at the left edge, at row 1 where the font's
// glyphs fit the box below it, else as high as keeps the caption's own pixels
// inside; a glyph reaching left of its origin moves it right as far.
TPoint CheckBoxCaptionOrigin(TCanvas& canvas, const TOwnWidgetLook& look);

void PaintMyLabel(TCanvas& canvas, const TOwnWidgetLook& look);
void PaintMyCheckBox(TCanvas& canvas, const TOwnWidgetLook& look);
void PaintMyRadioBox(TCanvas& canvas, const TOwnWidgetLook& look);
void PaintMyGroupBox(TCanvas& canvas, const TOwnWidgetLook& look);

}  // namespace velmora
