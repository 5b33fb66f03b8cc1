/*
 * Draws the key grid and the key panels on it, and hands each mouse event to the handler given at
 * construction. A panel is a raised, centred label of kKeyWidth by kKeyHeight, filled grey or red
 * by SetReceived, and reports press, move and release with the point in its own coordinates. The
 * grid paints its cell lines and reports presses.
 */
#include "tester/windows/key_panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "tester/core/key_grid.h"
#include "tester/windows/tester_fonts.h"

namespace velmora {

KeyPanel::KeyPanel(QWidget* parent, int tag, Handler handler)
    : QLabel(parent), tag_(tag), handler_(std::move(handler))
{
    resize(kKeyWidth, kKeyHeight);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    QFont font = TesterFont(QStringLiteral("宋体"), 12);
    // The point size set here overrides the size given to TesterFont.
    font.setPointSize(9);
    setFont(font);
    SetReceived(false);
}

void KeyPanel::SetReceived(bool red)
{
    red_ = red;
    QPalette p = palette();
    p.setColor(QPalette::Window, red ? QColor(255, 0, 0) : QColor(106, 106, 106));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

// Qt keeps delivering the mouse to the pressed widget until release, also
// outside it, as the Windows version's captured panels did.
void KeyPanel::mousePressEvent(QMouseEvent* event)
{
    handler_(this, MouseEvent::kDown, event->position().toPoint().x(), event->position().toPoint().y());
}

void KeyPanel::mouseMoveEvent(QMouseEvent* event)
{
    handler_(this, MouseEvent::kMove, event->position().toPoint().x(), event->position().toPoint().y());
}

void KeyPanel::mouseReleaseEvent(QMouseEvent* event)
{
    handler_(this, MouseEvent::kUp, event->position().toPoint().x(), event->position().toPoint().y());
}

GridPaintBox::GridPaintBox(QWidget* parent, Handler handler) : QWidget(parent), handler_(std::move(handler)) {}

void GridPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QColor(128, 0, 0));
    // Lines start at 0 and repeat at each cell width and height across the whole widget.
    for (int x = 0; x < width(); x += kCellWidth) painter.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += kCellHeight) painter.drawLine(0, y, width(), y);
}

void GridPaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    handler_(p.x(), p.y());
}

}  // namespace velmora
