/*
 * Checks the wave view's text formats, level lookup, ruler, level drawing, header, markers,
 * segment labels, scroll setup and pointer hint against a recording canvas. LaneWith sets Display
 * straight from the given levels. Lane 0 draws with its trace top at 20, so its ruler labels sit
 * at 65.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "analyzer/app/view/wave_view.h"
#include "platform/tests/recording_canvas.h"

namespace velmora {
namespace {

using namespace velmora::test;

using Kind = TDrawOp::Kind;

// Copies levels into Raw.Durations, which must hold at least that many, and sets Display equal to
// Raw without a refresh; lane picks that lane's defaults from MakeChannels.
TChannel LaneWith(std::vector<int32_t> levels, int lane = 0)
{
    TChannel c = MakeChannels()[static_cast<size_t>(lane)];
    c.Raw.LevelCount = static_cast<int32_t>(levels.size());
    std::copy(levels.begin(), levels.end(), c.Raw.Durations.begin());
    c.Display = c.Raw;
    return c;
}

std::vector<const TDrawOp*> TextsAt(const RecordingCanvas& c, int y)
{
    std::vector<const TDrawOp*> out;
    for (const TDrawOp* op : c.Texts())
        if (op->rect.Top == y) out.push_back(op);
    return out;
}

TEST(WaveView, TimeLabelsAndDurations)
{
    const struct { int64_t t; const char* ruler; } rulers[] = {
        {0, "0"}, {500, "500us"}, {950, "950us"}, {1000, "1ms"}, {1050, "1.05ms"}, {2500, "2.5ms"}, {5000, "5ms"},
    };
    // Below 1000 the value is in microseconds. From 1000 up it is in milliseconds with up to two
    // decimals and a trailing zero dropped: 1050 is 105 hundredths, "1.05ms", and 2500 is 250,
    // "2.5ms".
    for (const auto& r : rulers) EXPECT_EQ(RulerLabel(r.t), r.ruler) << r.t;
    EXPECT_EQ(DurationText(560), "560");
    EXPECT_EQ(DurationText(9000), "9.00");
    // 1125 rounds to 113 hundredths, (1125 + 5) / 10.
    EXPECT_EQ(DurationText(1125), "1.13");
    EXPECT_EQ(CarrierText(37.92f), "37.92K");
}

TEST(WaveView, LevelLookupGivesBoundariesToTheEarlierLevel)
{
    const TChannel lane = LaneWith({100, 200, 300});
    // The levels end at 100, 300 and 600. A boundary time belongs to the earlier level, and times
    // before 0 or after 600 belong to none.
    const struct { int64_t t; int index; } cases[] = {
        {-1, -1}, {0, 0}, {100, 0}, {101, 1}, {300, 1}, {600, 2}, {601, -1},
    };
    for (const auto& k : cases) EXPECT_EQ(LevelIndexAt(lane.Display, k.t), k.index) << k.t;
    EXPECT_EQ(LevelIndexAt(TWaveRecord{}, 0), -1);
}

TEST(WaveView, RulerTicksAtFiftyMicrosecondsAPixel)
{
    RecordingCanvas c;
    TWaveViewState view;
    DrawChannel(c, LaneWith({}), view, TWaveTexts{});
    // Major ticks fall every 50 pixels, 2500 us apart at 50 us a pixel, with their labels at trace
    // top + 45.
    const auto labels = TextsAt(c, 20 + 45);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[0]->text, "0");
    EXPECT_EQ(labels[1]->text, "2.5ms");
    EXPECT_EQ(labels[2]->text, "5ms");
    // Centred on the ticks at x = 5, 55, 105.
    EXPECT_EQ(labels[1]->rect.Left, 55 - c.TextWidth("2.5ms") / 2);

    RecordingCanvas fine;
    // At one microsecond a pixel the labels step by 50 us.
    view.Factor = 1;
    DrawChannel(fine, LaneWith({}), view, TWaveTexts{});
    const auto fineLabels = TextsAt(fine, 65);
    ASSERT_EQ(fineLabels.size(), 16u);  // x = 5 .. 755 in steps of 50
    EXPECT_EQ(fineLabels[1]->text, "50us");
    EXPECT_EQ(fineLabels[15]->text, "750us");

    RecordingCanvas later;
    // Scroll 950 at factor 1 makes the left edge 950 us.
    view.Scroll = 950;
    DrawChannel(later, LaneWith({}), view, TWaveTexts{});
    const auto laterLabels = TextsAt(later, 65);
    ASSERT_GE(laterLabels.size(), 3u);
    EXPECT_EQ(laterLabels[0]->text, "950us");
    EXPECT_EQ(laterLabels[1]->text, "1ms");
    EXPECT_EQ(laterLabels[2]->text, "1.05ms");
}

// Scroll 37 starts the ticks at p = -37, which is x -32 and time 0, so the next major tick is x
// 18, at 50 pixels or 2500 us.
TEST(WaveView, ScrolledRulerStartsOffTheImage)
{
    RecordingCanvas c;
    TWaveViewState view;
    view.Scroll = 37;
    DrawChannel(c, LaneWith({}), view, TWaveTexts{});
    const auto labels = TextsAt(c, 65);
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text, "0");  // the tick at x = -32
    EXPECT_EQ(labels[1]->text, RulerLabel(50 * 50));
    EXPECT_EQ(labels[1]->rect.Left, 18 - c.TextWidth(labels[1]->text) / 2);
}

TEST(WaveView, LevelsSpanTheirTimeAndCarryTheirDuration)
{
    RecordingCanvas c;
    TWaveViewState view;
    DrawChannel(c, LaneWith({9000, 560}), view, TWaveTexts{});
    const TDrawOp* nine = c.FindText("9.00");
    ASSERT_NE(nine, nullptr);
    // 9000 us at 50 us a pixel spans 180 pixels from x 5. The text row is top + 35 / 2 - 6 = top +
    // 11.
    EXPECT_EQ(nine->rect.Left, 5 + (180 - c.TextWidth("9.00")) / 2 + 2);
    EXPECT_EQ(nine->rect.Top, 20 + 11);
    EXPECT_EQ(c.FindText("560"), nullptr);  // 11 pixels are narrower than the text
    // The mark lies on the lower line from x 5 to 185, the space above from 185 to 196.
    bool markLine = false, spaceLine = false;
    // Level 0 is even and runs along the lower line, top + 35; level 1 is 11 pixels on the upper
    // line.
    for (const TDrawOp& op : c.Ops) {
        if (op.kind != Kind::Line) continue;
        if (op.rect == TRect{5, 55, 185, 55}) markLine = true;
        if (op.rect == TRect{185, 20, 196, 20}) spaceLine = true;
    }
    EXPECT_TRUE(markLine);
    EXPECT_TRUE(spaceLine);

    RecordingCanvas inverted;
    // Invert swaps the lines, so level 0 runs along the top.
    view.Invert = true;
    DrawChannel(inverted, LaneWith({9000, 560}), view, TWaveTexts{});
    bool upperMark = false;
    for (const TDrawOp& op : inverted.Ops)
        if (op.kind == Kind::Line && op.rect == TRect{5, 20, 185, 20}) upperMark = true;
    EXPECT_TRUE(upperMark);
}

TEST(WaveView, HeaderShowsModeCodesAndMarkerCount)
{
    TChannel lane = LaneWith({100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    lane.SourceMode = TChannelMode::cmScroll;
    lane.CustomCode = -1;
    lane.KeyCode = 5;
    lane.FormatName = "M50560";
    RecordingCanvas c;
    TWaveViewState view;
    view.CursorA = 350;   // level 3
    view.CursorB = 1050;  // level 10
    TWaveTexts texts;
    DrawChannel(c, lane, view, texts);
    const auto at = [&](const std::string& t) { return c.FindText(t); };
    // Values follow their labels at the label's x plus its width. The marker count is |3 - 10| + 1
    // = 8, drawn on the header row 20 - 16.
    ASSERT_NE(at("滚动"), nullptr);
    EXPECT_EQ(at("滚动")->rect.Left, 2 + c.TextWidth(texts.sMode));
    ASSERT_NE(at("NO"), nullptr);
    EXPECT_EQ(at("NO")->rect.Left, 260 + c.TextWidth(texts.sCustomCode));
    ASSERT_NE(at("05"), nullptr);
    ASSERT_NE(at("8"), nullptr);
    EXPECT_EQ(at("8")->rect.Left, 700 + c.TextWidth("AB："));
    EXPECT_EQ(at("8")->rect.Top, 4);
    EXPECT_EQ(at("模式：")->font.Color, view.Colors.KeywordColor);
    EXPECT_EQ(at("NO")->font.Color, view.Colors.FontColor);

    RecordingCanvas unset;
    DrawChannel(unset, lane, TWaveViewState{}, texts);
    EXPECT_EQ(unset.FindText("8"), nullptr);  // markers never set: no count
}

// The letters appear only with MeasureMode, at x - 2 on row 315.
TEST(WaveView, MarkersOnlyInMeasureMode)
{
    TWaveViewState view;
    RecordingCanvas normal;
    DrawChannel(normal, LaneWith({}), view, TWaveTexts{});
    EXPECT_EQ(normal.FindText("A"), nullptr);
    view.MeasureMode = true;
    RecordingCanvas measure;
    DrawChannel(measure, LaneWith({}), view, TWaveTexts{});
    const TDrawOp* a = measure.FindText("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.Left, 5 - 2);  // -5 div 50 is 0: drawn at x 5
    EXPECT_EQ(a->rect.Top, 315);
}

TEST(WaveView, SegmentNamesOverADecodedFrame)
{
    // Two M50560-style frames: labels wrap, so "Lead code" stands twice.
    TChannel lane = LaneWith(std::vector<int32_t>(76, 1000));
    // Format 11 has segment labels, and the overlay needs CodeAnalysis as well.
    lane.FormatIndex = 11;
    TWaveViewState view;
    view.Factor = 10;
    view.Width = 100000;  // wide enough for both frames
    view.CodeAnalysis = true;
    RecordingCanvas c;
    DrawChannel(c, lane, view, TWaveTexts{});
    int leads = 0;
    for (const TDrawOp* op : c.Texts())
        if (op->text == "Lead code") ++leads;
    EXPECT_EQ(leads, 2);

    RecordingCanvas off;
    view.CodeAnalysis = false;
    DrawChannel(off, lane, view, TWaveTexts{});
    EXPECT_EQ(off.FindText("Lead code"), nullptr);
}

TEST(WaveView, ScrollSetupKeepsTheLeftTime)
{
    TChannels lanes = MakeChannels();
    lanes[1] = LaneWith(std::vector<int32_t>(100, 1000), 1);  // 100 ms
    // 100 levels of 1000 us make 100000 us: at factor 50 Max is 2000, and left time 10000 sits at
    // 200.
    const TScrollSetup at100 = ScrollSetupFor(lanes, 10000, 50);
    EXPECT_EQ(at100.Max, 2000);
    EXPECT_EQ(at100.Position, 200);
    // At factor 20 the same left time is position 500; LargeChange 375 is half the default width.
    const TScrollSetup zoomed = ScrollSetupFor(lanes, 200 * 50, 20);
    EXPECT_EQ(zoomed.Position, 500);
    EXPECT_EQ(zoomed.Tag, 20);
    EXPECT_EQ(zoomed.LargeChange, 375);
    EXPECT_EQ(ScrollSetupFor(MakeChannels(), 0, 50).Max, 0);
    // A left time past the end is clamped to Max.
    EXPECT_EQ(ScrollSetupFor(lanes, 1 << 30, 50).Position, 2000);
}

TEST(WaveView, PointerHint)
{
    const TChannel lane = LaneWith({560, 1690});
    // Time 100 falls in level 0, an even level, hence the low-level text; A-B is |100 - 1225| =
    // 1125.
    EXPECT_EQ(PointerHint(lane.Display, 100, 100, 1225, TWaveTexts{}), "低电平: 560us\nA-B: 1125us\n电平数量:2");
    // A time past every level gives the high-level text without a duration.
    EXPECT_EQ(PointerHint(lane.Display, 10000, -5, -5, TWaveTexts{}), "高电平: \nA-B: 0us\n电平数量:2");
}

}  // namespace
}  // namespace velmora
