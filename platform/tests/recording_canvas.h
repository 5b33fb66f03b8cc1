// A canvas that records every call with the pen, brush and font in force,
// for tests of what the windows draw. Text is measured with a fixed cell
// (CharWidth per character, CharHeight per line) so no font is involved.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

namespace velmora::test {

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

    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y) override
    {
        Ops.push_back(Op(TDrawOp::Kind::Line, {pos_.X, pos_.Y, x, y}));
        pos_ = {x, y};
    }
    void Polyline(std::span<const TPoint> points) override
    {
        TDrawOp op = Op(TDrawOp::Kind::Polyline, {});
        op.points.assign(points.begin(), points.end());
        Ops.push_back(std::move(op));
        if (!points.empty()) pos_ = points.back();
    }
    void FillRect(const TRect& r) override { Ops.push_back(Op(TDrawOp::Kind::FillRect, r)); }
    void FrameRect(const TRect& r, TColor color) override
    {
        TDrawOp op = Op(TDrawOp::Kind::FrameRect, r);
        op.color = color;
        Ops.push_back(std::move(op));
    }
    void Rectangle(const TRect& r) override { Ops.push_back(Op(TDrawOp::Kind::Rectangle, r)); }
    void RoundRect(const TRect& r, int, int) override { Ops.push_back(Op(TDrawOp::Kind::RoundRect, r)); }
    void Ellipse(const TRect& r) override { Ops.push_back(Op(TDrawOp::Kind::Ellipse, r)); }
    void TextOut(int x, int y, const std::string& utf8) override
    {
        const TSize size = TextExtent(utf8);
        TDrawOp op = Op(TDrawOp::Kind::Text, {x, y, x + size.cx, y + size.cy});
        op.text = utf8;
        Ops.push_back(std::move(op));
    }
    TSize TextExtent(const std::string& utf8) override { return {Utf8Length(utf8) * CharWidth, CharHeight}; }
    void Draw(int x, int y, const TRgbImage& image) override
    {
        Ops.push_back(Op(TDrawOp::Kind::Image, {x, y, x + image.Width, y + image.Height}));
    }

    // The recorded texts, in drawing order.
    std::vector<const TDrawOp*> Texts() const
    {
        std::vector<const TDrawOp*> out;
        for (const TDrawOp& op : Ops)
            if (op.kind == TDrawOp::Kind::Text) out.push_back(&op);
        return out;
    }
    const TDrawOp* FindText(const std::string& text) const
    {
        for (const TDrawOp& op : Ops)
            if (op.kind == TDrawOp::Kind::Text && op.text == text) return &op;
        return nullptr;
    }

private:
    // Characters, not bytes: a Chinese character is one cell like a letter.
    static int Utf8Length(const std::string& s)
    {
        int n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }
    TDrawOp Op(TDrawOp::Kind kind, const TRect& r) const { return TDrawOp{kind, r, {}, {}, Pen, Brush, Font, 0}; }

    TPoint pos_{};
};

}  // namespace velmora::test
