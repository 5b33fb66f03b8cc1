#include "my_radio_box.h"

#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyRadioBox::TMyRadioBox(QWidget* parent, const QString& caption) : TMyCheckBox(parent, caption) {}

void TMyRadioBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    PaintMyRadioBox(canvas, Look());
}

}  // namespace velmora
