/*
 * Drives the four widget painters on a recording canvas and checks the drawing operations they
 * record. The checks cover the shadow drawn before the text, the box or square placed by
 * alignment, the green tick and centre, and the group box's frame and caption band. They also
 * cover how the check-box caption moves to keep a font's ink inside a short box.
 */
#include <gtest/gtest.h>

#include "analyzer/app/view/own_widgets_paint.h"
#include "platform/tests/recording_canvas.h"

namespace velmora {
namespace {

using namespace velmora::test;

using Kind = TDrawOp::Kind;

// The pointers point into c.Ops, so they hold only while c lives unchanged.
std::vector<const TDrawOp*> OfKind(const RecordingCanvas& c, Kind kind)
{
    std::vector<const TDrawOp*> out;
    for (const TDrawOp& op : c.Ops)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

TEST(OwnWidgets, LabelShadowThenTextOnePixelDownRight)
{
    RecordingCanvas c;
    // A fill, the shadow at (0, 0), then the text at (1, 1) in the font's colour: three operations
    // in all.
    PaintMyLabel(c, {.Width = 50, .Height = 14, .Caption = "A&B", .Color = 0x123456, .Font = {"宋体", 9, 0x0000FF}});
    ASSERT_EQ(c.Ops.size(), 3u);
    EXPECT_EQ(c.Ops[0].kind, Kind::FillRect);
    EXPECT_EQ(c.Ops[0].brush.Color, 0x123456u);
    EXPECT_EQ(c.Ops[1].text, "A&B");  // "&" is drawn as it stands
    EXPECT_EQ(c.Ops[1].rect.Left, 0);
    EXPECT_EQ(c.Ops[1].font.Color, kDefaultShadow);
    EXPECT_EQ(c.Ops[1].brush.Style, TBrushStyle::Clear);
    EXPECT_EQ((TPoint{c.Ops[2].rect.Left, c.Ops[2].rect.Top}), (TPoint{1, 1}));
    EXPECT_EQ(c.Ops[2].font.Color, 0x0000FFu);
}

TEST(OwnWidgets, CheckBoxPlacesBoxAndCaptionByAlignment)
{
    struct Case { TAlignment align; int width; TRect box; int captionX; };
    // Right-justified puts the 12-pixel box at the right edge and the caption at 0; left-justified
    // puts the box at 0 and the caption at 12 + 2.
    const Case cases[] = {
        {TAlignment::taRightJustify, 96, {84, 0, 96, 12}, 0},
        {TAlignment::taLeftJustify, 96, {0, 0, 12, 12}, 14},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        PaintMyCheckBox(c, {.Width = k.width, .Height = 14, .Caption = "x", .Alignment = k.align});
        const auto frames = OfKind(c, Kind::FrameRect);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0]->rect, k.box);
        EXPECT_EQ(frames[0]->color, kFrameBlue);
        const auto texts = c.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->rect.Left, k.captionX);
        EXPECT_EQ(texts[0]->rect.Top, 0);  // shadow above the text
        EXPECT_EQ(texts[1]->rect.Top, 1);
        EXPECT_TRUE(OfKind(c, Kind::Polyline).empty());
    }
}

TEST(OwnWidgets, CheckedBoxDrawsAThreePixelTick)
{
    RecordingCanvas c;
    PaintMyCheckBox(c, {.Width = 96, .Height = 14, .Alignment = TAlignment::taRightJustify, .Checked = true});
    const auto ticks = OfKind(c, Kind::Polyline);
    ASSERT_EQ(ticks.size(), 3u);
    // The tick points sit 3, 5 and 9 pixels right of the box's left edge 84, and each stroke lies
    // one row lower than the one before.
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(ticks[static_cast<size_t>(d)]->points,
                  (std::vector<TPoint>{{87, 5 + d}, {89, 7 + d}, {93, 3 + d}}));
        EXPECT_EQ(ticks[static_cast<size_t>(d)]->pen.Color, kMarkGreen);
    }
}

TEST(OwnWidgets, RadioBoxSquareAndCentre)
{
    RecordingCanvas c;
    PaintMyRadioBox(c, {.Width = 113, .Height = 14, .Alignment = TAlignment::taRightJustify, .Checked = true});
    const auto rects = OfKind(c, Kind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // A 13-pixel square against the right edge, then a 5-pixel centre inset by 4 on each side.
    EXPECT_EQ(rects[0]->rect, (TRect{100, 0, 113, 13}));
    EXPECT_EQ(rects[0]->pen.Color, kFrameBlue);
    EXPECT_EQ(rects[1]->rect, (TRect{104, 4, 109, 9}));
    EXPECT_EQ(rects[1]->brush.Color, kMarkGreen);
}

TEST(OwnWidgets, GroupBoxFrameAndShadowBand)
{
    RecordingCanvas c;
    c.CharHeight = 12;
    PaintMyGroupBox(c, {.Width = 200, .Height = 80, .Caption = "采样器工作模式", .Color = 0x00FF00});
    const auto frame = OfKind(c, Kind::RoundRect);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->rect, (TRect{0, 5, 200, 80}));
    const auto texts = c.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The shadow is drawn on a solid brush of the widget's colour, one pixel up and left of the
    // text at (8, 0).
    EXPECT_EQ((TPoint{texts[0]->rect.Left, texts[0]->rect.Top}), (TPoint{7, -1}));
    EXPECT_EQ(texts[0]->brush.Style, TBrushStyle::Solid);  // covers the frame line behind it
    EXPECT_EQ(texts[0]->brush.Color, 0x00FF00u);
    EXPECT_EQ((TPoint{texts[1]->rect.Left, texts[1]->rect.Top}), (TPoint{8, 0}));
    EXPECT_EQ(texts[1]->brush.Style, TBrushStyle::Clear);

    RecordingCanvas empty;
    PaintMyGroupBox(empty, {.Width = 200, .Height = 80});
    // An empty caption still gets its frame but no text.
    EXPECT_TRUE(empty.Texts().empty());
    EXPECT_EQ(OfKind(empty, Kind::RoundRect).size(), 1u);
}

// A font whose glyphs reach lower than the box has room for lifts the caption,
// never above the box's top; one that fits stays at row 1.
TEST(OwnWidgets, CheckBoxCaptionRisesIntoAShortBox)
{
    // Reports a chosen ink rectangle, so the placement rule can be driven without real glyphs.
    struct Ink : RecordingCanvas {
        TRect ink;
        TRect TextInk(const std::string&) override { return ink; }
    };
    struct Case { TRect ink; int height; TAlignment align; TPoint text; };
    // Worked: in a 13-row box with ink bottom 14 the last ink row is 13, so y + 13 = 12 gives -1.
    // Ink from 2 to 17 keeps its top in with y + 2 = 0, so -2. Ink from x -1 moves the
    // right-justified caption from 0 to 1.
    const Case cases[] = {
        {{0, 0, 6, 12}, 14, TAlignment::taLeftJustify, {14, 1}},   // fits below row 1
        {{0, 1, 6, 14}, 13, TAlignment::taLeftJustify, {14, -1}},  // lifted: lowest pixel on the last row
        {{0, 2, 6, 17}, 13, TAlignment::taLeftJustify, {14, -2}},  // taller than the box: its top stays in
        {{-1, 1, 6, 13}, 13, TAlignment::taRightJustify, {1, 0}},  // reaching left of x = 0: moved right
    };
    for (const Case& k : cases) {
        Ink c;
        c.ink = k.ink;
        PaintMyCheckBox(c, {.Width = 96, .Height = k.height, .Caption = "x", .Alignment = k.align});
        const auto texts = c.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ((TPoint{texts[1]->rect.Left, texts[1]->rect.Top}), k.text) << k.ink.Bottom;
        EXPECT_EQ(texts[0]->rect.Top, k.text.Y - 1) << "the shadow one row above";
    }
}

}  // namespace
}  // namespace velmora
