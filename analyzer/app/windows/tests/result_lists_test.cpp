/*
 * Tests that a TResultList highlights in green the characters that changed in its newest line,
 * draws other lines plainly, and scrolls to the newest line. They also test that a
 * TResultPopupMenu copies from or clears only the list it was opened on. GreenRuns grabs the
 * viewport as drawn and scans one row's rectangle column by column. The fixture wires two lists to
 * one shared menu, so each menu test also shows which list the menu acts on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>

#include "analyzer/app/windows/result_lists.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {
namespace {

const std::string kError = "错误";
// kFirst and kSecond differ only at characters 17 ('2' against '3') and 20 ('D' against 'C'), the
// two cells expected on green.
const std::string kFirst = "uPD6121G: 00 FF 12 ED";
const std::string kSecond = "uPD6121G: 00 FF 13 EC";

// A pixel counts as green only with a strong green channel and weak red and blue, so grey or white
// text and background never match.
bool IsGreen(QColor c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; }

// The column ranges [from, to) of line `row` that hold green pixels.
std::vector<std::pair<int, int>> GreenRuns(TResultList& list, int row)
{
    // Grabbing the viewport tests the colours as actually painted, not the model's data.
    const QImage image = list.viewport()->grab().toImage();
    const QRect r = list.visualRect(list.model()->index(row, 0));
    std::vector<std::pair<int, int>> runs;
    // A column counts as green if any pixel in the row's height is green; the scan also stops at
    // the image edge.
    for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
        bool green = false;
        for (int y = r.top(); y <= r.bottom() && !green; ++y) green = IsGreen(image.pixelColor(x, y));
        if (!green) continue;
        // Adjacent green columns merge into one half-open run: green at x = 10, 11, 12 gives (10,
        // 13).
        if (!runs.empty() && runs.back().second == x) runs.back().second = x + 1;
        else runs.emplace_back(x, x + 1);
    }
    return runs;
}

struct ResultListTest : ::testing::Test {
    ResultListTest()
    {
        // Both lists get the same menu, so a menu test can tell whether an action reached the list
        // it was opened on or the other one.
        for (TResultList* l : {&list, &other}) {
            l->resize(400, 80);
            l->SetErrorText(kError);
            l->SetPopupMenu(&menu);
        }
    }
    TResultList list;
    TResultList other;
    TResultPopupMenu menu;
};

TEST_F(ResultListTest, NewestLineShowsTheChangedCharactersOnGreen)
{
    list.AppendLine(kFirst);
    list.AppendLine(kSecond);
    EXPECT_EQ(list.visualRect(list.model()->index(1, 0)).height(), kResultLineHeight);

    // Where "3" and "C" stand: after the name and colon, one cell per character.
    const QFontMetrics m(ToQFont(CanvasFontOf(list.font())));
    const QString line = QString::fromStdString(kSecond);
    // "uPD6121G:" is characters 0 to 8; each later character is then placed by adding
    // single-character advances, one cell per character.
    int x = m.horizontalAdvance(line.left(9));
    std::vector<std::pair<int, int>> expected;
    for (int k = 9; k < line.size(); ++k) {
        const int w = m.horizontalAdvance(line.mid(k, 1));
        // With kSecond, k = 17 is '3' and k = 20 is 'C', the two characters that differ from
        // kFirst.
        if (k == 17 || k == 20) expected.emplace_back(x, x + w);
        x += w;
    }
    ASSERT_EQ(line.mid(17, 1), "3");
    ASSERT_EQ(line.mid(20, 1), "C");
    EXPECT_EQ(GreenRuns(list, 1), expected);
    // Appending kSecond took the highlight away from row 0.
    EXPECT_TRUE(GreenRuns(list, 0).empty());  // no longer the newest line
}

TEST_F(ResultListTest, LinesThatDoNotReadAlikeAreDrawnPlainly)
{
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"first line", {kSecond}},
        {"another length", {kFirst, "uPD6121G: 00 FF 13"}},
        {"colon elsewhere", {kFirst, "uPD6121: 00 FF 13 ECC"}},
        {"another name", {kFirst, "uPD6122G: 00 FF 13 EC"}},
        {"failure text", {"uPD6121G: 错误 12 ED", "uPD6121G: 错误 13 EC"}},
    };
    // Each case gets a fresh list, so only its own lines can serve as the earlier line to compare
    // with.
    for (const auto& c : cases) {
        TResultList l;
        l.resize(400, 80);
        l.SetErrorText(kError);
        for (const auto& s : c.lines) l.AppendLine(s);
        for (int row = 0; row < l.count(); ++row) EXPECT_TRUE(GreenRuns(l, row).empty()) << c.what << " " << row;
    }
}

TEST_F(ResultListTest, AppendingScrollsToTheNewestLine)
{
    list.resize(200, 40);
    list.show();
    // Thirty lines overflow a 40-pixel-high list, so the scroll bar gets a nonzero range.
    for (int i = 0; i < 30; ++i) list.AppendLine("uPD6121G: 00 FF " + std::to_string(10 + i) + " ED");
    // Lets pending layout and scrolling run before the scroll bar is read.
    QApplication::processEvents();
    ASSERT_GT(list.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

TEST_F(ResultListTest, MenuCopiesAndClearsTheListItWasOpenedOn)
{
    list.AppendLine(kFirst);
    list.AppendLine(kSecond);
    other.AppendLine("NEC: 1");

    // A mouse context-menu event on the list's viewport opens the shared menu for that list.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), list.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(menu.PopupComponent(), &list);
    EXPECT_TRUE(menu.N28->isEnabled() && menu.N27->isEnabled() && menu.N33->isEnabled());
    menu.hide();

    menu.N28->trigger();
    // N28 puts every line on the clipboard, each ended by CR LF.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kFirst + "\r\n" + kSecond + "\r\n");
    menu.N27->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kSecond);

    // Points the menu at the other list without an event; clearing then empties only that list.
    menu.PopupMenu5Popup(&other);
    menu.N33->trigger();
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(list.count(), 2);
}

TEST_F(ResultListTest, MenuOnAnEmptyListHasItsItemsDisabledAndCopiesNothing)
{
    list.AppendLine(kFirst);
    menu.PopupMenu5Popup(&list);
    menu.N33->trigger();
    ASSERT_EQ(list.count(), 0);

    // Reopened on the now-empty list, all three items must be disabled.
    menu.PopupMenu5Popup(&list);
    EXPECT_FALSE(menu.N28->isEnabled());
    EXPECT_FALSE(menu.N27->isEnabled());
    EXPECT_FALSE(menu.N33->isEnabled());

    QApplication::clipboard()->setText("kept");
    // Calling the click handlers directly bypasses the disabled items; the kept clipboard text
    // shows the handlers themselves copy nothing from an empty list.
    menu.N28Click();
    menu.N27Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

}  // namespace
}  // namespace velmora
