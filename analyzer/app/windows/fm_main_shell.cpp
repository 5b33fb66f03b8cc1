// The main window's own caption bar commands, its shortcuts and its help menu.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "analyzer/app/windows/caption_bar.h"
#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

bool TfmMain::PaintBox1MouseDown(Qt::MouseButton button)
{
    // The desktop moves the window with the mouse, as if its title bar were dragged.
    if (button != Qt::LeftButton || isMaximized()) return false;
    QWindow* window = windowHandle();
    return window && window->startSystemMove();
}

void TfmMain::btnMaxClick()
{
    resize(FDesignWidth, FDesignHeight);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    const TPoint at = CentredOrigin(s.width(), s.height(), width(), height());
    move(s.left() + at.X, s.top() + at.Y);
}

void TfmMain::btnMinClick() { showMinimized(); }

void TfmMain::btnCloseClick() { close(); }

void TfmMain::FormKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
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
    QObject* first = focus && focus->window() == this ? static_cast<QObject*>(focus) : this;
    if (event->type() == QEvent::KeyRelease && watched == first) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) FormKeyUp(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void TfmMain::ToolButton7Click()
{
    if (ShowLargeDisplay) ShowLargeDisplay();
}

void TfmMain::ToolButton12Click()
{
    PopupMenu4->popup(ToolButton12->mapToGlobal(QPoint(0, ToolButton12->height())));
}

void TfmMain::ToolButton6Click()
{
    if (about_) services_.ShowModal(*about_);
}

// With no help file named, the path is the program folder itself.
void TfmMain::N1Click() { services_.OpenTarget(QString::fromStdString(FAppPath + Texts.HelpFile)); }

void TfmMain::N20Click() { services_.OpenTarget(HomePageLink()); }

void TfmMain::N22Click() { services_.OpenTarget(SupportMailLink()); }

}  // namespace velmora
