#include "my_label.h"

#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyLabel::TMyLabel(QWidget* parent, const QString& caption) : QWidget(parent)
{
    SetCaption(caption);
}

void TMyLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    AutoSize();
    update();
}

void TMyLabel::SetShadowColor(TColor color)
{
    shadow_ = color;
    repaint();
}

void TMyLabel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TMyLabel::SetLookFont(const TFont& font)
{
    font_ = font;
    AutoSize();
    update();
}

void TMyLabel::AutoSize()
{
    const QFontMetrics metrics(ToQFont(font_));
    resize(qMax(1, metrics.horizontalAdvance(caption_)), metrics.height());
}

void TMyLabel::paintEvent(QPaintEvent*)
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
    PaintMyLabel(canvas, look);
}

}  // namespace velmora
