/*
 * Installs owner drawing on a format combo box: each item, and the closed box's current item, is
 * painted through a canvas that wraps the Qt painter, using the moved-in item bitmap and the
 * item's text. The public entry points differ only in which paint function they pass.
 */
#include "format_combo.h"

#include <QPainter>

#include "analyzer/app/view/list_item_paint.h"
#include "analyzer/app/windows/owner_drawn_combo.h"
#include "analyzer/app/windows/result_lists.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

namespace {

using TFormatItemPaint = void (*)(TCanvas&, const TRect&, const TRgbImage&, int, const std::string&);

void InstallDrawing(QComboBox& combo, TRgbImage itemBitmap, TFormatItemPaint paint)
{
    // The height is read here because the lambda below moves the bitmap out of itemBitmap.
    const int height = itemBitmap.Height;
    QComboBox* self = &combo;
    // Selected or not, open or closed, an item looks the same.
    InstallOwnerDrawing(
        combo,
        [self, bitmap = std::move(itemBitmap), paint](QPainter& painter, const QRect& rect, int index, bool) {
            QPainterCanvas canvas(painter);
            canvas.Font = CanvasFontOf(self->font());
            // QRect's right and bottom are inclusive, so one is added to each. A 100 x 16 rect at
            // 0,0 has right 99 and bottom 15, and passes edges 0, 0, 100, 16.
            paint(canvas, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, bitmap, index,
                  self->itemText(index).toStdString());
        },
        height);
}

}  // namespace

void InstallFormatItemDrawing(QComboBox& combo, TRgbImage itemBitmap)
{
    InstallDrawing(combo, std::move(itemBitmap), PaintFormatListItem);
}

void InstallUserDefItemDrawing(QComboBox& combo, TRgbImage itemBitmap)
{
    InstallDrawing(combo, std::move(itemBitmap), PaintUserDefFormatItem);
}

}  // namespace velmora
