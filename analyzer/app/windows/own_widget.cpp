/*
 * Holds the look fields the own widgets share and paints by passing Look() to a plain drawing
 * function through a canvas wrapped around a QPainter. The caption and font setters call
 * TextChanged before scheduling the repaint, so a subclass can resize first.
 */
#include "own_widget.h"

#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TOwnWidget::TOwnWidget(QWidget* parent, const QString& caption) : QWidget(parent), caption_(caption) {}

void TOwnWidget::SetCaption(const QString& caption)
{
    caption_ = caption;
    TextChanged();
    update();
}

void TOwnWidget::SetShadowColor(TColor color)
{
    shadow_ = color;
    // Paints synchronously, while the other setters only schedule a paint with update().
    repaint();
}

void TOwnWidget::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TOwnWidget::SetLookFont(const TFont& font)
{
    font_ = font;
    TextChanged();
    update();
}

TOwnWidgetLook TOwnWidget::Look() const
{
    TOwnWidgetLook look;
    look.Width = width();
    look.Height = height();
    look.Caption = caption_.toStdString();
    look.Color = color_;
    look.ShadowColor = shadow_;
    look.Font = font_;
    return look;
}

void TOwnWidget::PaintWith(void (*paint)(TCanvas&, const TOwnWidgetLook&))
{
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    // Look is virtual, so a subclass's own fields reach the drawing function.
    paint(canvas, Look());
}

}  // namespace velmora
