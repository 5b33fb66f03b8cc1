// The segment names that the waveform view writes over a decoded capture.
//
// A label is "[&n][/]text": "&n" makes the segment span n levels (n is the
// character's code minus '0'), otherwise it spans 2 levels (one mark and its
// space); a leading "/" after that asks for a line over the text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ir_format.h"

namespace velmora {

inline constexpr int32_t kDefaultLabelSpan = 2;

struct TLabelParts {
    int32_t Span = kDefaultLabelSpan;
    bool Overline = false;
    std::string_view Text;  // points into the label
};

// Splits one label. A span of less than one level ("&" at the end of the
// label, or "&" followed by a character below '1') counts as one level, so
// the labels after it still find their levels. A null label is an empty
// two-level segment.
TLabelParts SplitLabel(const char* label);

struct TLabelSegment {
    int32_t StartLevel = 0;
    int32_t Span = 0;  // levels covered within the capture (a last segment is cut at its end)
    std::string_view Text;  // points into the format's label
    bool Overline = false;
};

// Lays the labels of `format` over a capture of `levelCount` levels from
// level 0: each label starts where the previous one ended; with LabelWrap
// the labels start again after the last one, without it they end there.
std::vector<TLabelSegment> LayOutLabels(const TIrFormat& format, int32_t levelCount);

}  // namespace velmora
