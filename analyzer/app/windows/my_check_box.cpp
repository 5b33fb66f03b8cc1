/*
 * Keeps the checked state and alignment, adds them to the shared look for painting, and pairs a
 * left press with a release into one click that toggles and then calls OnClick.
 */
#include "my_check_box.h"

#include <QMouseEvent>

namespace velmora {

TMyCheckBox::TMyCheckBox(QWidget* parent, const QString& caption) : TOwnWidget(parent, caption)
{
    // With no focus the widget never gets key events, so only the mouse can toggle it.
    setFocusPolicy(Qt::NoFocus);
}

void TMyCheckBox::SetCheck(bool checked)
{
    checked_ = checked;
    repaint();
}

void TMyCheckBox::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    repaint();
}

void TMyCheckBox::MyClick()
{
    checked_ = !checked_;
    repaint();
    if (OnClick) OnClick(this);
}

TOwnWidgetLook TMyCheckBox::Look() const
{
    TOwnWidgetLook look = TOwnWidget::Look();
    look.Alignment = alignment_;
    look.Checked = checked_;
    return look;
}

void TMyCheckBox::paintEvent(QPaintEvent*) { PaintWith(PaintMyCheckBox); }

// A click is a press and a release of the left button over the widget.
void TMyCheckBox::mousePressEvent(QMouseEvent* event)
{
    // A press of any other button clears pressed_, cancelling an earlier left press.
    pressed_ = event->button() == Qt::LeftButton;
}

void TMyCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget's rect cancels the click even after a left press.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) MyClick();
}

}  // namespace velmora
