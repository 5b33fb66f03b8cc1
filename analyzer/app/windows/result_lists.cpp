/*
 * Shows decoder result lines in a list widget whose delegate paints each row through the platform
 * canvas, and offers a context menu to copy or clear them. TResultList appends lines and hands the
 * error text on to its TResultLineDelegate. The delegate passes each row to PaintResultLine, and
 * for the last row it also passes the row before. TResultPopupMenu remembers the list it was
 * opened on, and its actions read that list when they are clicked.
 */
#include "result_lists.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

#include "analyzer/app/view/result_list_paint.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

// Pixel sizes become points at 96 pixels per inch, rounded to the nearest point: 16 px gives (1152
// + 48) / 96 = 12 points, and 13 px gives 984 / 96 = 10. A font set in points keeps its size, and
// both ways the size is at least 1.
TFont CanvasFontOf(const QFont& font)
{
    TFont f;
    f.Name = font.family().toStdString();
    if (font.pixelSize() > 0)
        f.Size = qMax(1, (font.pixelSize() * 72 + 48) / 96);
    else
        f.Size = qMax(1, font.pointSize());
    return f;
}

void PaintItemOnCanvas(QPainter& painter, const QStyleOptionViewItem& option,
                       const std::function<void(TCanvas& canvas, const TRect& rect)>& paint)
{
    // Saving before and restoring after keeps the clip set here from leaking into the painting of
    // the next item.
    painter.save();
    painter.setClipRect(option.rect);
    QPainterCanvas canvas(painter);
    canvas.Font = CanvasFontOf(option.font);
    const QRect& r = option.rect;
    // QRect's right() and bottom() are inclusive, while the canvas rectangle's are one past the
    // edge: a 100-pixel-wide item at x 0 gives Left 0 and Right 100.
    paint(canvas, {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    painter.restore();
}

void TResultLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const int count = index.model()->rowCount(index.parent());
    const int row = index.row();
    // Only the line before matters to the marking; handing over just the two
    // keeps a repaint of a long list cheap.
    std::vector<std::string> lines;
    int at = 0;
    // Only the last row, and only when a row comes before it, gets two lines. With three rows, row
    // 2 paints {row 1, row 2} with at 1, while row 0 or row 1 paints just itself with at 0.
    if (row == count - 1 && row > 0) {
        lines.push_back(index.siblingAtRow(row - 1).data().toString().toStdString());
        at = 1;
    }
    lines.push_back(index.data().toString().toStdString());

    PaintItemOnCanvas(*painter, option, [&](TCanvas& canvas, const TRect& rect) {
        PaintResultLine(canvas, rect, lines, at, errorText_);
    });
}

QSize TResultLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every row is kResultLineHeight tall, which agrees with the uniform item sizes the list asks
    // for.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kResultLineHeight};
}

TResultList::TResultList(QWidget* parent) : QListWidget(parent), delegate_(new TResultLineDelegate(this))
{
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
}

void TResultList::AppendLine(const std::string& utf8)
{
    addItem(QString::fromStdString(utf8));
    // The line before the new one loses its marking.
    if (count() > 1) update(indexFromItem(item(count() - 2)));
    scrollToBottom();
}

std::vector<std::string> TResultList::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count()));
    for (int i = 0; i < count(); ++i) lines.push_back(item(i)->text().toStdString());
    return lines;
}

void TResultList::SetErrorText(std::string utf8)
{
    delegate_->SetErrorText(std::move(utf8));
    // The whole viewport repaints because any visible line may hold the new or the old error text.
    viewport()->update();
}

void TResultList::contextMenuEvent(QContextMenuEvent* event)
{
    // The event is accepted even when there is no menu, so it does not go on to the parent widget.
    if (menu_) menu_->Popup(this, event->globalPos());
    event->accept();
}

TResultPopupMenu::TResultPopupMenu(QWidget* parent) : QMenu(parent)
{
    N28 = addAction(QString::fromUtf8("复制全部(&A)"), this, &TResultPopupMenu::N28Click);
    N27 = addAction(QString::fromUtf8("复制最后一行(&C)"), this, &TResultPopupMenu::N27Click);
    N30 = addSeparator();
    N33 = addAction(QString::fromUtf8("清除"), this, &TResultPopupMenu::N33Click);
    // Named as the window's other menu items are: the language template lists them.
    N28->setObjectName(QStringLiteral("N28"));
    N27->setObjectName(QStringLiteral("N27"));
    N30->setObjectName(QStringLiteral("N30"));
    N33->setObjectName(QStringLiteral("N33"));
}

void TResultPopupMenu::Popup(TResultList* list, const QPoint& pos)
{
    // The list and the enabled states are set before the menu shows, so each action acts on this
    // list.
    PopupMenu5Popup(list);
    popup(pos);
}

void TResultPopupMenu::PopupMenu5Popup(TResultList* list)
{
    list_ = list;
    const bool hasLines = list && list->count() > 0;
    N27->setEnabled(hasLines);
    N28->setEnabled(hasLines);
    N33->setEnabled(hasLines);
}

void TResultPopupMenu::N28Click()
{
    // The list may have been destroyed, which leaves the QPointer null, or it may have been
    // emptied since the menu opened.
    if (!list_ || list_->count() == 0) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(ResultLinesForClipboard(list_->Lines())));
}

void TResultPopupMenu::N27Click()
{
    if (!list_ || list_->count() == 0) return;
    QGuiApplication::clipboard()->setText(list_->item(list_->count() - 1)->text());
}

void TResultPopupMenu::N33Click()
{
    if (list_) list_->clear();
}

}  // namespace velmora
