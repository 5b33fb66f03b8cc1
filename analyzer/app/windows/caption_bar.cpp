#include "caption_bar.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QPainter>

#include "analyzer/app/view/gradient_fill.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

TCaptionPaintBox::TCaptionPaintBox(QWidget* parent) : QWidget(parent) { setObjectName("PaintBox1"); }

void TCaptionPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter);
    // Red at the top left and black at the bottom left, both running to the bar's blue.
    GradientFill(0, 0, canvas, kCaptionRed, kCaptionBlue, 0x000000, kCaptionBlue, width(), height());
    if (!Texts) return;
    // An empty font name leaves the bar's font as it was.
    if (!Texts->FontName.empty()) font_.Name = Texts->FontName;
    font_.Size = Texts->FontSize;
    canvas.Brush.Style = TBrushStyle::Clear;
    canvas.Font = font_;
    canvas.Font.Color = 0xFFFFFF;
    const int top = BannerTop(height(), canvas.TextHeight("H"));
    canvas.TextOut(kBannerLeft, top, std::string(Texts->BannerText()));
}

void TCaptionPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !OnLeftPress) return;
    if (window()->isMaximized()) return;
    pressed_ = true;
    dragging_ = false;
    dragStart_ = event->globalPosition().toPoint();
    windowStart_ = window()->pos();
}

void TCaptionPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        pressed_ = dragging_ = false;
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - dragStart_;
    if (pressed_ && moved.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
        pressed_ = false;
        dragging_ = !OnLeftPress();
    }
    if (dragging_) window()->move(windowStart_ + moved);
}

void TCaptionPaintBox::mouseReleaseEvent(QMouseEvent*) { pressed_ = dragging_ = false; }

void TCaptionPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDoubleClick) OnDoubleClick();
}

TCaptionPanel::TCaptionPanel(QWidget* parent) : QWidget(parent) { setObjectName("pnlCaptionParent"); }

void TCaptionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, ToQColor(kCaptionBlue));
    // Raised outer and inner bevel, one pixel each: light at the top left, dark at the bottom right.
    const QColor light(255, 255, 255), dark(0, 40, 120);
    for (int i = 0; i < 2; ++i) {
        const QRect b = r.adjusted(i, i, -i, -i);  // QRect::bottom() is already inclusive
        painter.setPen(light);
        painter.drawLine(b.topLeft(), b.topRight());
        painter.drawLine(b.topLeft(), b.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(b.bottomLeft(), b.bottomRight());
        painter.drawLine(b.topRight(), b.bottomRight());
    }
}

}  // namespace velmora
