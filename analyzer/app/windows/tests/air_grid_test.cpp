/*
 * Checks the air-conditioner result grid widget: its size, its cell geometry, and how a label and
 * a value are drawn in neighbouring cells. For each shipped language, it also checks that the grid
 * lies wholly inside its group box on the main window and that no other visible control overlaps
 * it. The second test builds a whole TfmMain on a copy of the language file and switches the
 * language through the combo's activated signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <ostream>

#include "analyzer/app/windows/air_grid_widget.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/my_group_box.h"
#include "fm_main_fakes.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {
namespace {

bool IsRed(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }
// Both tests use thresholds rather than exact colours, so the edge pixels of drawn text are
// classed by which colour they are closest to.
bool IsDark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

TEST(AirGrid, CellsSixByTwelveWithLabelsRightAndValuesLeftInRed)
{
    TAirGridWidget grid;
    // Six columns of 73 pixels by seven rows of 13 pixels.
    EXPECT_EQ(grid.size(), QSize(6 * 73, 7 * 13));
    // Cells step by 73 and 13 pixels and have exclusive right and bottom edges: column 2, row 3
    // runs from 2 * 73 = 146, 3 * 13 = 39 to 146 + 72 = 218, 39 + 12 = 51, which leaves a
    // one-pixel gap before the next cell.
    EXPECT_EQ(TAirGridWidget::CellRect(2, 3), (TRect{146, 39, 218, 51}));

    TAirResultGrid cells;
    cells.SetCell(0, 1, "MODE");
    cells.SetCell(1, 1, "COOL");
    grid.ShowGrid(cells);
    const QImage image = grid.grab().toImage();

    // Backgrounds: the fixed row and the others.
    EXPECT_EQ(image.pixelColor(70, 0), ToQColor(TAirGridWidget::kFixedColor));
    // Pixel (70, 40) lies in column 0, row 3, which is below the fixed row.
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
            // Only pixels with red below 60 are counted, a stricter test than IsDark, so the value
            // cell must hold no near-black text.
            darkInValue += IsDark(c) && c.red() < 60;
        }
    }
    ASSERT_GE(labelRight, 0) << "the label is drawn";
    // Right is exclusive, so the last pixel of the cell is Right - 1, and Right - 3 leaves at
    // least two clear pixels.
    EXPECT_LE(labelRight, label.Right - 3);   // ends 2 pixels before the edge
    EXPECT_GT(labelLeft, label.Left + 20);    // right-aligned, not from the left
    ASSERT_GT(red, 0) << "the value is red";
    EXPECT_GE(valueLeft, value.Left + 2);
    EXPECT_LT(valueLeft, value.Left + 6);
    EXPECT_EQ(darkInValue, 0);
}

struct Language {
    int index;
    const char* name;
};
// Gives gtest a readable name for the parameter in its failure output.
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class AirGridPlace : public ::testing::TestWithParam<Language> {};

// The grid in its group box on the air-conditioner page, with the shipped
// language file's fonts: all seven rows lie inside the frame and under no
// other control.
TEST_P(AirGridPlace, AllSevenRowsShowInsideTheGroupBox)
{
    QTemporaryDir dir;
    // The main window is pointed at a temporary folder holding a copy of the shipped language
    // file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/language.ini"), dir.path() + "/language.ini"));
    test::FakeServices services;
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    main.show();
    main.cmbLanguage->setCurrentIndex(GetParam().index);
    // Qt emits activated only on a user's choice, never on setCurrentIndex, so the test emits it
    // itself for the chosen index.
    emit main.cmbLanguage->activated(GetParam().index);
    main.PageControl1->setCurrentWidget(main.TabSheet9);
    // Runs the pending events so the language change and the page switch take effect before any
    // geometry is read.
    QApplication::processEvents();

    TMyGroupBox* box = main.GroupBox4;
    TAirGridWidget* grid = main.StringGrid1;
    ASSERT_EQ(grid->parentWidget(), box);
    ASSERT_EQ(grid->size(), grid->sizeHint());
    const QRect inside = box->contentsRect();
    for (int row = 0; row < TAirResultGrid::kRows; ++row) {
        const TRect r = TAirGridWidget::CellRect(TAirResultGrid::kCols - 1, row);
        // Each row spans from x 0 to the right edge of the last column, and the grid's position
        // moves it into the box's coordinates.
        const QRect cells = QRect(0, r.Top, r.Right, r.Height()).translated(grid->pos());
        EXPECT_TRUE(inside.contains(cells)) << "row " << row << " at y " << cells.top() << ".." << cells.bottom()
                                            << ", inside the frame " << inside.top() << ".." << inside.bottom();
    }
    for (QWidget* other : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children are passed over; only the visible siblings must stay clear of the grid.
        if (other == grid || !other->isVisibleTo(&main)) continue;
        EXPECT_FALSE(other->geometry().intersects(grid->geometry())) << other->objectName().toStdString();
    }
}

// Each instance is named after its language.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, AirGridPlace,
                         ::testing::Values(Language{0, "Chinese"}, Language{1, "TraditionalChinese"},
                                           Language{2, "English"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
