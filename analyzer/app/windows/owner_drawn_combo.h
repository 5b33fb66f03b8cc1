// Combo boxes that draw their items themselves, in the drop-down list and in
// the closed box alike: the owner gives one painter for an item's rectangle.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

namespace velmora {

// Paints item `index` into `rect`; `selected` for the highlighted list item.
using TComboItemPainter = std::function<void(QPainter& painter, const QRect& rect, int index, bool selected)>;

class TOwnerDrawnItemDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawnItemDelegate(TComboItemPainter painter, int itemHeight, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TComboItemPainter painter_;
    int itemHeight_;
};

// Gives `combo` owner drawing with a fixed item height. The closed box keeps
// its frame and arrow and shows the current item through the same painter.
void InstallOwnerDrawing(QComboBox& combo, TComboItemPainter painter, int itemHeight);

// Where the closed box shows its current item.
QRect ClosedItemRect(const QComboBox& combo);

}  // namespace velmora
