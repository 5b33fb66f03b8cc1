#include "my_group_box.h"

#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyGroupBox::TMyGroupBox(QWidget* parent, const QString& caption) : QWidget(parent), caption_(caption) {}

void TMyGroupBox::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TMyGroupBox::SetShadowColor(TColor color)
{
    shadow_ = color;
    repaint();
}

void TMyGroupBox::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TMyGroupBox::SetLookFont(const TFont& font)
{
    font_ = font;
    update();
}

void TMyGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    TOwnWidgetLook look;
    look.Width = width();
    look.Height = height();
    look.Caption = caption_.toStdString();
    look.Color = color_;
    look.ShadowColor = shadow_;
    look.Font = font_;
    PaintMyGroupBox(canvas, look);
}

}  // namespace velmora
