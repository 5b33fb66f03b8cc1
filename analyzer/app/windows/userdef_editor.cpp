#include "analyzer/app/windows/userdef_editor.h"

#include <QApplication>
#include <QPainter>

#include "analyzer/app/windows/fm_edit.h"
#include "platform/text_codec.h"

namespace velmora {

namespace {

// GBK as Windows writes it: a byte below 0x81 stands alone, any other leads a pair.
size_t GbkCharLength(unsigned char lead) { return lead < 0x81 ? 1 : 2; }

// The GBK form of the characters of `text` the code page has, in order.
std::string EncodableBytes(const QString& text)
{
    const std::string utf8 = text.toStdString();
    if (const Converted all = EncodeText(utf8, CodePage::Gbk)) return all.text;
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        const Converted one = EncodeText(QString::fromUcs4(&c, 1).toStdString(), CodePage::Gbk);
        if (one) bytes += one.text;
    }
    return bytes;
}

}  // namespace

std::string LegacyTextBytes(const QString& text, size_t maxBytes)
{
    const std::string bytes = EncodableBytes(text);
    size_t kept = 0;
    while (kept < bytes.size()) {
        const size_t n = GbkCharLength(static_cast<unsigned char>(bytes[kept]));
        if (kept + n > maxBytes || kept + n > bytes.size()) break;
        kept += n;
    }
    return bytes.substr(0, kept);
}

size_t LegacyTextLength(const QString& text) { return EncodableBytes(text).size(); }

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
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check(opt);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
        itemRect.setLeft(check.rect.right() + 2);
    }

    const bool selected = (opt.state & QStyle::State_Selected) != 0;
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
