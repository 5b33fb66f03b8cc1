// What a press, a pointer move or a zoom step on the waveform picture does,
// worked out without widgets: the window only carries the outcome out.
#pragma once

#include <cstdint>
#include <optional>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/view/wave_view.h"

namespace velmora {

// tbNormal / tbTest on the tool bar: exactly one is down.
enum class TMouseMode { tbNormal, tbTest };
enum class TPressButton { mbLeft, mbRight, mbOther };

// What a press on the picture does.
struct TPressOutcome {
    bool Redraw = false;                  // measurement mode: every press redraws
    std::optional<int32_t> CursorA;       // new marker times
    std::optional<int32_t> CursorB;
    std::optional<int> CurrentChannel;    // the lane pressed in normal mode
    bool BeginDrag = false;               // left press on a lane with levels
    bool OpenLaneMenu = false;            // right press on a lane
};
TPressOutcome PressOutcomeAt(TMouseMode mode, TPressButton button, int x, int y, const TWaveViewState& view,
                             const TChannels& lanes);

// The lane under pixel row y for the hint (y div 80, truncating), nullopt
// outside the four lanes.
std::optional<int> HintLaneAt(int y);

// The cmbZoom index after zoom in / zoom out; the same index at the ends.
int ZoomInIndex(int index);
int ZoomOutIndex(int index);

}  // namespace velmora
