/*
 * Pairs each character of a result line with its GBK bytes, then compares the newest line of a
 * list with the one before as those bytes. MarkResultLine decides whether the line qualifies and
 * which characters after the colon changed. PaintResultLine fills the cell white, then draws the
 * line whole, or as the prefix plus one TextOut per character, each on its own brush so that
 * changed ones sit on green.
 */
#include "result_list_paint.h"

#include <algorithm>

#include "platform/encoding/text_codec.h"

namespace velmora {

namespace {

// A character of a line: its UTF-8 and the legacy bytes it takes.
struct LegacyChar {
    std::string utf8;
    std::string bytes;
};

// The lead byte sets the sequence length: 0xF0 and up is four, 0xE0 three, 0xC0 two, anything else
// one, so a stray continuation byte stands alone. A sequence cut off by the end of the line is
// shortened rather than read past.
std::vector<LegacyChar> LegacyChars(const std::string& line)
{
    std::vector<LegacyChar> out;
    for (size_t i = 0; i < line.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        n = std::min(n, line.size() - i);
        std::string utf8 = line.substr(i, n);
        // A character the code page lacks counts as the one byte '?'.
        std::string bytes = EncodeFitting(utf8, utf8.size() * 4, CodePage::Gbk, Unconvertible::Replace).bytes;
        out.push_back({std::move(utf8), std::move(bytes)});
        i += n;
    }
    return out;
}

std::string BytesOf(const std::vector<LegacyChar>& chars)
{
    std::string out;
    for (const LegacyChar& c : chars) out += c.bytes;
    return out;
}

// 1-based byte of the first ":", 0 when there is none. No trail byte of the
// code page is a ":", so a prefix up to it ends between characters.
size_t ColonPosition(const std::string& bytes)
{
    const size_t at = bytes.find(':');
    return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

// Only the last of at least two lines can qualify. Lines with no colon both give 0, so they
// qualify with an empty prefix. E.g. "uPD6121G: 00 FF 12 ED " then "uPD6121G: 00 FF 13 EC ": p is
// 9, the prefix is "uPD6121G:", and only '3' and 'C' are flagged.
TResultLineMarks MarkResultLine(const std::vector<std::string>& lines, int index, const std::string& errorText)
{
    TResultLineMarks marks;
    const int count = static_cast<int>(lines.size());
    if (index != count - 1 || index <= 0) return marks;
    const std::string& line = lines[static_cast<size_t>(index)];
    // Without the empty check, find would match every line and none would be marked.
    if (!errorText.empty() && line.find(errorText) != std::string::npos) return marks;
    const std::vector<LegacyChar> now = LegacyChars(line);
    const std::string nowBytes = BytesOf(now);
    const std::string beforeBytes = BytesOf(LegacyChars(lines[static_cast<size_t>(index - 1)]));
    if (nowBytes.size() != beforeBytes.size()) return marks;
    const size_t p = ColonPosition(nowBytes);
    if (p != ColonPosition(beforeBytes)) return marks;
    if (nowBytes.compare(0, p, beforeBytes, 0, p) != 0) return marks;
    marks.Special = true;
    size_t at = 0;
    // at is c's byte offset in both lines; the equal lengths keep each compare in range.
    for (const LegacyChar& c : now) {
        if (at < p) {
            marks.Prefix += c.utf8;
        } else {
            marks.Chars.push_back(c.utf8);
            marks.Changed.push_back(nowBytes.compare(at, c.bytes.size(), beforeBytes, at, c.bytes.size()) != 0);
        }
        at += c.bytes.size();
    }
    return marks;
}

void PaintResultLine(TCanvas& canvas, const TRect& rect, const std::vector<std::string>& lines, int index,
                     const std::string& errorText)
{
    canvas.Brush = {0xFFFFFF, TBrushStyle::Solid};
    canvas.FillRect(rect);
    canvas.Font.Color = 0;
    // An index outside the list leaves only the blank white cell.
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    const TResultLineMarks marks = MarkResultLine(lines, index, errorText);
    const std::string& line = lines[static_cast<size_t>(index)];
    if (!marks.Special) {
        canvas.TextOut(rect.Left, rect.Top, line);
        return;
    }
    canvas.TextOut(rect.Left, rect.Top, marks.Prefix);
    int x = rect.Left + canvas.TextWidth(marks.Prefix);
    for (size_t k = 0; k < marks.Chars.size(); ++k) {
        canvas.Brush = {marks.Changed[k] ? kChangedCharacter : 0xFFFFFF, TBrushStyle::Solid};
        canvas.TextOut(x, rect.Top, marks.Chars[k]);
        x += canvas.TextWidth(marks.Chars[k]);
    }
    // Leaves the brush white so that later drawing does not inherit the last character's colour.
    canvas.Brush = {0xFFFFFF, TBrushStyle::Solid};
}

std::string ResultLinesForClipboard(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

}  // namespace velmora
