/*
 * Carries the TCanvas calls out on a borrowed QPainter. MoveTo, LineTo and Polyline share the
 * current point pos_. Lines and shapes take Pen through ApplyPen, and shapes also take Brush
 * through ApplyBrush. Texts are measured in pixels at 96 per inch, through the outside extent
 * cache when one is given.
 */
#include "qpainter_canvas.h"

#include <QFontMetrics>
#include <QImage>

namespace velmora {

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QFont ToQFont(const TFont& font)
{
    QFont f(QString::fromStdString(font.Name));
    // Points to pixels at 96 per inch, rounded to nearest: size 10 gives (960 + 36) / 72 = 13, and
    // size 0 still gives 1.
    f.setPixelSize(qMax(1, (font.Size * 96 + 36) / 72));
    return f;
}

void QPainterCanvas::ApplyPen()
{
    // The QPen is rebuilt only when colour, width or style changed, so a run of lines in one pen
    // builds it once.
    if (!qpen_ || Pen.Color != appliedPen_.Color || Pen.Width != appliedPen_.Width ||
        Pen.Style != appliedPen_.Style) {
        appliedPen_ = Pen;
        qpen_ = QPen(ToQColor(Pen.Color));
        qpen_->setWidth(Pen.Width <= 1 ? 0 : Pen.Width);  // 0: one-pixel cosmetic pen
        qpen_->setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
        qpen_->setCapStyle(Qt::FlatCap);
    }
    // Other calls (frames, texts) set pens of their own on the painter.
    if (painter_.pen() != *qpen_) painter_.setPen(*qpen_);
}

void QPainterCanvas::ApplyBrush()
{
    if (Brush.Style == TBrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(ToQColor(Brush.Color));
}

void QPainterCanvas::MoveTo(int x, int y) { pos_ = QPoint(x, y); }

void QPainterCanvas::LineTo(int x, int y)
{
    ApplyPen();
    painter_.drawLine(pos_, QPoint(x, y));
    pos_ = QPoint(x, y);
}

void QPainterCanvas::Polyline(std::span<const TPoint> points)
{
    if (points.empty()) return;
    ApplyPen();
    QPolygon poly;
    for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
    painter_.drawPolyline(poly);
    pos_ = poly.last();
}

void QPainterCanvas::FillRect(const TRect& r)
{
    // Fills in the brush colour with no pen; a clear brush or an empty rect draws nothing.
    if (r.Width() <= 0 || r.Height() <= 0 || Brush.Style == TBrushStyle::Clear) return;
    painter_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
}

void QPainterCanvas::FrameRect(const TRect& r, TColor color)
{
    if (r.Width() <= 0 || r.Height() <= 0) return;
    painter_.setPen(QPen(ToQColor(color), 0));
    painter_.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers width plus one pixels, so the -1 keeps the outline
    // inside r: Left 0, width 10 gives pixels 0 to 9.
    painter_.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void QPainterCanvas::Rectangle(const TRect& r)
{
    if (r.Width() <= 0 || r.Height() <= 0) return;
    ApplyPen();
    ApplyBrush();
    painter_.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void QPainterCanvas::RoundRect(const TRect& r, int ellipseW, int ellipseH)
{
    if (r.Width() <= 0 || r.Height() <= 0) return;
    ApplyPen();
    ApplyBrush();
    painter_.drawRoundedRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1), ellipseW / 2.0, ellipseH / 2.0);
}

void QPainterCanvas::Ellipse(const TRect& r)
{
    ApplyPen();
    ApplyBrush();
    painter_.drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void QPainterCanvas::TextOut(int x, int y, const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    painter_.setFont(ToQFont(Font));
    const QFontMetrics metrics(painter_.font());
    if (Brush.Style == TBrushStyle::Solid)
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToQColor(Brush.Color));
    painter_.setPen(ToQColor(Font.Color));
    // y is the top of the text, and drawText wants the baseline, which lies ascent below it.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
}

TSize QPainterCanvas::TextExtent(const std::string& utf8)
{
    std::string key;
    if (extents_) {
        // NUL separators keep name, size and text from running together into another font's key.
        key = Font.Name + '\0' + std::to_string(Font.Size) + '\0' + utf8;
        const auto found = extents_->find(key);
        if (found != extents_->end()) return found->second;
    }
    const QFontMetrics metrics(ToQFont(Font));
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const TSize size{metrics.horizontalAdvance(text), metrics.height()};
    if (extents_) {
        if (extents_->size() > 4096) extents_->clear();  // bounded: the texts come from the captures
        extents_->emplace(std::move(key), size);
    }
    return size;
}

TRect QPainterCanvas::TextInk(const std::string& utf8)
{
    const QFontMetrics metrics(ToQFont(Font));
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The tight box is relative to the baseline; moving it down by the ascent makes it relative to
    // the top, as TextOut places text, and +1 turns QRect's inclusive right and bottom into edges.
    const QRect ink = metrics.tightBoundingRect(text).translated(0, metrics.ascent());
    if (ink.isEmpty()) return {0, 0, 0, 0};
    return {ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1};
}

void QPainterCanvas::Draw(int x, int y, const TRgbImage& image)
{
    if (image.Width <= 0 || image.Height <= 0) return;
    // Wraps the pixels without copying, each row read as Width * 3 bytes with no padding.
    const QImage view(image.Pixels.data(), image.Width, image.Height, image.Width * 3, QImage::Format_RGB888);
    painter_.drawImage(QPoint(x, y), view);
}

}  // namespace velmora
