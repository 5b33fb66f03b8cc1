// Every hint of the window stays up 100 s: the tool bar's, the caption bar's
// and the waveform's all go through the one place that shows hints, and it
// asks for that time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <vector>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/hint_timing.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"
#include "wave_view_widget_fixture.h"

namespace velmora {
namespace {

// One call that reached the replaced hint shower: the text, the control it was asked for, and the
// display time in milliseconds the caller passed.
struct ShownHint {
    QString text;
    QWidget* control;
    int msec;
};

class HintTiming : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetHintShow installs the recorder and hands back the shower that was in place. before_
        // keeps it so TearDown can put it back, and until then every hint lands in shown instead
        // of on screen.
        before_ = SetHintShow([this](const QPoint&, const QString& text, QWidget* control, int msec) {
            shown.push_back({text, control, msec});
        });
        qApp->installEventFilter(&filter_);
    }
    void TearDown() override
    {
        // The filter comes off before the old shower returns, so no tooltip event passes through
        // the filter while the recorder is being taken away.
        qApp->removeEventFilter(&filter_);
        SetHintShow(before_);
    }
    // What Qt sends a control the mouse rests on.
    static void RestOn(QWidget* control)
    {
        const QPoint at(3, 3);
        QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
        // sendEvent delivers synchronously, so any hint is already recorded when it returns.
        QApplication::sendEvent(control, &event);
    }

    std::vector<ShownHint> shown;

private:
    THintTiming filter_;
    THintShow before_;
};

TEST_F(HintTiming, EveryControlsHintOfTheWindowStaysAHundredSeconds)
{
    QTemporaryDir dir;
    test::FakeServices services;
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    main.show();
    for (QWidget* control : std::vector<QWidget*>{main.ToolButton11, main.ToolButton3, main.btnMin, main.cmbZoom}) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_FALSE(control->toolTip().isEmpty());
        // Cleared for each control so the size check counts only this rest.
        shown.clear();
        RestOn(control);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, control->toolTip());
        EXPECT_EQ(shown[0].control, control);
        EXPECT_EQ(shown[0].msec, 100000);
    }
}

TEST_F(HintTiming, AControlWithoutAHintShowsItsParentsAsQtDoes)
{
    QWidget outer;
    outer.setToolTip("outer");
    QWidget* inner = new QWidget(&outer);
    outer.show();
    // inner has no tooltip of its own, so the event travels up and the hint is reported for outer.
    RestOn(inner);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "outer");
    EXPECT_EQ(shown[0].control, &outer);
    EXPECT_EQ(shown[0].msec, 100000);
}

TEST_F(HintTiming, TheWaveformsHintStaysAsLong)
{
    test::WaveViewFixture f;
    test::Fill(f.lanes[1], {9000, 4500, 560});
    f.view.Image1MouseMove(100, 90, {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.toStdString(), f.view.Hint());
    EXPECT_EQ(shown[0].control, f.view.Image1);
    EXPECT_EQ(shown[0].msec, 100000);
}

// Without a replacement the hints reach Qt's own tip window.
TEST(HintShow, PutsTheHintIntoQtsTipWindow)
{
    QWidget control;
    control.show();
    // A plain TEST installs no recorder, so the shower in place runs here.
    ShowHint(control.mapToGlobal(QPoint(2, 2)), "a hint", &control);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "a hint");
    // Hidden again so the tip window does not stay up into later tests.
    QToolTip::hideText();
}

}  // namespace
}  // namespace velmora
