/*
 * Turns a press, a pointer row or a zoom step on the waveform picture into an outcome for the
 * window to carry out. In measuring mode a left or right press moves marker A or B to the time
 * under x, whatever the row. In normal mode only presses inside the four lanes act, selecting the
 * pressed lane.
 */
#include "analyzer/app/view/wave_view_input.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

constexpr int kLanesBottom = kChannelCount * kLaneHeight;  // 320: presses below change nothing

// Saturates at the int32 limits rather than wrapping, so a time far off the picture still gives an
// ordered marker.
int32_t ClampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

TPressOutcome PressOutcomeAt(TMouseMode mode, TPressButton button, int x, int y, const TWaveViewState& view,
                             const TChannels& lanes)
{
    TPressOutcome out;
    // Any button redraws here, even mbOther, which sets no marker.
    if (mode == TMouseMode::tbTest) {
        const int32_t t = ClampToInt32(TimeOfPixel(x, view));
        if (button == TPressButton::mbLeft) out.CursorA = t;
        if (button == TPressButton::mbRight) out.CursorB = t;
        out.Redraw = true;
        return out;
    }
    // For example, y = 330 lies below the lanes and returns an outcome that changes nothing.
    if (y < 0 || y >= kLanesBottom || button == TPressButton::mbOther) return out;
    const int lane = y / kLaneHeight;
    out.CurrentChannel = lane;
    // A lane with no valid levels gives nothing to drag, so the press only selects it.
    if (button == TPressButton::mbLeft)
        out.BeginDrag = ValidLevelCount(lanes[static_cast<size_t>(lane)].Raw) > 0;
    else
        out.OpenLaneMenu = true;
    return out;
}

std::optional<int> HintLaneAt(int y)
{
    const int lane = y / kLaneHeight;  // truncates toward zero, so -79..-1 is lane 0 too
    if (lane < 0 || lane >= kChannelCount) return std::nullopt;
    return lane;
}

// A lower index means fewer µs per pixel, so moving down zooms in; index 0 and index 11 stay where
// they are.
int ZoomInIndex(int index) { return index > 0 ? index - 1 : index; }
int ZoomOutIndex(int index) { return index < kZoomSteps - 1 ? index + 1 : index; }

}  // namespace velmora
