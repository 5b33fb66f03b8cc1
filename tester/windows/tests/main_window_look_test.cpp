#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tester/windows/tandrel_windows.h"
#include "tester_fakes.h"

namespace velmora {
namespace {

using test::TesterFakes;

class TandrelLook : public ::testing::Test, protected TesterFakes {
protected:
    void SetUp() override
    {
        services = ServicesIn(dir.path().toStdString());
        windows = std::make_unique<TandrelWindows>(services);
        main = windows->fmMain.get();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    QTemporaryDir dir;
    TesterServices services;
    std::unique_ptr<TandrelWindows> windows;
    TfmMain* main = nullptr;
};

std::string Name(const QColor& c) { return c.name().toStdString(); }

int Distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Each tool button shows a picture of its own, 16 x 16, and no text.
TEST_F(TandrelLook, EveryToolButtonShowsItsOwnPicture)
{
    const QAction* buttons[] = {main->ToolButton1, main->ToolButton2, main->ToolButton3,
                                main->ToolButton4, main->ToolButton12, main->ToolButton13};
    std::vector<QImage> pictures;
    for (const QAction* button : buttons) {
        SCOPED_TRACE(button->toolTip().toStdString());
        EXPECT_TRUE(button->text().isEmpty());
        const QImage picture = button->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(16, 16));
        for (const QImage& other : pictures) EXPECT_NE(picture, other) << "two buttons share a picture";
        pictures.push_back(picture);
    }
}

// The form is dark; its colour must not reach the tool bar or the status bar,
// whose texts are drawn in the platform's dark window text.
TEST_F(TandrelLook, ToolBarIsMenuColouredAndStatusBarStandard)
{
    const QColor form = main->palette().color(QPalette::Window);
    ASSERT_EQ(form, QColor(52, 52, 52));
    auto* toolBar = main->findChild<QToolBar*>("ToolBar1");
    QStatusBar* statusBar = main->statusBar();
    ASSERT_TRUE(toolBar);
    main->StatusBar1Panels[0]->setText(QStringLiteral("编号:"));

    const struct {
        const char* what;
        QWidget* bar;
        QPalette platform;
        QPoint empty;  // a point of the bar's own background
    } bars[] = {
        {"ToolBar1", toolBar, QApplication::palette("QMenu"), {toolBar->width() - 4, toolBar->height() / 2}},
        {"StatusBar1", statusBar, QApplication::palette("QStatusBar"),
         main->StatusBar1Panels[3]->mapTo(statusBar, main->StatusBar1Panels[3]->rect().center())},  // empty
    };
    for (const auto& b : bars) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(Name(b.bar->palette().color(QPalette::Window)), Name(b.platform.color(QPalette::Window)));
        EXPECT_EQ(Name(b.bar->palette().color(QPalette::WindowText)), Name(b.platform.color(QPalette::WindowText)));
        // The style may shade the bar a little; it must stay near the platform's colour.
        const QColor shown = b.bar->grab().toImage().pixelColor(b.empty);
        EXPECT_GT(Distance(shown, form), 200) << "drawn " << Name(shown);
        EXPECT_LT(Distance(shown, b.platform.color(QPalette::Window)), 40) << "drawn " << Name(shown);
    }
    // The panels' captions read dark on light.
    QLabel* number = main->StatusBar1Panels[0];
    EXPECT_EQ(Name(number->palette().color(QPalette::Window)),
              Name(QApplication::palette("QStatusBar").color(QPalette::Window)));
    EXPECT_GT(Distance(number->palette().color(QPalette::WindowText), number->palette().color(QPalette::Window)), 300);
}

// As the platform's status bar places its parts: side by side from the left
// edge, the last panel running to the right edge, however wide the window; a
// window narrower than the panels cuts them, each as wide as ever.
TEST_F(TandrelLook, TheLastStatusPanelRunsToTheBarsRightEdge)
{
    QStatusBar* bar = main->statusBar();
    for (const int width : {195, 458, 700}) {
        SCOPED_TRACE(width);
        main->resize(width, 446);
        QApplication::processEvents();
        ASSERT_EQ(bar->width(), width);
        const int lefts[] = {0, 70, 170, 370, std::max(width, 420)};
        for (int i = 0; i < 4; ++i) {
            const QLabel* panel = main->StatusBar1Panels[static_cast<size_t>(i)];
            EXPECT_EQ(panel->mapTo(bar, QPoint(0, 0)).x(), lefts[i]) << "panel " << i;
            EXPECT_EQ(panel->mapTo(bar, QPoint(panel->width(), 0)).x(), lefts[i + 1]) << "panel " << i;
        }
    }
    EXPECT_EQ(main->StatusBar1Panels[3]->font().pixelSize(), main->StatusBar1Panels[0]->font().pixelSize())
        << "where the warning has room it keeps the panels' size";
}

TEST(AboutPlace, CentredOnTheScreen)
{
    const struct {
        QSize outer;
        QRect screen;
        QPoint place;
    } cases[] = {
        {{248, 338}, {0, 0, 1024, 768}, {388, 215}},
        {{250, 340}, {0, 0, 1024, 768}, {387, 214}},    // odd pixel to the right and bottom
        {{248, 338}, {1920, 0, 1280, 1024}, {2436, 343}},  // a second screen to the right
        {{248, 338}, {0, 0, 201, 301}, {-23, -18}},     // a screen too small: truncated toward zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenCentredPlace(c.outer, c.screen), c.place)
            << c.screen.width() << "x" << c.screen.height() << "+" << c.screen.x();
}

TEST_F(TandrelLook, AboutOpensOnTheScreenCentreNotOverTheMainWindow)
{
    const QRect screen = main->screen()->geometry();
    main->move(screen.x() + 10, screen.y() + 20);  // away from the middle, so the two centres differ
    TfmAbout& about = *windows->fmAbout;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        // The first time the frame is not known before the box shows: half a frame's width is allowed.
        const QRect outer = about.frameGeometry();
        const int slack = (outer.width() - about.width()) / 2 + 1;
        EXPECT_LE((outer.center() - screen.center()).manhattanLength(), 2 * slack)
            << outer.x() << "," << outer.y() << " on " << screen.width() << "x" << screen.height();
        about.hide();
        main->move(main->pos() + QPoint(30, 30));
    }
}

}  // namespace
}  // namespace velmora
