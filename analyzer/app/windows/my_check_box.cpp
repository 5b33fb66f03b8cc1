#include "my_check_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyCheckBox::TMyCheckBox(QWidget* parent, const QString& caption) : QWidget(parent), caption_(caption)
{
    setFocusPolicy(Qt::NoFocus);
}

void TMyCheckBox::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TMyCheckBox::SetShadowColor(TColor color)
{
    shadow_ = color;
    repaint();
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

void TMyCheckBox::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TMyCheckBox::SetLookFont(const TFont& font)
{
    font_ = font;
    update();
}

void TMyCheckBox::MyClick()
{
    checked_ = !checked_;
    repaint();
    if (OnClick) OnClick(this);
}

TOwnWidgetLook TMyCheckBox::Look() const
{
    TOwnWidgetLook look;
    look.Width = width();
    look.Height = height();
    look.Caption = caption_.toStdString();
    look.Color = color_;
    look.ShadowColor = shadow_;
    look.Font = font_;
    look.Alignment = alignment_;
    look.Checked = checked_;
    return look;
}

void TMyCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    PaintMyCheckBox(canvas, Look());
}

// A click is a press and a release of the left button over the widget.
void TMyCheckBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TMyCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) MyClick();
}

}  // namespace velmora
