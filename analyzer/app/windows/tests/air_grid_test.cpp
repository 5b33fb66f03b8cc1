#include <gtest/gtest.h>

#include <QImage>

#include "analyzer/app/windows/air_grid_widget.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {
namespace {

bool IsRed(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }
bool IsDark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

TEST(AirGrid, CellsSixByTwelveWithLabelsRightAndValuesLeftInRed)
{
    TAirGridWidget grid;
    EXPECT_EQ(grid.size(), QSize(6 * 73, 7 * 13));
    EXPECT_EQ(TAirGridWidget::CellRect(2, 3), (TRect{146, 39, 218, 51}));

    TAirResultGrid cells;
    cells.SetCell(0, 1, "MODE");
    cells.SetCell(1, 1, "COOL");
    grid.ShowGrid(cells);
    const QImage image = grid.grab().toImage();

    // Backgrounds: the fixed row and the others.
    EXPECT_EQ(image.pixelColor(70, 0), ToQColor(TAirGridWidget::kFixedColor));
    EXPECT_EQ(image.pixelColor(70, 40), ToQColor(TAirGridWidget::kCellColor));

    const TRect label = TAirGridWidget::CellRect(0, 1);
    const TRect value = TAirGridWidget::CellRect(1, 1);
    int labelLeft = 1000, labelRight = -1, valueLeft = 1000, red = 0, darkInValue = 0;
    for (int y = label.Top; y < label.Bottom; ++y) {
        for (int x = label.Left; x < label.Right; ++x) {
            if (!IsDark(image.pixelColor(x, y))) continue;
            labelLeft = std::min(labelLeft, x);
            labelRight = std::max(labelRight, x);
        }
        for (int x = value.Left; x < value.Right; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (IsRed(c)) {
                ++red;
                valueLeft = std::min(valueLeft, x);
            }
            darkInValue += IsDark(c) && c.red() < 60;
        }
    }
    ASSERT_GE(labelRight, 0) << "the label is drawn";
    EXPECT_LE(labelRight, label.Right - 3);   // ends 2 pixels before the edge
    EXPECT_GT(labelLeft, label.Left + 20);    // right-aligned, not from the left
    ASSERT_GT(red, 0) << "the value is red";
    EXPECT_GE(valueLeft, value.Left + 2);
    EXPECT_LT(valueLeft, value.Left + 6);
    EXPECT_EQ(darkInValue, 0);
}

}  // namespace
}  // namespace velmora
