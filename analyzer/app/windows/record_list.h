// The owner-drawn lists lbHistory and lbLib: one empty item per record, each
// line painted from the record over the gradient item bitmap, so the list
// never holds a copy of what it shows.
#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>
#include <string>

#include "platform/drawing/canvas.h"

namespace velmora {

// One line: the item bitmap at the top-left corner, then `text` in white on
// a clear brush at (left + 2, top + 2). Selected lines look the same.
void PaintRecordListItem(TCanvas& canvas, const TRect& rect, const TRgbImage& itemBackground,
                         const std::string& text);

// The text of line `row`, made from the record behind it when it is painted.
using RecordLineFn = std::function<std::string(int row)>;

class TRecordItemDelegate : public QStyledItemDelegate {
public:
    TRecordItemDelegate(TRgbImage itemBitmap, RecordLineFn lineText, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The bitmap's height: 16 as designed.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TRgbImage bitmap_;
    RecordLineFn lineText_;
};

// Gives `list` the line drawing above; the delegate belongs to the list.
TRecordItemDelegate* InstallRecordLineDrawing(QListWidget& list, const TRgbImage& itemBitmap, RecordLineFn lineText);

// Brings the list to `count` empty items (the last ones go first, new ones
// are appended) and repaints every visible line: the records behind the lines
// may have moved.
void SyncListCount(QListWidget& list, int count);

// The row of the selected item; -1 without one.
int SelectedRow(const QListWidget& list);

// `onClick` runs as the list box's click did: for a mouse click on an item,
// the selected one included, and for a selection the keyboard moves.
void ConnectListClick(QListWidget& list, std::function<void()> onClick);

}  // namespace velmora
