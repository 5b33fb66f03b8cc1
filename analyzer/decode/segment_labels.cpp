// Label syntax and the placement of segments over the levels of a capture.
#include "segment_labels.h"

#include <algorithm>

namespace velmora {

TLabelParts SplitLabel(const char* label)
{
    TLabelParts parts;
    if (!label) return parts;
    const char* text = label;
    if (text[0] == '&') {
        // An "&" that ends the label advances past itself only, so text stops on the NUL, Text is
        // empty and nothing past the terminator is read.
        if (text[1] == '\0') {
            parts.Span = 1;
            text += 1;
        } else {
            // For example "&5/Lead" gives Span 5, Overline set and Text "Lead", while "&0" gives
            // 0, which is raised to 1.
            const int span = static_cast<unsigned char>(text[1]) - '0';
            parts.Span = std::max(span, 1);
            text += 2;
        }
    }
    if (text[0] == '/') {
        parts.Overline = true;
        ++text;
    }
    parts.Text = text;
    return parts;
}

std::vector<TLabelSegment> LayOutLabels(const TIrFormat& format, int32_t levelCount)
{
    std::vector<TLabelSegment> segments;
    const int count = std::min<int>(format.LabelCount, kMaxLabels);
    // Returning here also keeps the wrap below from taking a remainder by zero.
    if (count == 0) return segments;
    int index = 0;
    int64_t start = 0;  // wide enough that a last span never overflows
    while (start < levelCount && index < count) {
        const TLabelParts parts = SplitLabel(format.Labels[static_cast<size_t>(index)]);
        // For example, with 7 levels, start 6 and Span 2, the segment covers 1 level and start
        // still moves by 2, which ends the loop; each Span is at least 1, so a wrapping loop
        // always ends.
        const auto span = static_cast<int32_t>(std::min<int64_t>(parts.Span, levelCount - start));
        segments.push_back({static_cast<int32_t>(start), span, parts.Text, parts.Overline});
        start += parts.Span;
        ++index;
        if (format.LabelWrap) index %= count;
    }
    return segments;
}

}  // namespace velmora
