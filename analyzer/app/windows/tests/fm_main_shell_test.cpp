/*
 * Checks the main window's frameless shell against its design: control sizes and names after
 * construction, the gradient caption bar and its banner, moving and restoring by the caption,
 * resizing by the border, the Alt shortcuts, the help links, the about box and the board-mode
 * radio boxes. The MainShell fixture builds a TfmMain over a FakeServices recorder with a
 * temporary folder as application path, so opened links and modal dialogs are read from the fake.
 * Tests that show the window drive it with QTest mouse and key events, some sent to its QWindow so
 * that they take the window system's event path.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QUrl>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "analyzer/app/view/gradient_fill.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "fm_main_fakes.h"

namespace velmora {
namespace {

using test::FakeServices;

class MainShell : public ::testing::Test {
protected:
    // dir and services come before main, so both exist when main's initializer uses them.
    QTemporaryDir dir;
    FakeServices services;
    TfmMain main{services, nullptr, dir.path().toStdString() + "/"};
};

TEST(CaptionBarArithmetic, BannerAndCentring)
{
    // For a 21-pixel bar and a 12-pixel banner, the banner's top is 5.
    EXPECT_EQ(BannerTop(21, 12), 5);
    EXPECT_EQ(kBannerLeft, 6);
    // (1024 − 780) / 2 = 122 and (768 − 591) / 2 = 88.5, kept as 88.
    EXPECT_EQ(CentredOrigin(1024, 768, 780, 591), (TPoint{122, 88}));
    // A window one pixel larger than the screen gives (−1) / 2, which is 0, not −1.
    EXPECT_EQ(CentredOrigin(1024, 768, 1025, 769), (TPoint{0, 0}));  // truncates toward zero
}

TEST_F(MainShell, StartsWithTheDesignedWindowAndFields)
{
    EXPECT_EQ(main.size(), QSize(780, 591));
    // Client sits inside the 780 × 591 window, 2 narrower and 6 shorter.
    EXPECT_EQ(main.Client->geometry(), QRect(1, 3, 778, 585));
    EXPECT_EQ(main.FDesignWidth, 780);
    EXPECT_EQ(main.FDesignHeight, 591);
    EXPECT_TRUE(main.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main.FCursorA, -5);
    EXPECT_EQ(main.FCursorB, -5);
    EXPECT_EQ(main.FAppPath, dir.path().toStdString() + "/");
    EXPECT_EQ(main.pnlCaptionParent->height(), 25);
    EXPECT_EQ(main.PaintBox1->height(), 21);
    EXPECT_EQ(main.pnlSysBox->size(), QSize(65, 21));
    EXPECT_EQ(main.btnMax->geometry(), QRect(22, 0, 21, 21));
    EXPECT_EQ(main.btnMax->toolTip(), "居中");
    EXPECT_EQ(main.WaveViewSlot->size(), QSize(751, 335));
    EXPECT_EQ(main.Panel4->height(), 177);
    EXPECT_EQ(main.PageControl1->width(), 520);

    // Decoder list sizes. cmbPort holds eight ports, with "COM8" at index 7; elsewhere index 2 is
    // COM3.
    EXPECT_EQ(main.StdDecodeCmb->count(), 88);
    EXPECT_EQ(main.AirDecodeCmb->count(), 2);
    ASSERT_EQ(main.cmbZoom->count(), 12);
    EXPECT_EQ(main.cmbZoom->currentText(), "100%");
    ASSERT_EQ(main.cmbPort->count(), 8);
    EXPECT_EQ(main.cmbPort->itemText(7), "COM8");
    // The list item bitmap is sized to lbLib's width.
    EXPECT_EQ(main.FListItemBitmap.width(), main.lbLib->width());
    // The fixed standard tolerance sits beside its own label, the averaging one beside its.
    EXPECT_FALSE(main.Edit8->isEnabled());
    EXPECT_TRUE(main.Edit7->isEnabled());
    // True when the label's vertical centre lies between the edit's top and bottom, that is, when
    // the two share a row.
    const auto beside = [](const QWidget* edit, const QWidget* label) {
        return edit->y() <= label->geometry().center().y() && label->geometry().center().y() <= edit->geometry().bottom();
    };
    EXPECT_TRUE(beside(main.Edit8, main.FindLabel("Label16")));
    EXPECT_TRUE(beside(main.Edit7, main.FindLabel("Label15")));

    // Six lower-left tabs: the last is hidden, the first is selected, and the tabs sit at the
    // bottom.
    const QStringList tabs1 = {"标准解码方案", "空调解码方案", "自定义解码方案", "自定义解码设置", "系统设置", "最新消息"};
    ASSERT_EQ(main.PageControl1->count(), tabs1.size());
    for (int i = 0; i < tabs1.size(); ++i) EXPECT_EQ(main.PageControl1->tabText(i), tabs1[i]);
    EXPECT_FALSE(main.PageControl1->isTabVisible(5));
    EXPECT_EQ(main.PageControl1->currentIndex(), 0);
    EXPECT_EQ(main.PageControl1->tabPosition(), QTabWidget::South);
    const QStringList tabs2 = {"历史记录", "文件", "收藏夹"};
    for (int i = 0; i < tabs2.size(); ++i) EXPECT_EQ(main.PageControl2->tabText(i), tabs2[i]);

    // The names the other parts of the window find their controls by.
    for (const char* name : {"StdDecodeCmb", "CheckBox1", "Edit2", "AirDecodeCmb", "Edit3", "StringGrid1",
                             "cmbUserDefDecode", "CheckBox2", "Edit4", "ListBox1", "ListBox2", "lbHistory", "lbLib",
                             "FileListBox1", "cmbPort", "Edit6", "gbBoardMode", "MyRadioBox1", "MyRadioBox4",
                             "CheckBox5", "Invert", "MyCheckBox1", "cmbBGColor", "cmbHintColor", "lbUserDefDecode",
                             "Edit9", "Edit18", "MyLabel1", "Label9", "ToolButton10", "ToolButton11", "tbTest"})
        EXPECT_NE(main.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(main.CheckBox5->Caption(), "声音提示");
    EXPECT_EQ(main.MyCheckBox1->Caption(), "编码分析");
    EXPECT_EQ(main.Invert->Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(main.ToolButton10->toolTip(), "开关");
    EXPECT_EQ(main.ToolButton6->toolTip(), "关于");
}

TEST_F(MainShell, CaptionBarIsTheGradientWithTheBannerInWhite)
{
    const int w = main.PaintBox1->width(), h = main.PaintBox1->height();
    QImage image(w, h, QImage::Format_RGB32);
    main.PaintBox1->render(&image);
    // The render is compared against GradientPixels for the same colours and size, stored as 3
    // bytes per pixel, row by row.
    const TRgbImage expected = GradientPixels(0x0000FF, 0xE15400, 0x000000, 0xE15400, w, h);
    auto pixelAt = [&](int x, int y) {
        const uint8_t* p = &expected.Pixels[(static_cast<size_t>(y) * w + x) * 3];
        return qRgb(p[0], p[1], p[2]);
    };
    // Left of the banner and at the far right nothing but the gradient.
    for (int y = 0; y < h; ++y)
        for (int x : {0, 1, 5, w - 1}) EXPECT_EQ(image.pixel(x, y), pixelAt(x, y)) << x << "," << y;
    // The top-left pixel is expected to be pure red.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // Columns 6 to 99, starting at kBannerLeft, must hold at least one white pixel of the banner.
    bool white = false;
    for (int y = 0; y < h; ++y)
        for (int x = 6; x < 100; ++x) white |= image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);

    // The banner follows the language on the next paint.
    main.Texts.sBanner = Banner::English;
    // Only Texts.sBanner changes, yet the next render differs, so the bar reads the banner text
    // when it paints.
    QImage english(w, h, QImage::Format_RGB32);
    main.PaintBox1->render(&english);
    EXPECT_NE(english, image);
}

TEST_F(MainShell, RestoreCentresTheDesignSizeAndRightDragDoesNothing)
{
    // A non-design size and a known position, so that restoring has something to undo.
    main.show();
    main.resize(500, 400);
    main.move(10, 20);
    // Dragging with the right button does nothing; with the left the window follows.
    QTest::mousePress(main.PaintBox1, Qt::RightButton, {}, QPoint(50, 10));
    // The right-button press and move leave the window at (10, 20).
    QTest::mouseMove(main.PaintBox1, QPoint(80, 30));
    QTest::mouseRelease(main.PaintBox1, Qt::RightButton, {}, QPoint(80, 30));
    EXPECT_EQ(main.pos(), QPoint(10, 20));
    QTest::mousePress(main.PaintBox1, Qt::LeftButton, {}, QPoint(50, 10));
    // The move is built by hand so it carries the held left button. It shifts by (30, 20) from the
    // press at (50, 10), so the window goes from (10, 20) to (40, 40).
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 30), main.PaintBox1->mapToGlobal(QPointF(80, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.PaintBox1, &move);
    QTest::mouseRelease(main.PaintBox1, Qt::LeftButton, {}, QPoint(80, 30));
    EXPECT_EQ(main.pos(), QPoint(40, 40));
    // A double click restores the design size and centres the window on its screen. After the move
    // to (0, 0), btnMax does the same.
    QTest::mouseDClick(main.PaintBox1, Qt::LeftButton);
    EXPECT_EQ(main.size(), QSize(main.FDesignWidth, main.FDesignHeight));
    const QRect screen = main.screen()->geometry();
    const TPoint at = CentredOrigin(screen.width(), screen.height(), main.FDesignWidth, main.FDesignHeight);
    EXPECT_EQ(main.pos(), QPoint(screen.left() + at.X, screen.top() + at.Y));
    main.move(0, 0);
    main.btnMax->click();
    EXPECT_EQ(main.pos(), QPoint(screen.left() + at.X, screen.top() + at.Y));
}

// Through the window system's own mouse events: the press of a double click
// starts no move (a desktop that takes the pointer over for a move would eat
// the second click), the double click restores and centres; a drag moves.
TEST_F(MainShell, ADoubleClickOnTheCaptionRestoresAndOnlyADragMoves)
{
    // Counts move hand-overs, answering as if the desktop took the move over. Clicks and double
    // clicks must never call it; only the drag below may, exactly once.
    int moves = 0;
    main.PaintBox1->OnLeftPress = [&] {
        ++moves;
        return true;  // the desktop took the move over
    };
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.resize(500, 400);
    main.move(10, 20);
    QWindow* window = main.windowHandle();
    // A caption point in window coordinates, because the events go to the QWindow rather than to
    // the widget.
    const QPoint at = main.PaintBox1->mapTo(&main, QPoint(50, 10));

    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(main.size(), QSize(500, 400));
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(main.size(), QSize(780, 591));
    const QRect screen = main.screen()->geometry();
    const TPoint centred = CentredOrigin(screen.width(), screen.height(), 780, 591);
    EXPECT_EQ(main.pos(), QPoint(screen.left() + centred.X, screen.top() + centred.Y));

    const QPoint bar = main.PaintBox1->mapTo(&main, QPoint(50, 10));
    QTest::mousePress(window, Qt::LeftButton, {}, bar);
    // A one-pixel move after the press starts no move; the later 40- and 80-pixel moves start
    // exactly one.
    QTest::mouseMove(window, bar + QPoint(1, 0));
    EXPECT_EQ(moves, 0);  // a tremble of the hand is no drag
    QTest::mouseMove(window, bar + QPoint(40, 5));
    QTest::mouseMove(window, bar + QPoint(80, 5));
    QTest::mouseRelease(window, Qt::LeftButton, {}, bar + QPoint(80, 5));
    EXPECT_EQ(moves, 1);
}

// Grown or shrunk, the caption bar with its buttons, the tool bar and the
// lower pages keep to their sides; back at the design size all is as designed.
TEST_F(MainShell, AlignedPanelsFollowTheWindowsSize)
{
    // Expected rects in a 980 × 691 window. Client is 978 × 685. PaintBox1 runs from 25 to 2 + 65
    // before the right edge, making room for the 65-wide pnlSysBox. Panel2 fills between y = 55
    // and Panel4, which is 177 high. PageControl2 takes from 523 to the right edge.
    struct Panel {
        QWidget* widget;
        QRect grown;  // in a window 200 wider and 100 higher
    };
    const Panel panels[] = {
        {main.Client, {1, 3, 978, 685}},
        {main.pnlCaptionParent, {0, 0, 978, 25}},
        {main.PaintBox1, {25, 2, 978 - 2 - 65 - 25, 21}},
        {main.pnlSysBox, {978 - 2 - 65, 2, 65, 21}},
        {main.Panel1, {0, 25, 978, 30}},
        {main.ToolBar1, {0, 0, 978, 30}},
        {main.Panel2, {0, 55, 978, 685 - 55 - 177}},
        {main.Panel4, {0, 685 - 177, 978, 177}},
        {main.PageControl1, {0, 0, 520, 177}},
        {main.PageControl2, {523, 0, 978 - 523, 177}},
    };
    std::vector<QRect> designed;
    for (const Panel& p : panels) designed.push_back(p.widget->geometry());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Grows the window by 200 × 100 from its 780 × 591 design size.
    main.resize(980, 691);
    for (const Panel& p : panels) EXPECT_EQ(p.widget->geometry(), p.grown) << p.widget->objectName().toStdString();
    // The sampling switch stays at the far right of the tool bar; the picture keeps its size.
    EXPECT_GT(main.ToolButton10->mapTo(main.ToolBar1, QPoint(0, 0)).x(), 900);
    EXPECT_EQ(main.WaveViewSlot->size(), QSize(751, 335));
    // btnMax restores the design size, and every panel must return exactly to the geometry
    // recorded before the window was shown.
    main.btnMax->click();
    for (size_t i = 0; i < std::size(panels); ++i)
        EXPECT_EQ(panels[i].widget->geometry(), designed[i]) << panels[i].widget->objectName().toStdString();
}

// The border resizes the window where the desktop does not do it; the pointer
// shows the edge there and stays an arrow over the controls.
TEST_F(MainShell, TheSizingBorderResizesTheWindow)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.move(0, 0);
    QWindow* window = main.windowHandle();
    struct Drag {
        QPoint from;
        QPoint by;
        QSize size;
        Qt::CursorShape pointer;
    };
    // Window coordinates with the window at (0, 0). Drag 1 starts on the right edge (x = 779) and
    // drag 2 on the bottom (y = 590). Drag 3 starts at the corner (819, 620) of the 820 × 621
    // window the first two made, so the cases must run in this order.
    const Drag drags[] = {
        {{779, 300}, {40, 9}, {820, 591}, Qt::SizeHorCursor},
        {{400, 590}, {7, 30}, {820, 621}, Qt::SizeVerCursor},
        {{819, 620}, {-40, -30}, {780, 591}, Qt::SizeFDiagCursor},
        // Inside the border, on a control: no resize.
        {{776, 300}, {40, 0}, {780, 591}, Qt::ArrowCursor},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.from.x());
        QTest::mouseMove(window, d.from);
        // The pointer shape is read from the child under the point if there is one, otherwise from
        // the window itself.
        EXPECT_EQ(main.childAt(d.from) ? main.childAt(d.from)->cursor().shape() : main.cursor().shape(), d.pointer);
        QTest::mousePress(window, Qt::LeftButton, {}, d.from);
        QTest::mouseMove(window, d.from + d.by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, d.from + d.by);
        EXPECT_EQ(main.size(), d.size);
    }
}

TEST_F(MainShell, AltPTogglesTheSwitchAndAltSShowsTheLargeDisplay)
{
    std::vector<bool> switchStates;
    int largeDisplay = 0;
    // Both handlers are replaced by recorders. switchStates keeps the checked state at each call,
    // so each toggle shows.
    main.ToolButton10Click = [&] { switchStates.push_back(main.ToolButton10->isChecked()); };
    main.ShowLargeDisplay = [&] { ++largeDisplay; };
    main.show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<bool> switches;
        int shows;
    };
    // Expectations are cumulative over the cases. Plain P and S do nothing, Alt+P toggles the
    // switch on, Alt+Ctrl+P still toggles it off, Alt+S shows the display once, and Alt+Q does
    // nothing.
    const Case cases[] = {
        {Qt::Key_P, Qt::NoModifier, {}, 0},
        {Qt::Key_S, Qt::NoModifier, {}, 0},
        {Qt::Key_P, Qt::AltModifier, {true}, 0},
        {Qt::Key_P, Qt::AltModifier | Qt::ControlModifier, {true, false}, 0},
        {Qt::Key_S, Qt::AltModifier, {true, false}, 1},
        {Qt::Key_Q, Qt::AltModifier, {true, false}, 1},
    };
    // Only key releases are sent, so the shortcuts are shown to act on release.
    for (const Case& c : cases) {
        QTest::keyRelease(&main, c.key, c.modifiers);
        EXPECT_EQ(switchStates, c.switches) << c.key;
        EXPECT_EQ(largeDisplay, c.shows) << c.key;
    }
    // From a focused edit the window still sees the key first, once.
    main.activateWindow();
    // The window must be active before an edit inside it can hold the application's focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.Edit6->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), main.Edit6);
    // Alt+P released in a focused edit still reaches the window's handler exactly once, making the
    // third switch call.
    QTest::keyRelease(main.Edit6, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(switchStates.size(), 3u);
}

TEST_F(MainShell, HelpMenuOpensHelpFileHomePageAndMail)
{
    // Before Texts.HelpFile is set, N1 opens the application folder as a file URL. After that it
    // opens folder + "help.htm"; N20 opens the home page link and N22 the support mail link.
    main.N1->trigger();
    main.Texts.HelpFile = "help.htm";
    main.N1->trigger();
    main.N20->trigger();
    main.N22->trigger();
    const QString folder = QUrl::fromLocalFile(dir.path() + "/").toString();
    EXPECT_EQ(services.opened, (QStringList{folder, folder + "help.htm", HomePageLink(), SupportMailLink()}));
    EXPECT_EQ(HomePageLink(), QStringLiteral(VELMORA_HOMEPAGE));
}

TEST_F(MainShell, AboutIsShownModallyAndTheSplashHidesOnFirstShow)
{
    // The about form, passed as the splash, is hidden when the main window is first shown. N23 and
    // ToolButton6 each then show it modally under its object name "fmAbout".
    TfmAbout about(services);
    TfmMain withSplash(services, &about, dir.path().toStdString() + "/");
    about.show();
    withSplash.show();
    EXPECT_FALSE(about.isVisible());
    withSplash.N23->trigger();
    withSplash.ToolButton6->click();
    EXPECT_EQ(services.modal, (QStringList{"fmAbout", "fmAbout"}));
}

TEST_F(MainShell, BoardModeKeepsTheClickedRadioTicked)
{
    main.show();
    // Clicking box 3 twice shows that a second click keeps it ticked; after each click only the
    // clicked box is checked.
    for (int clicked : {0, 3, 3}) {
        QTest::mouseClick(main.MyRadioBoxes[clicked], Qt::LeftButton, {}, QPoint(5, 5));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(main.MyRadioBoxes[i]->Checked(), i == clicked) << clicked << i;
    }
}

}  // namespace
}  // namespace velmora
