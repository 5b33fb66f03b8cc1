// The item drawing of the format lists StdDecodeCmb and AirDecodeCmb: the
// gradient item bitmap, then "n: name" in white.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

#include "platform/canvas.h"

namespace velmora {

class TFormatItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // FComboItemBitmap; its height is the item height once set.
    void SetItemBitmap(TRgbImage bitmap) { bitmap_ = std::move(bitmap); }
    const TRgbImage& ItemBitmap() const { return bitmap_; }

private:
    TRgbImage bitmap_;
};

// Gives `combo` the drawing above and returns the delegate (owned by the combo).
TFormatItemDelegate* InstallFormatItemDrawing(QComboBox& combo, TRgbImage itemBitmap);

}  // namespace velmora
