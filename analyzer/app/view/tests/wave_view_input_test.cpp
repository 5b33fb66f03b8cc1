/*
 * Checks what a press in the normal mouse mode yields. A left press selects the lane under y and
 * starts a drag only when that lane has levels, and a right press inside a lane opens its menu.
 * Other buttons or positions select nothing, and no press redraws or moves a cursor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/app/view/wave_view_input.h"

namespace velmora {
namespace {

// Lane contents as a capture leaves them: Raw taken, Display refreshed.
void Fill(TChannel& lane, std::vector<int32_t> durations)
{
    // Raw is built from the durations with a fixed date and time, and RefreshChannel then updates
    // the lane from it.
    lane.Raw = MakeCaptureRecord(durations, TCaptureDate{2024, 3, 5}, TCaptureTime{10, 12, 0, 0});
    RefreshChannel(lane, 200);
}

TEST(WaveViewInput, NormalPressSelectsTheLane)
{
    struct Case {
        TPressButton button;
        int y;
        std::optional<int> lane;
        bool drag;
        bool menu;
    };
    // Lane 1 has levels, lane 3 has none.
    const Case cases[] = {
        {TPressButton::mbLeft, 95, 1, true, false},    {TPressButton::mbLeft, 319, 3, false, false},
        {TPressButton::mbLeft, 320, std::nullopt, false, false},
        {TPressButton::mbRight, 334, std::nullopt, false, false},
        {TPressButton::mbRight, 250, 3, false, true},  {TPressButton::mbOther, 95, std::nullopt, false, false},
        {TPressButton::mbLeft, -100, std::nullopt, false, false},
    };
    // Only lane 1 gets levels, so a left press on lane 3 selects it without a drag.
    TChannels lanes = MakeChannels();
    Fill(lanes[1], {9000, 4500, 560});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const TPressOutcome out = PressOutcomeAt(TMouseMode::tbNormal, c.button, 40, c.y, TWaveViewState{}, lanes);
        EXPECT_EQ(out.CurrentChannel, c.lane);
        EXPECT_EQ(out.BeginDrag, c.drag);
        EXPECT_EQ(out.OpenLaneMenu, c.menu);
        EXPECT_FALSE(out.Redraw);
        EXPECT_FALSE(out.CursorA || out.CursorB);
    }
}

}  // namespace
}  // namespace velmora
