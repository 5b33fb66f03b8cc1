/*
 * The delegate asks a callback for each row's text only when the row is painted, then draws it
 * over the item bitmap through the canvas layer. SyncListCount keeps just the item count in step
 * with the records. ConnectListClick turns mouse clicks and keyboard moves into one click
 * callback, keeping apart row changes made by the program.
 */
#include "analyzer/app/windows/record_list.h"

#include <QEvent>
#include <QPainter>

#include "analyzer/app/windows/result_lists.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

void PaintRecordListItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground,
                         const std::string& text)
{
    canvas.Draw(rect.Left, rect.Top, itemBackground);
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font.Color = 0xFFFFFF;
    canvas.TextOut(rect.Left + 2, rect.Top + 2, text);
}

TRecordItemDelegate::TRecordItemDelegate(TRgbImage itemBitmap, RecordLineFn lineText, QObject* parent)
    : QStyledItemDelegate(parent), bitmap_(std::move(itemBitmap)), lineText_(std::move(lineText))
{
}

void TRecordItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // Without a callback the line still gets its bitmap, with empty text.
    const std::string text = lineText_ ? lineText_(index.row()) : std::string();
    PaintItemOnCanvas(*painter, option, [&](TCanvas& canvas, const TRect& rect) {
        PaintRecordListItem(canvas, rect, bitmap_, text);
    });
}

QSize TRecordItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A bitmap with no height keeps the base delegate's height.
    if (bitmap_.Height > 0) size.setHeight(bitmap_.Height);
    return size;
}

TRecordItemDelegate* InstallRecordLineDrawing(QListWidget& list, const TRgbImage& itemBitmap, RecordLineFn lineText)
{
    auto* delegate = new TRecordItemDelegate(itemBitmap, std::move(lineText), &list);
    list.setItemDelegate(delegate);
    // Every row has the bitmap's height, so the view can measure one row for all.
    list.setUniformItemSizes(true);
    return delegate;
}

void SyncListCount(QListWidget& list, int count)
{
    // A negative count is treated as zero and empties the list.
    if (count < 0) count = 0;
    while (list.count() > count) delete list.takeItem(list.count() - 1);
    while (list.count() < count) list.addItem(QString());
    // Needed even when the count is unchanged, because the text comes from records that may have
    // moved under the same rows.
    list.viewport()->update();
}

int SelectedRow(const QListWidget& list)
{
    const int row = list.currentRow();
    const QListWidgetItem* item = row >= 0 ? list.item(row) : nullptr;
    // currentRow can stay on a row whose item is no longer selected; that case also gives -1.
    return item && item->isSelected() ? row : -1;
}

namespace {

// Tells a selection moved by a key from one moved by the program (a list
// brought to a new count), which must not count as a click.
class KeySelectionWatch : public QObject {
public:
    explicit KeySelectionWatch(QObject* parent) : QObject(parent) {}
    bool keyDown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) keyDown = true;
        // FocusOut clears the flag, so a key release lost after the focus leaves does not leave it
        // set.
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut) keyDown = false;
        // The event always passes on; the watch never consumes it.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ConnectListClick(QListWidget& list, std::function<void()> onClick)
{
    auto* watch = new KeySelectionWatch(&list);
    list.installEventFilter(watch);
    // Runs on every mouse click on an item, including the one already selected.
    QObject::connect(&list, &QListWidget::clicked, &list, [onClick](const QModelIndex&) { onClick(); });
    QObject::connect(&list, &QListWidget::currentRowChanged, &list, [watch, onClick](int row) {
        // A row change also fires on mouse clicks and can fire when the program changes the list.
        // It counts only while a key is down and the row is valid, so a mouse click is not
        // reported twice.
        if (watch->keyDown && row >= 0) onClick();
    });
}

}  // namespace velmora
