/*
 * Drives TWaveViewWidget through WaveViewFixture, whose lanes are filled with level durations in
 * microseconds, and checks zoom, scrolling, markers, hit testing, hints, lane drag and drop and
 * the hint colour. The numbers follow one mapping the tests bear out: pixel x on the picture
 * stands for Factor × (x + scroll value − 5) µs, and the scroll bar counts pixels at the current
 * zoom. Lanes are 80 pixels high, four of them over y = 0 .. 319; presses and moves below them
 * leave the view as it was.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include "analyzer/app/windows/lane_menu.h"
#include "analyzer/app/windows/tests/wave_view_widget_fixture.h"

namespace velmora {
namespace {

using test::Fill;
using test::WaveViewFixture;

// 20 levels of 9 ms: 180 ms, long enough to scroll at every zoom used here.
std::vector<int32_t> LongCapture() { return std::vector<int32_t>(20, 9000); }

TEST(WaveViewWidget, StartsAtHundredPercentWithMarkersOff)
{
    WaveViewFixture f;
    EXPECT_EQ(f.view.ZoomIndex(), kDefaultZoomIndex);
    // The default zoom is 50 µs a pixel, and the scroll bar has no range until UpdateScrollBar
    // sees a capture.
    EXPECT_EQ(f.view.Factor(), 50);
    EXPECT_EQ(f.view.CursorA(), kNoMarker);
    EXPECT_EQ(f.view.CursorB(), kNoMarker);
    EXPECT_EQ(f.view.CurrentChannel(), 0);
    EXPECT_EQ(f.view.ScrollBar1->maximum(), 0);
    EXPECT_EQ(f.view.Bitmap().size(), QSize(kWaveWidth, kWaveHeight));
}

TEST(WaveViewWidget, ScrollBarFollowsTheLongestLane)
{
    WaveViewFixture f;
    Fill(f.lanes[2], LongCapture());
    f.view.UpdateScrollBar(10000);
    // The range is in pixels: the 180000 µs of lane 2, the only filled lane, over 50 µs a pixel
    // gives 3600.
    EXPECT_EQ(f.view.ScrollBar1->maximum(), 180000 / 50);
    // The argument is a time: 10000 µs at 50 µs a pixel puts the bar at 200.
    EXPECT_EQ(f.view.ScrollBar1->value(), 200);
    EXPECT_EQ(f.view.ScrollBar1->singleStep(), 10);
    EXPECT_EQ(f.view.ScrollBar1->pageStep(), kWaveWidth / 2);
    // The tag holds the factor the bar was laid out for.
    EXPECT_EQ(f.view.ScrollTag(), 50);
    f.view.UpdateScrollBar(10'000'000);  // past the end: clamped
    EXPECT_EQ(f.view.ScrollBar1->value(), 3600);
}

TEST(WaveViewWidget, ZoomKeepsTheTimeAtTheLeftEdge)
{
    WaveViewFixture f;
    Fill(f.lanes[0], LongCapture());
    f.view.UpdateScrollBar(0);
    f.view.ScrollBar1->setValue(200);  // 10000 µs at the left origin
    QSignalSpy spy(&f.view, &TWaveViewWidget::ZoomIndexChanged);

    f.view.ZoomIn();
    EXPECT_EQ(f.view.Factor(), 20);
    // Zooming rescales the bar so the left edge keeps its 10000 µs: 10000 / 20 = 500.
    EXPECT_EQ(f.view.ScrollBar1->value(), 500);
    EXPECT_EQ(f.view.ScrollTag(), 20);
    ASSERT_EQ(spy.count(), 1);
    // Zooming in moves to the next lower index, from the default to 4, and the signal carries the
    // new index.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 4);

    f.view.ZoomOut();
    f.view.ZoomOut();  // 100 µs a pixel
    EXPECT_EQ(f.view.Factor(), 100);
    // Two steps out from 20 reach 100 µs a pixel: 10000 / 100 = 100.
    EXPECT_EQ(f.view.ScrollBar1->value(), 100);

    f.view.Zoom100();
    EXPECT_EQ(f.view.ZoomIndex(), kDefaultZoomIndex);
    EXPECT_EQ(f.view.ScrollBar1->value(), 200);

    f.view.cmbZoomChange(9);  // 1000 µs a pixel
    // 10000 µs / 1000 = 10.
    EXPECT_EQ(f.view.ScrollBar1->value(), 10);
    f.view.cmbZoomChange(42);  // not an item: nothing changes
    EXPECT_EQ(f.view.ZoomIndex(), 9);
}

TEST(WaveViewWidget, ZoomEndsDoNothing)
{
    WaveViewFixture f;
    Fill(f.lanes[0], LongCapture());
    // Index 0 is the finest zoom; zooming in from it leaves both the index and the bar where they
    // were.
    f.view.cmbZoomChange(0);
    f.view.ScrollBar1->setValue(1234);
    QSignalSpy spy(&f.view, &TWaveViewWidget::ZoomIndexChanged);
    f.view.ZoomIn();
    EXPECT_EQ(f.view.ZoomIndex(), 0);
    EXPECT_EQ(f.view.ScrollBar1->value(), 1234);

    f.view.cmbZoomChange(kZoomSteps - 1);
    const int at = f.view.ScrollBar1->value();
    spy.clear();
    f.view.ZoomOut();
    EXPECT_EQ(f.view.ZoomIndex(), kZoomSteps - 1);
    EXPECT_EQ(f.view.ScrollBar1->value(), at);
    // At the last index, zooming out emits no ZoomIndexChanged.
    EXPECT_EQ(spy.count(), 0);

    // The index helpers clamp at both ends: in steps down and stops at 0, out steps up and stops
    // at 11.
    EXPECT_EQ(ZoomInIndex(0), 0);
    EXPECT_EQ(ZoomInIndex(5), 4);
    EXPECT_EQ(ZoomOutIndex(11), 11);
    EXPECT_EQ(ZoomOutIndex(5), 6);
}

TEST(WaveViewWidget, MeasurementClicksSetTheMarkers)
{
    WaveViewFixture f;
    Fill(f.lanes[0], LongCapture());
    f.view.SetMouseMode(TMouseMode::tbTest);
    f.view.UpdateScrollBar(0);
    f.view.ScrollBar1->setValue(10);
    f.view.Image1MouseDown(TPressButton::mbLeft, 105, 30, {});
    // In tbTest mode a left press sets marker A at the pressed time: 50 × (105 + 10 − 5) = 5500
    // µs.
    EXPECT_EQ(f.view.CursorA(), 50 * (105 + 10 - 5));
    EXPECT_EQ(f.view.CursorB(), kNoMarker);
    f.view.Image1MouseDown(TPressButton::mbRight, 5, 330, {});  // anywhere on the picture
    // A right press sets B even below the lanes: 50 × (5 + 10 − 5) = 500 µs.
    EXPECT_EQ(f.view.CursorB(), 50 * 10);
    EXPECT_EQ(f.view.CurrentChannel(), 0);  // measuring never picks a lane
    EXPECT_FALSE(f.view.DragPending());
    EXPECT_FALSE(f.view.PopupMenu1->isVisible());

    // Markers are times: zooming leaves them.
    f.view.ZoomIn();
    EXPECT_EQ(f.view.CursorA(), 5500);
    // Normal mode keeps them as well.
    f.view.SetMouseMode(TMouseMode::tbNormal);
    f.view.Image1MouseDown(TPressButton::mbLeft, 300, 30, {});
    // In tbNormal a press selects a lane and may start a drag instead of moving A.
    EXPECT_EQ(f.view.CursorA(), 5500);
}

TEST(WaveViewWidget, PressBelowTheLanesChangesNothing)
{
    WaveViewFixture f;
    Fill(f.lanes[2], {9000, 4500});
    f.view.Image1MouseDown(TPressButton::mbLeft, 10, 170, {});
    // y = 170 falls in lane 2 (160 .. 239), so it becomes current and a drag waits for the
    // release.
    EXPECT_EQ(f.view.CurrentChannel(), 2);
    EXPECT_TRUE(f.view.DragPending());
    f.view.Image1MouseUp();
    EXPECT_FALSE(f.view.DragPending());

    const QImage before = f.view.Bitmap().copy();
    f.view.Image1MouseDown(TPressButton::mbLeft, 10, 320, {});
    f.view.Image1MouseDown(TPressButton::mbRight, 10, 334, {});
    EXPECT_EQ(f.view.CurrentChannel(), 2);
    EXPECT_FALSE(f.view.DragPending());
    EXPECT_FALSE(f.view.PopupMenu1->isVisible());
    // Presses at y = 320 and 334 lie below the fourth lane: no lane, no drag, no menu and not one
    // pixel redrawn.
    EXPECT_EQ(f.view.Bitmap(), before);
}

TEST(WaveViewWidget, HintFollowsThePointerOverTheLanes)
{
    WaveViewFixture f;
    Fill(f.lanes[1], {9000, 4500, 560});
    EXPECT_EQ(f.view.Hint(), "");
    // x = 100 at 50 µs a pixel: 4750 µs, inside the first level (a mark).
    f.view.Image1MouseMove(100, 90, {});
    // 4750 µs lies in the first 9000 µs level, a mark; the hint gives that level's length, the A-B
    // distance with no markers set, and the level count of 3.
    EXPECT_EQ(f.view.Hint(), "低电平: 9000us\nA-B: 0us\n电平数量:3");
    EXPECT_EQ(f.view.Image1->toolTip().toStdString(), f.view.Hint());
    // Past the end of the capture.
    f.view.Image1MouseMove(700, 90, {});
    // Past the last level the hint names the high level with no duration.
    EXPECT_EQ(f.view.Hint(), "高电平: \nA-B: 0us\n电平数量:3");
    // Below the fourth lane the last hint stays.
    f.view.Image1MouseMove(100, 330, {});
    EXPECT_EQ(f.view.Hint(), "高电平: \nA-B: 0us\n电平数量:3");

    EXPECT_EQ(HintLaneAt(0), 0);
    // The results match y / 80 truncated toward zero, kept only for lanes 0 .. 3: −79 gives 0, −80
    // gives −1 and 320 gives 4, neither a lane.
    EXPECT_EQ(HintLaneAt(-79), 0);  // truncates toward zero
    EXPECT_EQ(HintLaneAt(-80), std::nullopt);
    EXPECT_EQ(HintLaneAt(319), 3);
    EXPECT_EQ(HintLaneAt(320), std::nullopt);
}

TEST(WaveViewWidget, MouseAndDropEventsReachTheView)
{
    WaveViewFixture f;
    Fill(f.lanes[0], {9000, 4500, 560});
    QTest::mousePress(f.view.Image1, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(f.view.CurrentChannel(), 0);
    // A real Qt press on Image1 reaches the same handling as Image1MouseDown.
    EXPECT_TRUE(f.view.DragPending());
    QTest::mouseRelease(f.view.Image1, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_FALSE(f.view.DragPending());

    QMimeData mime;
    mime.setData(kLaneDragMime, "0");
    QDragEnterEvent enter(QPoint(30, 250), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(f.view.Image1, &enter);
    // Only data under kLaneDragMime is accepted.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 250), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(f.view.Image1, &drop);
    // The payload "0" names the source lane; dropping at y = 250, in lane 3, copies lane 0's
    // levels there and decodes lane 3 alone.
    EXPECT_EQ(f.lanes[3].Raw, f.lanes[0].Raw);
    EXPECT_EQ(f.decoded, std::vector<int>{3});

    QMimeData foreign;
    foreign.setText("not a lane");
    QDragEnterEvent refused(QPoint(30, 170), Qt::CopyAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(f.view.Image1, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent other(QPointF(30, 170), Qt::CopyAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(f.view.Image1, &other);
    // Plain text is refused, and its drop leaves lane 2 empty.
    EXPECT_EQ(f.lanes[2].Raw.LevelCount, 0);
}

TEST(WaveViewWidget, HintColourGoesToTheHintWindow)
{
    WaveViewFixture f;
    TWaveColors colors;
    colors.HintColor = RGBColor(0x12, 0x34, 0x56);
    f.view.SetColors(colors);
    // SetColors writes the hint colour into the application-wide tooltip palette.
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0x12, 0x34, 0x56));
}

}  // namespace
}  // namespace velmora
