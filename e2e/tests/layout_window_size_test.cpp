// A layout whose header asks for an absurd window size: the tester must come
// up with it, serve codes and end on SIGTERM, and leave the file as it was.
// And under a window manager, whose frame comes only after the window is
// shown, the whole frame of a layout's window lies on the screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "e2e/x_display.h"
#include "platform/bus_contract.h"
#include "platform/message_bus.h"
#include "tester/core/cod_file.h"
#include "tester/core/key_grid.h"
#include "tester/core/text_field.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

class LayoutWindowSize : public ProgramsTest {};

constexpr auto kStartWait = 20s;  // the sanitizer build on a busy machine
constexpr auto kEndWait = 5s;

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LayoutWindowSize, TesterWithAHugeLayoutServesCodesAndEndsOnSigterm)
{

    const std::pair<int32_t, int32_t> sizes[] = {
        {100000, 100000}, {16777215, 16777215}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {-1, 0}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        IrTable table{};
        for (TIrInfo& slot : table) FreeSlot(slot);
        PlaceKey(table, 0, 0, 0);
        SetFieldText(table[0].FormatName, "uPD6121G", 50);
        table[0].CustomCode = 0xFF00;
        table[0].KeyCode = 0x12;
        THeadInfo head{};
        head.FormWidth = width;
        head.FormHeight = height;
        const std::string layout = rig.Root() + "/huge.cod";
        std::string error;
        ASSERT_TRUE(WriteCodFile(layout, head, table, &error)) << error;
        const std::vector<uint8_t> before = FileBytes(layout);

        const std::string tracePath = rig.Root() + "/trace";
        TraceFollower trace(tracePath);
        ASSERT_TRUE(rig.StartTandrel(layout, tracePath)) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kStartWait)) << rig.Logs();

        // One code of the only key: it turns red and the remote passes.
        const auto message = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
        ASSERT_TRUE(SendCopyData(rig.BusDir(), kTesterTitle, 0, message, 42, 5000)) << rig.Logs();
        std::optional<std::string> line = trace.Next(kStartWait);
        ASSERT_TRUE(line) << "no red key in the trace\n" << rig.Logs();
        EXPECT_EQ(line->rfind("red 0 ", 0), 0u) << *line;
        line = trace.Next(kStartWait);
        ASSERT_TRUE(line) << "no pass in the trace\n" << rig.Logs();
        EXPECT_EQ(line->rfind("pass 1 ", 0), 0u) << *line;

        ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
        const std::optional<int> code = rig.tandrel.Wait(kEndWait);
        ASSERT_TRUE(code) << "Tandrel did not end on SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
        EXPECT_EQ(FileBytes(layout), before);
    }
}

// The header holds the outer size, frame included: a layout one pixel short
// of the screen fits on it whole, title bar and status bar too, and a larger
// one fills it.
TEST_F(LayoutWindowSize, UnderAWindowManagerTheWholeFrameLiesOnTheScreen)
{
    const std::string tool = MissingProgram({"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"});
    if (!tool.empty())
        GTEST_SKIP() << "needs a window manager on an X display; not on PATH: " << tool << " (scripts/packages.sh)";
    constexpr int kScreenWidth = 1024;
    constexpr int kScreenHeight = 768;
    XDisplay x(kScreenWidth, kScreenHeight, true);
    ASSERT_EQ(x.Error(), "");

    struct Case {
        int32_t width, height;
        int outerWidth, outerHeight;
    } cases[] = {{1023, 767, 1023, 767}, {100000, 100000, kScreenWidth, kScreenHeight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        rig.display = x.Name();
        THeadInfo head{};
        head.FormWidth = c.width;
        head.FormHeight = c.height;
        const std::string layout = rig.Root() + "/big.cod";
        std::string error;
        ASSERT_TRUE(WriteCodFile(layout, head, IrTable{}, &error)) << error;
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kStartWait)) << rig.Logs();

        // Framed, and unchanged for half a second: the window manager and the tester are done.
        std::optional<XWindowPlace> place;
        auto steadySince = std::chrono::steady_clock::now();
        for (const auto deadline = steadySince + kStartWait; std::chrono::steady_clock::now() < deadline;) {
            const std::optional<XWindowPlace> now = FindXWindow(x, kTesterTitle);
            if (!now || !now->framed || now != place) steadySince = std::chrono::steady_clock::now();
            place = now;
            if (std::chrono::steady_clock::now() - steadySince >= 500ms) break;
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(place && place->framed) << "no framed Tandrel window\n" << rig.Logs();
        const XWindowPlace& p = *place;
        SCOPED_TRACE(p.Text());
        EXPECT_GE(p.x - p.frameLeft, 0);
        EXPECT_GE(p.y - p.frameTop, 0);
        EXPECT_LE(p.x + p.width + p.frameRight, kScreenWidth);
        EXPECT_LE(p.y + p.height + p.frameBottom, kScreenHeight);  // the status bar is at the bottom inside
        EXPECT_EQ(p.frameLeft + p.width + p.frameRight, c.outerWidth);
        EXPECT_EQ(p.frameTop + p.height + p.frameBottom, c.outerHeight);

        ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
        EXPECT_EQ(rig.tandrel.Wait(kEndWait), std::optional<int>(0)) << rig.Logs();
    }
}

}  // namespace
}  // namespace velmora
