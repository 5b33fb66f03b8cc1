// A small stateful drawing surface, the shape the window code paints with:
// a pen, a brush and a font, then lines, rectangles and texts. The windows
// draw on a QPainter behind it; tests draw on a RecordingCanvas
// (platform/tests) and check what was drawn, where and in which colour,
// without depending on installed fonts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora {

// 24-bit colour with red in the low byte (0x00BBGGRR).
using TColor = uint32_t;

constexpr uint8_t RedOf(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Left, top, right, bottom; right and bottom exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

enum class TPenStyle { Solid, Dot };
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = 0;
    int Width = 1;
    TPenStyle Style = TPenStyle::Solid;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont {
    std::string Name;
    int Size = 9;  // points
    TColor Color = 0;
};

// A picture of packed 24-bit pixels, rows top to bottom, each pixel R, G, B.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;

    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(std::span<const TPoint> points) = 0;
    virtual void FillRect(const TRect& r) = 0;                      // brush only
    virtual void FrameRect(const TRect& r, TColor color) = 0;       // one-pixel frame just inside r
    virtual void Rectangle(const TRect& r) = 0;                     // pen outline, brush inside
    virtual void RoundRect(const TRect& r, int ellipseW, int ellipseH) = 0;
    virtual void Ellipse(const TRect& r) = 0;
    // Text with its top-left at (x, y); an opaque brush fills the text's extent first.
    virtual void TextOut(int x, int y, const std::string& utf8) = 0;
    virtual TSize TextExtent(const std::string& utf8) = 0;
    // The pixels a text inks when drawn at (0, 0), for fitting it into a small
    // box; a canvas that cannot tell gives the text's whole extent.
    virtual TRect TextInk(const std::string& utf8)
    {
        const TSize size = TextExtent(utf8);
        return {0, 0, size.cx, size.cy};
    }
    virtual void Draw(int x, int y, const TRgbImage& image) = 0;

    int TextWidth(const std::string& utf8) { return TextExtent(utf8).cx; }
    int TextHeight(const std::string& utf8) { return TextExtent(utf8).cy; }
};

}  // namespace velmora
