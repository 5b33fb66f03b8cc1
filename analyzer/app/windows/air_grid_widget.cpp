/*
 * Paints the air-conditioner results grid. ShowGrid stores a copy of the grid and schedules a
 * repaint. Each paint fills the whole widget with the grid-line colour, then paints every cell
 * inside its own rectangle, so the one-pixel gaps between cells show as lines.
 */
#include "air_grid_widget.h"

#include <QPainter>

#include "analyzer/app/view/list_item_paint.h"
#include "analyzer/app/windows/result_lists.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TAirGridWidget::TAirGridWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

QSize TAirGridWidget::sizeHint() const
{
    return {TAirResultGrid::kCols * (kColWidth + kGridLineWidth), TAirResultGrid::kRows * (kRowHeight + kGridLineWidth)};
}

TRect TAirGridWidget::CellRect(int column, int row)
{
    const int x = column * (kColWidth + kGridLineWidth);
    const int y = row * (kRowHeight + kGridLineWidth);
    // Each cell steps by its size plus one line pixel: column 2 spans x 146 to 218, row 1 spans y
    // 13 to 25.
    return {x, y, x + kColWidth, y + kRowHeight};
}

void TAirGridWidget::ShowGrid(const TAirResultGrid& grid)
{
    grid_ = grid;
    update();
}

void TAirGridWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(kGridLineColor));
    QPainterCanvas canvas(painter);
    canvas.Font = CanvasFontOf(font());
    for (int row = 0; row < TAirResultGrid::kRows; ++row) {
        for (int col = 0; col < TAirResultGrid::kCols; ++col) {
            const TRect r = CellRect(col, row);
            // Saving and restoring keeps one cell's clip from limiting the next cell's painting.
            painter.save();
            painter.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
            PaintAirGridCell(canvas, r, CellBackground(row), col, grid_.Cell(col, row));
            painter.restore();
        }
    }
}

}  // namespace velmora
