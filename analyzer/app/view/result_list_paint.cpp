#include "result_list_paint.h"

namespace velmora {

namespace {

std::vector<std::string> SplitCharacters(const std::string& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        while (n > 1 && (i + n > s.size())) --n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// 1-based position of the first ":", 0 when there is none.
size_t ColonPosition(const std::vector<std::string>& chars)
{
    for (size_t i = 0; i < chars.size(); ++i)
        if (chars[i] == ":") return i + 1;
    return 0;
}

}  // namespace

TResultLineMarks MarkResultLine(const std::vector<std::string>& lines, int index, const std::string& errorText)
{
    TResultLineMarks marks;
    const int count = static_cast<int>(lines.size());
    if (index != count - 1 || index <= 0) return marks;
    const std::string& line = lines[static_cast<size_t>(index)];
    if (!errorText.empty() && line.find(errorText) != std::string::npos) return marks;
    const std::vector<std::string> now = SplitCharacters(line);
    const std::vector<std::string> before = SplitCharacters(lines[static_cast<size_t>(index - 1)]);
    if (now.size() != before.size()) return marks;
    const size_t p = ColonPosition(now);
    if (p != ColonPosition(before)) return marks;
    for (size_t i = 0; i < p; ++i)
        if (now[i] != before[i]) return marks;
    marks.Special = true;
    marks.PrefixChars = p;
    for (size_t k = p; k < now.size(); ++k) {
        marks.Chars.push_back(now[k]);
        marks.Changed.push_back(now[k] != before[k]);
    }
    return marks;
}

void PaintResultLine(TCanvas& canvas, const TRect& rect, const std::vector<std::string>& lines, int index,
                     const std::string& errorText)
{
    canvas.Brush = {0xFFFFFF, TBrushStyle::Solid};
    canvas.FillRect(rect);
    canvas.Font.Color = 0;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    const TResultLineMarks marks = MarkResultLine(lines, index, errorText);
    const std::string& line = lines[static_cast<size_t>(index)];
    if (!marks.Special) {
        canvas.TextOut(rect.Left, rect.Top, line);
        return;
    }
    std::string prefix;
    const std::vector<std::string> before = SplitCharacters(lines[static_cast<size_t>(index - 1)]);
    for (size_t i = 0; i < marks.PrefixChars; ++i) prefix += before[i];
    canvas.TextOut(rect.Left, rect.Top, prefix);
    int x = rect.Left + canvas.TextWidth(prefix);
    for (size_t k = 0; k < marks.Chars.size(); ++k) {
        canvas.Brush = {marks.Changed[k] ? kChangedCharacter : 0xFFFFFF, TBrushStyle::Solid};
        canvas.TextOut(x, rect.Top, marks.Chars[k]);
        x += canvas.TextWidth(marks.Chars[k]);
    }
    canvas.Brush = {0xFFFFFF, TBrushStyle::Solid};
}

std::string ResultLinesForClipboard(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

}  // namespace velmora
