// A canvas that records every call with the pen, brush and font in force,
// for tests of what the windows draw. Text is measured with a fixed cell
// (CharWidth per character, CharHeight per line) so no font is involved.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace velmora {

struct TDrawOp {
    enum class Kind { Line, Polyline, FillRect, FrameRect, Rectangle, RoundRect, Ellipse, Text, Image };
    Kind kind;
    TRect rect;                   // line: (x1, y1, x2, y2); text: its extent; image: its bounds
    std::vector<TPoint> points;   // polylines
    std::string text;
    TPen pen;
    TBrush brush;
    TFont font;
    TColor color = 0;             // FrameRect's colour
};

class RecordingCanvas : public TCanvas {
public:
    int CharWidth = 6;
    int CharHeight = 12;

    std::vector<TDrawOp> Ops;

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
    void Draw(int x, int y, const TRgbImage& image) override;

    // The recorded texts, in drawing order.
    std::vector<const TDrawOp*> Texts() const;
    const TDrawOp* FindText(const std::string& text) const;

private:
    TDrawOp Op(TDrawOp::Kind kind, const TRect& r) const;
    TPoint pos_{};
};

}  // namespace velmora
