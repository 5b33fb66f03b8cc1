#include "my_group_box.h"

#include <QFontMetrics>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyGroupBox::TMyGroupBox(QWidget* parent, const QString& caption) : TOwnWidget(parent, caption) { TextChanged(); }

void TMyGroupBox::paintEvent(QPaintEvent*) { PaintWith(PaintMyGroupBox); }

void TMyGroupBox::TextChanged()
{
    // The frame's top line lies half a caption line down (PaintMyGroupBox),
    // the other three on the box's edges.
    const int top = QFontMetrics(ToQFont(LookFont())).height() / 2 - 1;
    setContentsMargins(1, top + 1, 1, 1);
}

}  // namespace velmora
