/*
 * Checks that both format-list painters draw the gradient image over the whole cell and then the
 * numbered name in white on a clear brush, and that air-grid cells place labels and values from
 * the cell edges.
 */
#include <gtest/gtest.h>

#include "analyzer/app/view/gradient_fill.h"
#include "analyzer/app/view/list_item_paint.h"
#include "platform/tests/recording_canvas.h"

namespace velmora {
namespace {

using namespace velmora::test;

TEST(FormatListItem, GradientThenNumberedNameInWhite)
{
    using Paint = void (*)(TCanvas&, const TRect&, const TRgbImage&, int, const std::string&);
    struct Case {
        const char* list;
        Paint paint;
        const char* text;
        TPoint at;
    };
    // The built-in lists count from 1 and draw one pixel right and up; the
    // user's formats count from 0, as the editor's list does, at the corner.
    const Case cases[] = {
        {"StdDecodeCmb", PaintFormatListItem, "7: uPD6121G", {1, 23}},
        {"cmbUserDefDecode", PaintUserDefFormatItem, "6: uPD6121G", {0, 24}},
    };
    const TRgbImage bg = GradientPixels(0x0000FF, 0x00FF00, 0, 0, 120, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        RecordingCanvas canvas;
        // Index 6 becomes "7: " in the built-in list and "6: " in the user's, at y 23 or 24 for a
        // cell whose top is 24.
        c.paint(canvas, {0, 24, 120, 36}, bg, 6, "uPD6121G");
        ASSERT_EQ(canvas.Ops.size(), 2u);
        EXPECT_EQ(canvas.Ops[0].kind, TDrawOp::Kind::Image);
        EXPECT_EQ(canvas.Ops[0].rect, (TRect{0, 24, 120, 36}));
        EXPECT_EQ(canvas.Ops[1].text, c.text);
        EXPECT_EQ((TPoint{canvas.Ops[1].rect.Left, canvas.Ops[1].rect.Top}), c.at);
        EXPECT_EQ(canvas.Ops[1].font.Color, 0xFFFFFFu);
        EXPECT_EQ(canvas.Ops[1].brush.Style, TBrushStyle::Clear);
    }
}

TEST(AirGridCell, LabelsRightAlignedValuesRedFromTheLeft)
{
    RecordingCanvas c;  // 6 pixels a character
    PaintAirGridCell(c, {72, 12, 144, 24}, 0xFFFFFF, 1, "26");
    PaintAirGridCell(c, {0, 12, 72, 24}, 0xFFFFFF, 0, "温度");
    const auto texts = c.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The value starts 2 pixels right of its cell's left edge 72; the label ends 2 pixels left of
    // its cell's right edge 72.
    EXPECT_EQ(texts[0]->rect.Left, 74);
    EXPECT_EQ(texts[0]->font.Color, 0x0000FFu);
    EXPECT_EQ(texts[1]->rect.Right, 70);
    EXPECT_EQ(texts[1]->font.Color, 0u);
    // The canvas font colour is back to black after the red value.
    EXPECT_EQ(c.Font.Color, 0u);
}

}  // namespace
}  // namespace velmora
