#include "my_label.h"

#include <QFontMetrics>

#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TMyLabel::TMyLabel(QWidget* parent, const QString& caption) : TOwnWidget(parent, caption)
{
    TextChanged();
}

void TMyLabel::TextChanged()
{
    const QFontMetrics metrics(ToQFont(LookFont()));
    // One pixel more than the caption: the text sits one pixel right of its shadow.
    resize(qMax(1, metrics.horizontalAdvance(Caption()) + 1), metrics.height());
}

void TMyLabel::paintEvent(QPaintEvent*) { PaintWith(PaintMyLabel); }

}  // namespace velmora
