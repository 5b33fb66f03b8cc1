#include "format_combo.h"

#include <QAbstractItemView>
#include <QPainter>

#include "analyzer/app/view/list_item_paint.h"
#include "analyzer/app/windows/result_lists.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

void TFormatItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // Selected or not, an item looks the same.
    const std::string text = index.data().toString().toStdString();
    PaintItemOnCanvas(*painter, option, [&](TCanvas& canvas, const TRect& rect) {
        PaintFormatListItem(canvas, rect, bitmap_, index.row(), text);
    });
}

QSize TFormatItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (bitmap_.Height > 0) size.setHeight(bitmap_.Height);
    return size;
}

TFormatItemDelegate* InstallFormatItemDrawing(QComboBox& combo, TRgbImage itemBitmap)
{
    auto* delegate = new TFormatItemDelegate(&combo);
    delegate->SetItemBitmap(std::move(itemBitmap));
    combo.setItemDelegate(delegate);
    return delegate;
}

}  // namespace velmora
