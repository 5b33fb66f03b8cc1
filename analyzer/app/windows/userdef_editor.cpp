/*
 * Turns editor text into capped GBK bytes and measures it, builds the "i: name" item text, and
 * paints list items with the check box first and the text over the rest of the row.
 */
#include "analyzer/app/windows/userdef_editor.h"

#include <QApplication>
#include <QPainter>

#include "analyzer/app/windows/fm_edit.h"
#include "platform/encoding/text_codec.h"

namespace velmora {

std::string LegacyTextBytes(const QString& text, size_t maxBytes)
{
    // Characters GBK lacks are skipped rather than failing the call; only the bytes of the result
    // are kept.
    return EncodeFitting(text.toStdString(), maxBytes, CodePage::Gbk, Unconvertible::Skip).bytes;
}

// npos sets no cap, so the count follows the same skipping as the stored bytes.
size_t LegacyTextLength(const QString& text) { return LegacyTextBytes(text, std::string::npos).size(); }

QString UserDefNameText(std::string_view legacyName) { return LegacyNameToText(legacyName); }

QString UserDefItemText(int index, const QString& name) { return QString::number(index) + QStringLiteral(": ") + name; }

void TUserDefListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The check box, as the list draws it.
    QRect itemRect = opt.rect;
    // Without a check indicator the text area is the whole item rect; with one it starts two
    // pixels right of the box.
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check(opt);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        // A partially checked item is drawn as off.
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        itemRect.setLeft(check.rect.right() + 2);
    }

    const bool selected = (opt.state & QStyle::State_Selected) != 0;
    // Save and restore keep this item's clip, font and pen from reaching the next item's painting.
    painter->save();
    painter->setClipRect(itemRect);
    painter->fillRect(itemRect, selected ? QColor::fromRgb(kUserDefSelectedItemRgb) : QColor(Qt::white));
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(itemRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      UserDefItemText(index.row(), index.data(Qt::DisplayRole).toString()));
    painter->restore();
}

}  // namespace velmora
