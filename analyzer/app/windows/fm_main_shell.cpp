// The main window's own caption bar commands, its shortcuts and its help menu.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include "analyzer/app/windows/aligned_panels.h"
#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/qt/local_names.h"

namespace velmora {

// Returns true only when the desktop has taken over the drag; a right or middle press, a maximized
// window or a refused system move returns false.
bool TfmMain::PaintBox1MouseDown(Qt::MouseButton button)
{
    // The desktop moves the window with the mouse, as if its title bar were dragged.
    if (button != Qt::LeftButton || isMaximized()) return false;
    QWindow* window = windowHandle();
    return window && window->startSystemMove();
}

// Puts the window back to its design size and centres it on the screen it is on, or on the primary
// screen when it has none; it does not maximize.
void TfmMain::btnMaxClick()
{
    // The resize comes first because the centring below reads width() and height().
    resize(FDesignWidth, FDesignHeight);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the window keeps the new size where it stands.
    if (!screen) return;
    const QRect s = screen->geometry();
    const TPoint at = CentredOrigin(s.width(), s.height(), width(), height());
    // The screen's own left and top are added, so a screen not at the desktop origin still gets
    // the window centred on it.
    move(s.left() + at.X, s.top() + at.Y);
}

void TfmMain::btnMinClick() { showMinimized(); }

namespace {

// Along the border this far from a corner, a press resizes both ways.
constexpr int kCornerReach = 16;

// The edges of the sizing border at `p` of a window `size` large; none inside it.
Qt::Edges BorderEdgesAt(QPoint p, QSize size)
{
    // Sides use kFrameSide and top and bottom use kFrameWidth. Example: on an 800×600 window, a
    // point (2, 10) with x inside kFrameSide is on the left side, and since 10 < 16 it also gets
    // the top edge, so the resize is diagonal.
    const bool left = p.x() < kFrameSide, right = p.x() >= size.width() - kFrameSide;
    const bool top = p.y() < kFrameWidth, bottom = p.y() >= size.height() - kFrameWidth;
    if (!left && !right && !top && !bottom) return {};
    Qt::Edges edges;
    if (left || ((top || bottom) && p.x() < kCornerReach)) edges |= Qt::LeftEdge;
    if (right || ((top || bottom) && p.x() >= size.width() - kCornerReach)) edges |= Qt::RightEdge;
    if (top || ((left || right) && p.y() < kCornerReach)) edges |= Qt::TopEdge;
    if (bottom || ((left || right) && p.y() >= size.height() - kCornerReach)) edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape EdgeCursor(Qt::Edges edges)
{
    // Top-left and bottom-right corners take the falling diagonal cursor, the other two corners
    // the rising one, and a single edge takes a plain horizontal or vertical cursor.
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge), vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical)
        return (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) ? Qt::SizeFDiagCursor
                                                                                                   : Qt::SizeBDiagCursor;
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

void TfmMain::BindAlignedPanels()
{
    // Until this runs aligned_ is empty, and resizeEvent skips the layout step.
    aligned_ = std::make_unique<TAlignedPanels>();
    aligned_->Add(Client, TAlign::alClient);
    aligned_->Add(pnlCaptionParent, TAlign::alTop);
    aligned_->Add(ImgIcon, TAlign::alLeft);
    aligned_->Add(PaintBox1, TAlign::alClient);
    aligned_->Add(pnlSysBox, TAlign::alRight);
    aligned_->Add(Panel1, TAlign::alTop);
    aligned_->Add(ToolBar1, TAlign::alTop);
    aligned_->Add(Panel2, TAlign::alClient);
    aligned_->Add(Panel4, TAlign::alBottom);
    aligned_->Add(PageControl1, TAlign::alLeft);
    aligned_->Add(Panel4->findChild<QWidget*>(QStringLiteral("Splitter2")), TAlign::alLeft);
    aligned_->Add(PageControl2, TAlign::alClient);
    // The controls keep their own pointer; only the border shows the edges.
    Client->setCursor(Qt::ArrowCursor);
    // Tracking makes mouseMoveEvent run with no button held, so the border cursor follows the
    // pointer.
    setMouseTracking(true);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (aligned_) aligned_->Follow();
}

void TfmMain::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = BorderEdgesAt(event->position().toPoint(), size());
    if (event->button() != Qt::LeftButton || !edges) return QWidget::mousePressEvent(event);
    QWindow* window = windowHandle();
    // When the platform cannot resize the window itself, the press is recorded and mouseMoveEvent
    // does the resize by hand.
    if (window && window->startSystemResize(edges)) return;
    resizing_ = edges;
    resizeStart_ = geometry();
    resizeFrom_ = event->globalPosition().toPoint();
}

void TfmMain::mouseMoveEvent(QMouseEvent* event)
{
    if (resizing_ && (event->buttons() & Qt::LeftButton)) {
        // The offset is measured from the press, not from the last move. Example: a left-edge drag
        // of +30 from a rect with left 100 and right 500 sets left to 130. The qMin and qMax calls
        // stop an edge from passing the opposite one.
        const QPoint d = event->globalPosition().toPoint() - resizeFrom_;
        QRect r = resizeStart_;
        if (resizing_ & Qt::LeftEdge) r.setLeft(qMin(r.left() + d.x(), r.right()));
        if (resizing_ & Qt::RightEdge) r.setRight(qMax(r.right() + d.x(), r.left()));
        if (resizing_ & Qt::TopEdge) r.setTop(qMin(r.top() + d.y(), r.bottom()));
        if (resizing_ & Qt::BottomEdge) r.setBottom(qMax(r.bottom() + d.y(), r.top()));
        setGeometry(r);
        return;
    }
    const Qt::Edges edges = BorderEdgesAt(event->position().toPoint(), size());
    if (edges)
        setCursor(EdgeCursor(edges));
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void TfmMain::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a manual resize, even one that never began.
    resizing_ = {};
    QWidget::mouseReleaseEvent(event);
}

void TfmMain::btnCloseClick() { close(); }

void TfmMain::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // Alt+P flips the button and then calls its handler, as a click would; Alt+S opens the large
    // display.
    if (!(modifiers & Qt::AltModifier)) return;
    if (key == Qt::Key_P) {
        ToolButton10->setChecked(!ToolButton10->isChecked());
        if (ToolButton10Click) ToolButton10Click();
    } else if (key == Qt::Key_S) {
        if (ShowLargeDisplay) ShowLargeDisplay();
    }
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A key event climbs from the focused control to its parents; take it once, at its first receiver.
    QWidget* focus = QApplication::focusWidget();
    // The first receiver is the focused control when it belongs to this window, and otherwise the
    // window itself.
    QObject* first = focus && focus->window() == this ? static_cast<QObject*>(focus) : this;
    if (event->type() == QEvent::KeyRelease && watched == first) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated releases are skipped, so holding Alt+P does not keep toggling.
        if (!key->isAutoRepeat()) FormKeyUp(key->key(), key->modifiers());
    }
    // The event is never consumed, so the controls still get their keys.
    return QWidget::eventFilter(watched, event);
}

void TfmMain::ToolButton7Click()
{
    if (ShowLargeDisplay) ShowLargeDisplay();
}

void TfmMain::ToolButton12Click()
{
    // The menu opens under the button's lower-left corner.
    PopupMenu4->popup(ToolButton12->mapToGlobal(QPoint(0, ToolButton12->height())));
}

void TfmMain::ToolButton6Click()
{
    if (about_) services_.ShowModal(*about_);
}

// With no help file named, the path is the program folder itself. A file:
// URL keeps every byte of the path, which a QString path would not.
void TfmMain::N1Click() { services_.OpenTarget(LocalFileUrl(FAppPath + Texts.HelpFile)); }

void TfmMain::N20Click() { services_.OpenTarget(HomePageLink()); }

void TfmMain::N22Click() { services_.OpenTarget(SupportMailLink()); }

}  // namespace velmora
