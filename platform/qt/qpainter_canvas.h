// The drawing surface on a QPainter, with the pixel metrics of the old
// desktop (96 dots per inch) so sizes in points come out as designed.
#pragma once

#include <QPainter>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/drawing/canvas.h"

namespace velmora {

QColor ToQColor(TColor c);
QFont ToQFont(const TFont& font);

// Text extents measured once per font and text when given a cache that
// outlives the canvas (a picture redrawn often measures the same texts).
using TextExtentCache = std::unordered_map<std::string, TSize>;

class QPainterCanvas : public TCanvas {
public:
    explicit QPainterCanvas(QPainter& painter, TextExtentCache* extents = nullptr)
        : painter_(painter), extents_(extents) {}

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const TPoint> points) override;
    void FillRect(const TRect& r) override;
    void FrameRect(const TRect& r, TColor color) override;
    void Rectangle(const TRect& r) override;
    void RoundRect(const TRect& r, int ellipseW, int ellipseH) override;
    void Ellipse(const TRect& r) override;
    void TextOut(int x, int y, const std::string& utf8) override;
    TSize TextExtent(const std::string& utf8) override;
    TRect TextInk(const std::string& utf8) override;
    void Draw(int x, int y, const TRgbImage& image) override;

private:
    void ApplyPen();
    void ApplyBrush();
    QPainter& painter_;
    TextExtentCache* extents_;
    QPoint pos_;
    // The last pen handed to the painter: a trace is thousands of lines in one pen.
    TPen appliedPen_;
    std::optional<QPen> qpen_;
};

}  // namespace velmora
