// The two result lists (ListBox2: standard results, ListBox1: user-defined
// results) and their shared popup menu PopupMenu5.
#pragma once

#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

namespace velmora {

inline constexpr int kResultLineHeight = 12;

// The widget's font as the drawing surface takes it.
TFont CanvasFontOf(const QFont& font);

// Runs `paint` on a canvas over one item of a list or combo, clipped to the
// item, in the item's font; the painter's state is restored after.
void PaintItemOnCanvas(QPainter& painter, const QStyleOptionViewItem& option,
                       const std::function<void(TCanvas& canvas, const TRect& rect)>& paint);

// ListBox1DrawItem for both lists: white cell, black text, and on the newest
// line the characters that changed since the line before on green.
class TResultLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The failure text (sError of the current language): lines holding it are
    // never marked.
    void SetErrorText(std::string utf8) { errorText_ = std::move(utf8); }

private:
    std::string errorText_;
};

class TResultPopupMenu;

class TResultList : public QListWidget {
    Q_OBJECT
public:
    explicit TResultList(QWidget* parent = nullptr);

    // One line per capture; the list scrolls to show it.
    void AppendLine(const std::string& utf8);
    std::vector<std::string> Lines() const;
    void SetErrorText(std::string utf8);
    void SetPopupMenu(TResultPopupMenu* menu) { menu_ = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TResultLineDelegate* delegate_;
    QPointer<TResultPopupMenu> menu_;
};

// PopupMenu5: every item acts on the list the menu was opened on.
class TResultPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TResultPopupMenu(QWidget* parent = nullptr);

    // Opens the menu for `list` at the screen point `pos`.
    void Popup(TResultList* list, const QPoint& pos);
    // OnPopup: the items are enabled exactly when the list has lines.
    void PopupMenu5Popup(TResultList* list);

    void N28Click();  // copy all lines, each ended by CR LF
    void N27Click();  // copy the last line
    void N33Click();  // clear the list

    TResultList* PopupComponent() const { return list_; }

    QAction* N28;
    QAction* N27;
    QAction* N30;
    QAction* N33;

private:
    QPointer<TResultList> list_;
};

}  // namespace velmora
