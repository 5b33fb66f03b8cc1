/*
 * Maps capture time to pixels as t / Factor - Scroll + 5, leaving a 5-pixel left margin, and draws
 * every lane from that. RedrawWave paints the dotted grid, then calls DrawChannel per lane.
 * DrawChannel draws the ruler, the header row above the trace, optional decoded-segment boxes, the
 * square wave of Display and, in measure mode, the A and B markers. The view state is only read,
 * while each helper sets the pen, brush and font it needs. ScrollSetupFor and PointerHint use the
 * same time units for the scroll bar and the hover hint.
 */
#include "wave_view.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "analyzer/decode/segment_labels.h"

namespace velmora {

const std::array<const char*, kZoomSteps> ZoomItems = {"5000%", "2500%", "1000%", "500%", "250%", "100%",
                                                       "50%",   "25%",   "10%",   "5%",   "1%",   "0.5%"};

namespace {

// A zero or negative factor acts as 1, so no conversion divides by zero.
int32_t SafeFactor(int32_t f) { return f > 0 ? f : 1; }

// Hundredths of value/1000, rounded half away from zero, as the decimal
// formats round.
int64_t Hundredths(int64_t value)
{
    // E.g. 1125 gives 113 and -1125 gives -113; callers split the result by 100 into whole
    // milliseconds and hundredths.
    return value >= 0 ? (value + 5) / 10 : -((-value + 5) / 10);
}

int Clamp(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : (v > hi ? hi : v)); }

}  // namespace

int64_t PixelOfTime(int64_t timeUs, const TWaveViewState& view)
{
    // Integer division truncates: at Factor 50 and Scroll 0, 9000 us is pixel 185 and 9560 us is
    // pixel 196.
    return timeUs / SafeFactor(view.Factor) - view.Scroll + 5;
}

int64_t TimeOfPixel(int x, const TWaveViewState& view)
{
    return static_cast<int64_t>(SafeFactor(view.Factor)) * (static_cast<int64_t>(x) + view.Scroll - 5);
}

std::string RulerLabel(int64_t timeUs)
{
    if (timeUs == 0) return "0";
    // Any value below 1000, negative ones included, is shown in microseconds.
    if (timeUs < 1000) return std::to_string(timeUs) + "us";
    const int64_t h = Hundredths(timeUs);  // in hundredths of a millisecond
    std::string text = std::to_string(h / 100);
    const int64_t frac = h % 100;
    if (frac != 0) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02" PRId64, frac);
        std::string tail = digits;
        // Only one zero can trail, since frac is nonzero: 50 hundredths becomes ".5", while 05
        // stays ".05".
        if (tail.back() == '0') tail.pop_back();
        text += "." + tail;
    }
    return text + "ms";
}

std::string DurationText(int32_t durationUs)
{
    // Below 1000 the plain integer; from 1000 up, milliseconds with always two decimals, 9000 as
    // "9.00".
    if (durationUs < 1000) return std::to_string(durationUs);
    const int64_t h = Hundredths(durationUs);
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64 ".%02" PRId64, h / 100, h % 100);
    return text;
}

std::string CarrierText(float carrierKHz)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.2fK", static_cast<double>(carrierKHz));
    return text;
}

// Each level covers the closed range from its start to its end, so a boundary time goes to the
// earlier level. ValidLevelCount bounds the walk, and -1 means no level.
int LevelIndexAt(const TWaveRecord& record, int64_t timeUs)
{
    int64_t start = 0;
    const int count = ValidLevelCount(record);
    for (int i = 0; i < count; ++i) {
        const int64_t end = start + record.Durations[static_cast<size_t>(i)];
        if (start <= timeUs && timeUs <= end) return i;
        start = end;
    }
    return -1;
}

// Fills the whole view, then draws dotted lines every 40 pixels from the left and top edges.
void DrawGrid(TCanvas& canvas, const TWaveViewState& view)
{
    canvas.Brush = {view.Colors.BGColor, TBrushStyle::Solid};
    canvas.FillRect({0, 0, view.Width, view.Height});
    canvas.Pen = {view.Colors.GridColor, 1, TPenStyle::Dot};
    for (int x = 0; x < view.Width; x += 40) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, view.Height);
    }
    for (int y = 0; y < view.Height; y += 40) {
        canvas.MoveTo(0, y);
        canvas.LineTo(view.Width, y);
    }
}

namespace {

std::string HexText(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void DrawRuler(TCanvas& canvas, const TWaveViewState& view, int top)
{
    canvas.Pen = {view.Colors.RulerColor, 3, TPenStyle::Solid};
    canvas.MoveTo(0, top + 42);
    canvas.LineTo(view.Width, top + 42);
    const int s = view.Scroll;
    // Ticks every 10 pixels start at -(Scroll mod 50), so p + Scroll steps by 10 and every fifth
    // tick is a major one with a label, centred on it below the rule at top + 42.
    for (int p = -(s % 50); p < view.Width; p += 10) {
        const int x = p + 5;
        const bool major = (p + s) % 50 == 0;
        canvas.Pen.Width = major ? 2 : 1;
        canvas.MoveTo(x, top + 42);
        canvas.LineTo(x, top + 38);
        if (major) {
            const std::string label = RulerLabel(static_cast<int64_t>(p + s) * SafeFactor(view.Factor));
            canvas.TextOut(x - canvas.TextWidth(label) / 2, top + 45, label);
        }
    }
    canvas.Pen.Width = 1;
}

// Draws on the row 16 above the trace. Each value goes first, at its label's x plus the label's
// width, then the labels in the keyword colour. It ends with the font colour restored and the wave
// pen set.
void DrawHeader(TCanvas& canvas, const TChannel& lane, const TWaveViewState& view, const TWaveTexts& texts, int top)
{
    const int y = top - 16;
    const int mode = static_cast<int>(lane.SourceMode);
    // No name for a mode outside the six (only an edited ir.ini can bring one).
    const std::string modeName = (mode >= 0 && mode < 6) ? texts.sModes[static_cast<size_t>(mode)] : std::string();
    // CustomCode -1 shows "NO", any other value eight hex digits; the key code gets two.
    const std::string custom = lane.CustomCode == -1 ? "NO" : HexText(static_cast<uint32_t>(lane.CustomCode), 8);
    struct Field { const std::string& label; int x; std::string value; };
    const Field fields[] = {
        {texts.sMode, 2, modeName},
        {texts.sFormat, 80, lane.FormatName},
        {texts.sCustomCode, 260, custom},
        {texts.sKeyData, 370, HexText(static_cast<uint32_t>(lane.KeyCode), 2)},
        {texts.sOriginalResult, 425, lane.RawResult},
        {texts.sCarrier, 620, CarrierText(lane.Carrier)},
    };
    canvas.Font.Color = view.Colors.FontColor;
    for (const Field& f : fields) canvas.TextOut(f.x + canvas.TextWidth(f.label), y, f.value);
    const int a = LevelIndexAt(lane.Display, view.CursorA);
    const int b = LevelIndexAt(lane.Display, view.CursorB);
    // The count of levels from A to B inclusive shows only when both cursors fall on a level.
    if (a >= 0 && b >= 0) canvas.TextOut(700 + canvas.TextWidth("AB："), y, std::to_string(std::abs(a - b) + 1));
    canvas.Font.Color = view.Colors.KeywordColor;
    for (const Field& f : fields) canvas.TextOut(f.x, y, f.label);
    canvas.TextOut(700, y, "AB:");
    canvas.Font.Color = view.Colors.FontColor;
    canvas.Pen = {view.Colors.WaveColor, 1, TPenStyle::Solid};
}

// A segment ending at or left of the margin is skipped, and its ends are clamped so that large
// pixel values still fit an int. The box runs from top - 3 to top + 11.
void DrawSegment(TCanvas& canvas, const TWaveViewState& view, const TLabelSegment& seg, int64_t xs, int64_t xe,
                 int top)
{
    if (xe <= 5) return;
    canvas.Pen = {view.Colors.RulerColor, 1, TPenStyle::Solid};
    canvas.Brush = {view.Colors.BGColor, TBrushStyle::Solid};
    canvas.Rectangle({Clamp(xs, -1, 1 << 20), top - 3, Clamp(xe, -1, 1 << 20), top + 11});
    const int size = canvas.Font.Size;
    canvas.Font.Size = size - 1;
    canvas.Pen = {canvas.Font.Color, 1, TPenStyle::Solid};
    const std::string text(seg.Text);
    const int tw = canvas.TextWidth(text);
    // The name is drawn one font size smaller, and only when it is narrower than the box, centred
    // and then shifted 2 pixels right.
    if (tw < xe - xs) {
        const int x = Clamp(xs + (xe - xs - tw) / 2 + 2, -(1 << 20), 1 << 20);
        canvas.TextOut(x, top - 1, text);
        if (seg.Overline) {
            canvas.MoveTo(x, top - 1);
            canvas.LineTo(x + tw, top - 1);
        }
    }
    canvas.Font.Size = size;
    canvas.Pen = {view.Colors.WaveColor, 1, TPenStyle::Solid};
}

void DrawMarkers(TCanvas& canvas, const TWaveViewState& view)
{
    canvas.Pen = {view.Colors.ABColor, 1, TPenStyle::Dot};
    canvas.Font.Color = view.Colors.ABColor;
    const struct { int32_t time; const char* letter; } markers[] = {{view.CursorA, "A"}, {view.CursorB, "B"}};
    for (const auto& m : markers) {
        const int64_t x = PixelOfTime(m.time, view);
        // A marker outside the view is skipped; one inside gets a dotted line from row 16 to row
        // 316 and its letter at x - 2.
        if (x < 0 || x >= view.Width) continue;
        canvas.MoveTo(static_cast<int>(x), 16);
        canvas.LineTo(static_cast<int>(x), 316);
        canvas.TextOut(static_cast<int>(x) - 2, 315, m.letter);
    }
}

}  // namespace

void DrawChannel(TCanvas& canvas, const TChannel& lane, const TWaveViewState& view, const TWaveTexts& texts)
{
    const int top = lane.TraceTop;
    const int32_t f = SafeFactor(view.Factor);
    canvas.Pen = {view.Colors.RulerColor, 1, TPenStyle::Solid};
    canvas.Brush = {view.Colors.BGColor, TBrushStyle::Solid};  // every text sits on the background
    canvas.Font = view.Font;
    canvas.Font.Color = view.Colors.FontColor;

    DrawRuler(canvas, view, top);
    DrawHeader(canvas, lane, view, texts, top);

    // A format index outside 1 to kStdFormatCount falls back to entry 0. With an overlay, the
    // upper line drops 12 rows to make room for the segment boxes.
    const bool formatKnown = lane.FormatIndex > 0 && lane.FormatIndex <= kStdFormatCount;
    const TIrFormat& format = IrFormats[formatKnown ? static_cast<size_t>(lane.FormatIndex) : 0];
    const bool overlay = view.CodeAnalysis && format.LabelCount > 0;
    const int hy = overlay ? top + 12 : top;
    const int low = top + 35;

    const TWaveRecord& rec = lane.Display;
    const int count = ValidLevelCount(rec);
    // Segments are taken in order, each drawn when its StartLevel matches the current level, so
    // they must come by rising StartLevel.
    const std::vector<TLabelSegment> segments = overlay ? LayOutLabels(format, count) : std::vector<TLabelSegment>{};
    size_t nextSegment = 0;
    const int64_t leftTime = static_cast<int64_t>(view.Scroll) * f;

    int64_t start = 0;
    for (int j = 0; j < count; ++j) {
        const int32_t d = rec.Durations[static_cast<size_t>(j)];
        if (nextSegment < segments.size() && segments[nextSegment].StartLevel == j) {
            const TLabelSegment& seg = segments[nextSegment++];
            int64_t end = start;
            for (int k = j; k < j + seg.Span && k < count; ++k) end += rec.Durations[static_cast<size_t>(k)];
            DrawSegment(canvas, view, seg, PixelOfTime(start, view), PixelOfTime(end, view), top);
        }
        // Compared as unsigned: a level that ends left of the view is only counted.
        if (static_cast<uint64_t>(start + d) < static_cast<uint64_t>(leftTime)) {
            start += d;
            continue;
        }
        int64_t x1 = PixelOfTime(start, view);
        start += d;
        const std::string text = DurationText(d);
        const int tw = canvas.TextWidth(text);
        // The duration is written only when its width in pixels exceeds the text's: 560 us at
        // factor 50 is 11 pixels, too narrow.
        if (d / f > tw)
            canvas.TextOut(Clamp(x1 + (d / f - tw) / 2 + 2, -(1 << 20), 1 << 20), hy + (low - hy) / 2 - 6, text);
        x1 = Clamp(x1, -1, view.Width);
        int64_t x2 = PixelOfTime(start, view);
        x2 = Clamp(x2, -1, view.Width);
        // Even levels lie on the lower line and odd ones on the upper, flipped by Invert. Each
        // level draws its edge at x1 from the other line, then runs along its own line to x2.
        const bool upper = ((j % 2) != 0) != view.Invert;
        const int levelY = upper ? hy : low;
        const int otherY = upper ? low : hy;
        canvas.MoveTo(static_cast<int>(x1), otherY);
        canvas.LineTo(static_cast<int>(x1), levelY);
        canvas.LineTo(static_cast<int>(x2), levelY);
        // Stops after the level that reaches the right edge.
        if (x2 >= view.Width) break;
    }

    if (view.MeasureMode) DrawMarkers(canvas, view);
}

void RedrawWave(TCanvas& canvas, const TChannels& lanes, const TWaveViewState& view, const TWaveTexts& texts)
{
    DrawGrid(canvas, view);
    for (const TChannel& lane : lanes) DrawChannel(canvas, lane, view, texts);
}

// Max is the longest Raw capture across lanes, in pixels at this factor, and the left time
// converts the same way and is clamped into range. E.g. 100000 us at factor 50 gives Max 2000, and
// left time 10000 gives position 200.
TScrollSetup ScrollSetupFor(const TChannels& lanes, int64_t leftTimeUs, int32_t factor, int width)
{
    const int32_t f = SafeFactor(factor);
    int64_t longest = 0;
    for (const TChannel& lane : lanes) longest = std::max<int64_t>(longest, CaptureDuration(lane.Raw));
    TScrollSetup s;
    s.Tag = f;
    s.LargeChange = width / 2;
    s.PageSize = width;
    s.Min = 0;
    s.Max = Clamp(longest / f, 0, INT32_MAX);
    s.Position = Clamp(leftTimeUs / f, s.Min, s.Max);
    return s;
}

std::string PointerHint(const TWaveRecord& display, int64_t timeUs, int32_t cursorA, int32_t cursorB,
                        const TWaveTexts& texts)
{
    const int i = LevelIndexAt(display, timeUs);
    // A time on no level reads as high with no duration. Odd levels read high and even ones low,
    // as they are drawn without Invert.
    std::string hint = (i == -1 || i % 2 == 1) ? texts.sHighLevel : texts.sLowLevel;
    if (i >= 0) hint += std::to_string(display.Durations[static_cast<size_t>(i)]) + "us";
    hint += "\nA-B: " + std::to_string(std::llabs(static_cast<int64_t>(cursorA) - cursorB)) + "us";
    hint += "\n" + texts.sLevelNum + std::to_string(display.LevelCount);
    return hint;
}

}  // namespace velmora
