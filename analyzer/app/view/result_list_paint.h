// How a line of the result lists is drawn: the newest line of a list, when
// it reads like the one before (same length, colon at the same place, same
// name), shows on green the characters of the code that changed.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace velmora {

inline constexpr TColor kChangedCharacter = 0x00FF00;

// The characters (code points, as UTF-8 pieces) of this line that differ
// from the line before it, when the line qualifies for the marking; empty
// when it is drawn plainly. `prefixChars` receives the length of the
// unchanged name and colon that is drawn first.
struct TResultLineMarks {
    bool Special = false;
    size_t PrefixChars = 0;
    std::vector<std::string> Chars;  // this line's characters from the prefix on
    std::vector<bool> Changed;       // one flag per entry of Chars
};

TResultLineMarks MarkResultLine(const std::vector<std::string>& lines, int index, const std::string& errorText);

// ListBox1DrawItem: white cell, black text, the marking of MarkResultLine.
void PaintResultLine(TCanvas& canvas, const TRect& rect, const std::vector<std::string>& lines, int index,
                     const std::string& errorText);

// The lines of a list as the clipboard receives them: each ended by CR LF.
std::string ResultLinesForClipboard(const std::vector<std::string>& lines);

}  // namespace velmora
