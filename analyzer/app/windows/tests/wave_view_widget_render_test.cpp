#include <gtest/gtest.h>

#include <QScrollBar>
#include <cstdlib>

#include "analyzer/app/windows/tests/wave_view_widget_fixture.h"
#include "platform/qt/qpainter_canvas.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::Fill;
using test::WaveViewFixture;

QColor Pixel(const TWaveViewWidget& view, int x, int y) { return view.Bitmap().pixelColor(x, y); }

struct RenderFixture : WaveViewFixture {
    RenderFixture()
    {
        colors.BGColor = RGBColor(0x10, 0x20, 0x30);
        colors.WaveColor = RGBColor(0x00, 0xFF, 0x00);
        view.SetColors(colors);
    }
    TWaveColors colors;
};

TEST(WaveViewRender, BackgroundAndTraceColours)
{
    RenderFixture f;
    // Lane 0: a 9 ms mark over x = 5 .. 185 (lower line, y = 55), then a 4.5 ms space up to
    // x = 275 (upper line, y = 20).
    Fill(f.lanes[0], {9000, 4500, 560});
    f.view.RedrawWave();
    const QColor bg = ToQColor(f.colors.BGColor);
    const QColor wave = ToQColor(f.colors.WaveColor);
    EXPECT_EQ(Pixel(f.view, 21, 30), bg);   // between the trace lines, off the grid
    EXPECT_EQ(Pixel(f.view, 700, 300), bg); // below the last ruler
    EXPECT_EQ(Pixel(f.view, 50, 55), wave);
    EXPECT_EQ(Pixel(f.view, 160, 55), wave);
    EXPECT_EQ(Pixel(f.view, 50, 20), bg);   // no high level during the mark
    EXPECT_EQ(Pixel(f.view, 230, 20), wave);
    EXPECT_EQ(Pixel(f.view, 185, 38), wave); // the rising edge at the end of the mark
    EXPECT_EQ(Pixel(f.view, 50, 135), bg);  // lane 1 is empty: no trace

    // Inverted: the mark is drawn on the upper line.
    f.view.SetInvert(true);
    EXPECT_EQ(Pixel(f.view, 50, 20), wave);
    EXPECT_EQ(Pixel(f.view, 50, 55), bg);
}

TEST(WaveViewRender, ScrollingMovesTheTrace)
{
    RenderFixture f;
    Fill(f.lanes[3], {9000, 4500, 9000, 4500});
    f.view.UpdateScrollBar(0);
    f.view.ScrollBar1->setValue(100);  // the first level ends at x = 85 now
    const QColor wave = ToQColor(f.colors.WaveColor);
    EXPECT_EQ(Pixel(f.view, 50, 295), wave);   // lower line of lane 3 (top 260)
    EXPECT_EQ(Pixel(f.view, 130, 260), wave);  // the space, upper line
    EXPECT_NE(Pixel(f.view, 130, 295), wave);
}

// Writes the picture for a look when VELMORA_WAVE_PNG names a file.
TEST(WaveViewRender, PictureForALook)
{
    const char* out = std::getenv("VELMORA_WAVE_PNG");
    if (!out) GTEST_SKIP() << "set VELMORA_WAVE_PNG to save the picture";
    WaveViewFixture f;
    Fill(f.lanes[0], Upd6121Durations(0x10EF, 0x5A));
    f.lanes[0].FormatName = "NEC";
    f.lanes[0].CustomCode = 0x10EF;
    f.lanes[0].KeyCode = 5;
    f.lanes[0].RawResult = "10EF-5AA5";
    Fill(f.lanes[1], {9000, 2250, 560});
    f.lanes[1].SourceMode = TChannelMode::cmHistory;
    f.lanes[1].CustomCode = -1;
    Fill(f.lanes[2], std::vector<int32_t>(40, 13));
    f.lanes[3].SourceMode = TChannelMode::cmDisabled;
    f.view.SetMouseMode(TMouseMode::tbTest);
    f.view.Image1MouseDown(TPressButton::mbLeft, 190, 10, {});
    f.view.Image1MouseDown(TPressButton::mbRight, 300, 10, {});
    f.view.UpdateScrollBar(0);
    ASSERT_TRUE(f.view.Bitmap().save(out));
    // The whole widget as shown, with the scroll bar under the picture.
    ASSERT_TRUE(f.view.grab().save(QString::fromUtf8(out) + ".widget.png"));
}

}  // namespace
}  // namespace velmora
