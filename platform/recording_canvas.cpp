/*
 * Records each TCanvas call as a TDrawOp appended to Ops, stamped by Op with the pen, brush and
 * font set at that moment, so a test can draw and then look up what was drawn. MoveTo, LineTo and
 * Polyline share the current point pos_. Text width comes from counting UTF-8 characters, not from
 * any font.
 */
#include "recording_canvas.h"

namespace velmora {

namespace {
// Characters, not bytes: a Chinese character is one cell like a letter.
int Utf8Length(const std::string& s)
{
    // Counts every byte that is not a continuation byte (10xxxxxx): "aé" is three bytes, 61 C3 A9,
    // and counts 2.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

TDrawOp RecordingCanvas::Op(TDrawOp::Kind kind, const TRect& r) const
{
    TDrawOp op{kind, r, {}, {}, Pen, Brush, Font, 0};
    return op;
}

void RecordingCanvas::MoveTo(int x, int y) { pos_ = {x, y}; }

void RecordingCanvas::LineTo(int x, int y)
{
    // The rect holds the two end points, not a bounding box. The end becomes the start of the next
    // LineTo.
    Ops.push_back(Op(TDrawOp::Kind::Line, {pos_.X, pos_.Y, x, y}));
    pos_ = {x, y};
}

void RecordingCanvas::Polyline(std::span<const TPoint> points)
{
    TDrawOp op = Op(TDrawOp::Kind::Polyline, {});
    op.points.assign(points.begin(), points.end());
    Ops.push_back(std::move(op));
    // An empty polyline is still recorded but leaves the current point where it was.
    if (!points.empty()) pos_ = points.back();
}

void RecordingCanvas::FillRect(const TRect& r) { Ops.push_back(Op(TDrawOp::Kind::FillRect, r)); }

void RecordingCanvas::FrameRect(const TRect& r, TColor color)
{
    TDrawOp op = Op(TDrawOp::Kind::FrameRect, r);
    op.color = color;
    Ops.push_back(std::move(op));
}

void RecordingCanvas::Rectangle(const TRect& r) { Ops.push_back(Op(TDrawOp::Kind::Rectangle, r)); }

// The corner sizes are not recorded; only the bounds are.
void RecordingCanvas::RoundRect(const TRect& r, int, int) { Ops.push_back(Op(TDrawOp::Kind::RoundRect, r)); }

void RecordingCanvas::Ellipse(const TRect& r) { Ops.push_back(Op(TDrawOp::Kind::Ellipse, r)); }

void RecordingCanvas::TextOut(int x, int y, const std::string& utf8)
{
    const TSize size = TextExtent(utf8);
    // With CharWidth 6 and CharHeight 12, TextOut(10, 20, "ab") records {10, 20, 22, 32}.
    TDrawOp op = Op(TDrawOp::Kind::Text, {x, y, x + size.cx, y + size.cy});
    op.text = utf8;
    Ops.push_back(std::move(op));
}

TSize RecordingCanvas::TextExtent(const std::string& utf8) { return {Utf8Length(utf8) * CharWidth, CharHeight}; }

void RecordingCanvas::Draw(int x, int y, const TRgbImage& image)
{
    Ops.push_back(Op(TDrawOp::Kind::Image, {x, y, x + image.Width, y + image.Height}));
}

std::vector<const TDrawOp*> RecordingCanvas::Texts() const
{
    std::vector<const TDrawOp*> out;
    // The pointers point into Ops and go stale once Ops grows or is cleared.
    for (const TDrawOp& op : Ops)
        if (op.kind == TDrawOp::Kind::Text) out.push_back(&op);
    return out;
}

const TDrawOp* RecordingCanvas::FindText(const std::string& text) const
{
    // Returns the first text drawn with exactly these bytes, or nullptr when there is none.
    for (const TDrawOp& op : Ops)
        if (op.kind == TDrawOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

}  // namespace velmora
