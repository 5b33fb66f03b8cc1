/*
 * Checks that the result window stays on top with two large, bold, read-only boxes. The upper box
 * shows the format name and the lower one the result. Once shown, its frame sits 15 pixels from
 * the screen's left edge and 30 pixels above its bottom.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "analyzer/app/windows/fm_show.h"

namespace velmora {
namespace {

TEST(FmShow, LargeBoxesOnTopNearTheScreensBottomLeft)
{
    TfmShow show;
    // Blank, not empty: an empty title shows as the program's name.
    EXPECT_EQ(show.windowTitle(), " ");
    EXPECT_TRUE(show.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(show.size(), QSize(757, 166));
    // Edit2 is the upper box and Edit1 the lower: 88 = 8 + 74 + a 6-pixel gap.
    for (const auto& [box, y] : {std::pair{show.Edit2, 8}, std::pair{show.Edit1, 88}}) {
        EXPECT_EQ(box->geometry(), QRect(8, y, 745, 74));
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->font().family(), "Trebuchet MS");
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->font().pixelSize(), 53);
    }

    show.SetFormatName("uPD6121G");
    show.SetResult("00 FF 12 ED");
    EXPECT_EQ(show.Edit2->text(), "uPD6121G");
    EXPECT_EQ(show.Edit1->text(), "00 FF 12 ED");

    show.show();
    // Events are processed so the shown window is placed before its frame geometry is read.
    QApplication::processEvents();
    const int screenHeight = show.screen()->geometry().height();
    EXPECT_EQ(show.frameGeometry().left(), 15);
    EXPECT_EQ(show.frameGeometry().top(), screenHeight - show.frameGeometry().height() - 30);
}

}  // namespace
}  // namespace velmora
