// How a line of the result lists is drawn: the newest line of a list, when
// it reads like the one before (same length, colon at the same place, same
// name), shows on green the characters of the code that changed.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

namespace velmora {

inline constexpr TColor kChangedCharacter = 0x00FF00;

// The characters of this line that differ from the line before it, when the
// line qualifies for the marking; empty when it is drawn plainly. The lines
// are compared as the legacy code page's bytes (GBK), as they always were:
// same byte length, the first ":" at the same byte, the same bytes up to it.
// A character is marked when any of its bytes differs from the byte at the
// same place in the line before.
struct TResultLineMarks {
    bool Special = false;
    std::string Prefix;              // the unchanged name and colon, drawn first
    std::vector<std::string> Chars;  // this line's characters after the prefix (UTF-8)
    std::vector<bool> Changed;       // one flag per entry of Chars
};

TResultLineMarks MarkResultLine(const std::vector<std::string>& lines, int index, const std::string& errorText);

// ListBox1DrawItem: white cell, black text, the marking of MarkResultLine.
void PaintResultLine(TCanvas& canvas, const TRect& rect, const std::vector<std::string>& lines, int index,
                     const std::string& errorText);

// The lines of a list as the clipboard receives them: each ended by CR LF.
std::string ResultLinesForClipboard(const std::vector<std::string>& lines);

}  // namespace velmora
