// StringGrid1: the air-conditioner decoder's results, 6 columns of 72 pixels
// by 7 rows of 12, row 0 fixed; labels in black, values in red.
#pragma once

#include <QWidget>

#include "analyzer/decode/air_result_grid.h"
#include "platform/drawing/canvas.h"

namespace velmora {

class TAirGridWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColWidth = 72;
    static constexpr int kRowHeight = 12;
    static constexpr int kGridLineWidth = 1;
    static constexpr TColor kFixedColor = 0xF0F0F0;  // button face
    static constexpr TColor kCellColor = 0xFFFFFF;   // window
    static constexpr TColor kGridLineColor = 0xA0A0A0;

    explicit TAirGridWidget(QWidget* parent = nullptr);

    // Shows the cells of the last decoding.
    void ShowGrid(const TAirResultGrid& grid);

    // Where a cell lies, and the background the grid gives it.
    static TRect CellRect(int column, int row);
    static TColor CellBackground(int row) { return row == 0 ? kFixedColor : kCellColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAirResultGrid grid_;
};

}  // namespace velmora
