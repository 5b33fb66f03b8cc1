/*
 * Owner drawing for combo boxes in two parts that share one painter: a delegate for the drop-down
 * rows, and an event filter that takes over the closed box's paint event. Both clip to the item's
 * rectangle before calling the painter. ClosedBoxOption builds the style option used both to paint
 * the closed box and to locate its edit field, so the area painted and the one ClosedItemRect
 * reports match.
 */
#include "owner_drawn_combo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace velmora {

namespace {

QStyleOptionComboBox ClosedBoxOption(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    option.subControls = QStyle::SC_All;
    // While the popup list is visible the closed box is drawn in its open state.
    if (combo.view() && combo.view()->isVisible()) option.state |= QStyle::State_On;
    return option;
}

// Paints the closed box in place of QComboBox's own paint event.
class TClosedBoxPainter : public QObject {
public:
    TClosedBoxPainter(TComboItemPainter painter, QComboBox& combo) : QObject(&combo), painter_(std::move(painter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paint events are taken; every other event goes on to the combo. Returning true
        // after painting keeps QComboBox's own paint from running.
        if (event->type() != QEvent::Paint) return false;
        auto* combo = static_cast<QComboBox*>(watched);
        QStylePainter painter(combo);
        const QStyleOptionComboBox option = ClosedBoxOption(*combo);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);  // frame and arrow, no text
        // With no current item (index -1) only the frame and arrow are drawn.
        if (combo->currentIndex() >= 0) {
            const QRect rect = ClosedItemRect(*combo);
            painter.setClipRect(rect);
            painter_(painter, rect, combo->currentIndex(), false);
        }
        return true;
    }

private:
    TComboItemPainter painter_;
};

}  // namespace

TOwnerDrawnItemDelegate::TOwnerDrawnItemDelegate(TComboItemPainter painter, int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), painter_(std::move(painter)), itemHeight_(itemHeight)
{
}

void TOwnerDrawnItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // Save and restore keep the clip from carrying over to the next row painted.
    painter->save();
    painter->setClipRect(option.rect);
    painter_(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
    painter->restore();
}

QSize TOwnerDrawnItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The height is fixed to itemHeight whatever the font; the width comes from the base delegate.
    size.setHeight(itemHeight_);
    return size;
}

void InstallOwnerDrawing(QComboBox& combo, TComboItemPainter painter, int itemHeight)
{
    // The delegate and the filter are children of the combo and go with it. The painter is copied
    // into the delegate and moved into the filter, so each holds its own copy.
    combo.setItemDelegate(new TOwnerDrawnItemDelegate(painter, itemHeight, &combo));
    combo.installEventFilter(new TClosedBoxPainter(std::move(painter), combo));
}

QRect ClosedItemRect(const QComboBox& combo)
{
    const QStyleOptionComboBox option = ClosedBoxOption(combo);
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
}

}  // namespace velmora
