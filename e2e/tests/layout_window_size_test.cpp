// A layout whose header asks for an absurd window size: the tester must come
// up with it, serve codes and end on SIGTERM, and leave the file as it was.
// And under a window manager, whose frame comes only after the window is
// shown: a layout too large for the screen lies on it whole, one that fits
// only sizes the window, wherever the user put it, and "总位于最上" keeps the
// window's place and size.
#include <gtest/gtest.h>

#include <signal.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tester/core/cod_file.h"
#include "tester/core/key_grid.h"
#include "tester/core/text_field.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

class LayoutWindowSize : public ProgramsTest {};

// On a screen of 1024 x 768 of the test's own, with openbox managing it and
// the X tools that click and look at it.
class LayoutWindowSizeUnderAWindowManager : public ProgramsTest {
protected:
    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;

    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        const std::string tool = MissingProgram({"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"});
        if (!tool.empty())
            GTEST_SKIP() << "needs a window manager on an X display; not on PATH: " << tool << " (scripts/packages.sh)";
        ASSERT_EQ(x.Error(), "");
    }

    XDisplay x{kScreenWidth, kScreenHeight, true};
};

constexpr auto kStartWait = 20s;  // the sanitizer build on a busy machine
constexpr auto kEndWait = 5s;

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits until `done` holds, looking every 50 ms; false when `wait` passed first.
bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration wait)
{
    for (const auto deadline = std::chrono::steady_clock::now() + wait; !done();) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The window that has the keyboard, as xdotool names it; empty when none.
std::string ActiveWindow(const XDisplay& x)
{
    const std::optional<std::string> id = x.Run({"xdotool", "getactivewindow"});
    return id ? id->substr(0, id->find('\n')) : std::string();
}

// The frame's top left corner and the outer size, as the screen shows them.
struct OuterPlace {
    int x, y, width, height;
    bool operator==(const OuterPlace&) const = default;
};
OuterPlace Outer(const XWindowPlace& p)
{
    return {p.x - p.frameLeft, p.y - p.frameTop, p.frameLeft + p.width + p.frameRight,
            p.frameTop + p.height + p.frameBottom};
}
std::string Text(const OuterPlace& p)
{
    return std::to_string(p.width) + " x " + std::to_string(p.height) + " at " + std::to_string(p.x) + ", " +
           std::to_string(p.y);
}

// Whether the window manager keeps the window above the others.
std::optional<bool> Above(const XDisplay& x, const std::string& id)
{
    const std::optional<std::string> state = x.Run({"xprop", "-id", id, "_NET_WM_STATE"});
    if (!state) return std::nullopt;
    return state->find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

// A header of that size and no keys.
std::string WriteSizedLayout(const ProgramRig& rig, int32_t width, int32_t height)
{
    THeadInfo head{};
    head.FormWidth = width;
    head.FormHeight = height;
    const std::string layout = rig.Root() + "/sized.cod";
    std::string error;
    return WriteCodFile(layout, head, IrTable{}, &error) ? layout : std::string();
}

// How long a window that has the place it should is watched for a change
// that comes later; a slower machine only watches less of what follows.
constexpr auto kSettle = 500ms;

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
// of the screen fits on it whole, title bar and status bar too, a larger one
// fills it, and a small one gets its own size.
TEST_F(LayoutWindowSizeUnderAWindowManager, UnderAWindowManagerTheWholeFrameLiesOnTheScreen)
{

    struct Case {
        int32_t width, height;
        int outerWidth, outerHeight;
    } cases[] = {{1023, 767, 1023, 767}, {100000, 100000, kScreenWidth, kScreenHeight}, {197, 400, 197, 400}};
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

        // The window manager frames the window some time after it shows, and
        // the tester then places it again: wait for where it has to end.
        const auto placed = [&](const XWindowPlace& p) {
            return p.framed && p.x - p.frameLeft >= 0 && p.y - p.frameTop >= 0 &&
                   p.x + p.width + p.frameRight <= kScreenWidth && p.y + p.height + p.frameBottom <= kScreenHeight &&
                   p.frameLeft + p.width + p.frameRight == c.outerWidth &&
                   p.frameTop + p.height + p.frameBottom == c.outerHeight;
        };
        std::optional<XWindowPlace> place;
        for (const auto deadline = std::chrono::steady_clock::now() + kStartWait;
             std::chrono::steady_clock::now() < deadline && !(place && placed(*place));
             std::this_thread::sleep_for(50ms))
            place = FindXWindow(x, kTesterTitle);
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

// Auto-create makes the window as wide as its columns and the tool panel,
// frame included, however narrow; the layout saved then stores that width.
// Driven as a user does: the button, the dialog, closing with the save
// question and the file dialog.
TEST_F(LayoutWindowSizeUnderAWindowManager, UnderAWindowManagerAutoCreateWidthIsWhatALayoutSavedThenHolds)
{
    for (const int columns : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const int width = columns * 80 + 97 + 20;
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        rig.display = x.Name();
        ASSERT_TRUE(rig.StartTandrel("", "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kStartWait)) << rig.Logs();
        std::optional<XWindowPlace> main;
        ASSERT_TRUE(WaitUntil(
            [&] {
                main = FindXWindow(x, kTesterTitle);
                return main && main->framed && ActiveWindow(x) == main->id;
            },
            kStartWait))
            << "no framed Tandrel window with the keyboard\n" << rig.Logs();

        // "自动放置" in the tool panel, under the 29 pixels of the tool bar.
        ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", main->id, "40", "104", "click", "1"}));
        std::string dialog;
        ASSERT_TRUE(WaitUntil(
            [&] {
                dialog = ActiveWindow(x);
                return !dialog.empty() && dialog != main->id;
            },
            kStartWait))
            << "no auto-create dialog\n" << rig.Logs();
        // The columns box, its text replaced; Enter is OK.
        ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", dialog, "180", "59", "click", "1"}));
        ASSERT_TRUE(x.Run({"xdotool", "key", "ctrl+a", std::to_string(columns), "Return"}));
        std::optional<XWindowPlace> sized;
        WaitUntil(
            [&] {
                sized = FindXWindow(x, kTesterTitle);
                return sized && ActiveWindow(x) == sized->id &&
                       sized->frameLeft + sized->width + sized->frameRight == width;
            },
            kStartWait);
        ASSERT_TRUE(sized) << rig.Logs();
        SCOPED_TRACE(sized->Text());
        EXPECT_EQ(sized->frameLeft + sized->width + sized->frameRight, width);

        // Closed with the layout changed: Yes to the save question, then the file's name.
        const std::string layout = rig.Root() + "/auto.cod";
        ASSERT_TRUE(x.Run({"xdotool", "key", "alt+F4"}));
        std::string box;
        ASSERT_TRUE(WaitUntil(
            [&] {
                box = ActiveWindow(x);
                return !box.empty() && box != sized->id;
            },
            kStartWait))
            << "no save question\n" << rig.Logs();
        ASSERT_TRUE(x.Run({"xdotool", "key", "Return"}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string now = ActiveWindow(x);
                return !now.empty() && now != box && now != sized->id;
            },
            kStartWait))
            << "no file dialog\n" << rig.Logs();
        ASSERT_TRUE(x.Run({"xdotool", "type", layout}));
        ASSERT_TRUE(x.Run({"xdotool", "key", "Return"}));
        EXPECT_EQ(rig.tandrel.Wait(kStartWait), std::optional<int>(0)) << rig.Logs();

        const std::optional<std::vector<uint8_t>> bytes = ReadCodFile(layout);
        ASSERT_TRUE(bytes) << "no layout saved\n" << rig.Logs();
        THeadInfo head{};
        IrTable table{};
        ApplyCodFile(*bytes, head, table);
        EXPECT_EQ(head.FormWidth, width);
        EXPECT_EQ(head.FormHeight, sized->frameTop + sized->height + sized->frameBottom);
        EXPECT_TRUE(table[columns - 1].IsPlaced());
    }
}

// The window manager's state above the others is set and cleared on the
// window as it is, framed: the window keeps its frame's place and its outer
// size, click after click, with a layout's size given and its frame come.
TEST_F(LayoutWindowSizeUnderAWindowManager, UnderAWindowManagerAlwaysOnTopKeepsPlaceAndSize)
{
    const std::pair<int32_t, int32_t> sizes[] = {{197, 400}, {460, 700}, {437, 300}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        rig.display = x.Name();
        const std::string layout = WriteSizedLayout(rig, width, height);
        ASSERT_FALSE(layout.empty());
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        std::optional<XWindowPlace> main;
        ASSERT_TRUE(WaitUntil(
            [&] {
                main = FindXWindow(x, kTesterTitle);
                return main && main->framed && ActiveWindow(x) == main->id && Outer(*main).width == width &&
                       Outer(*main).height == height;
            },
            kStartWait))
            << "no framed Tandrel window of the layout's size\n" << (main ? main->Text() : "") << rig.Logs();
        const OuterPlace start = Outer(*main);

        // "总位于最上" in the tool panel, under the 29 pixels of the tool bar.
        for (int click = 1; click <= 12; ++click) {
            SCOPED_TRACE("click " + std::to_string(click));
            ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", main->id, "10", "245", "click", "1"}));
            const bool above = click % 2 == 1;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    main = FindXWindow(x, kTesterTitle);
                    return main && main->framed && Above(x, main->id) == above;
                },
                kStartWait))
                << "the window manager was not told\n" << rig.Logs();
            // Whatever the window does after the state changed shows within this while.
            const auto until = std::chrono::steady_clock::now() + kSettle;
            WaitUntil(
                [&] {
                    const std::optional<XWindowPlace> now = FindXWindow(x, kTesterTitle);
                    if (now && now->framed) main = now;
                    return Outer(*main) != start || std::chrono::steady_clock::now() >= until;
                },
                kStartWait);
            ASSERT_EQ(Text(Outer(*main)), Text(start)) << rig.Logs();
        }

        ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
        EXPECT_EQ(rig.tandrel.Wait(kEndWait), std::optional<int>(0)) << rig.Logs();
    }
}

// A layout opened ("打开", the file dialog) sizes the window and leaves it
// where the user put it, also partly off the screen; only one larger than
// the screen is moved, so that its whole frame lies on it. (A window that
// grows off the screen openbox moves back itself, so each window that fits
// here gets smaller.)
TEST_F(LayoutWindowSizeUnderAWindowManager, UnderAWindowManagerALayoutOpenedMovesOnlyAWindowLargerThanTheScreen)
{
    struct Case {
        int32_t width, height;
        int x, y;  // where the user put the frame
        OuterPlace opened;
    } cases[] = {
        {460, 400, 224, 400, {224, 400, 460, 400}},  // runs off the bottom
        {197, 400, 900, 142, {900, 142, 197, 400}},  // runs off the right
        {1100, 700, 900, 142, {0, 68, 1024, 700}},   // too wide: held to the screen and put on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " opened at " +
                     std::to_string(c.x) + ", " + std::to_string(c.y));
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        rig.display = x.Name();
        const std::string layout = WriteSizedLayout(rig, c.width, c.height);
        ASSERT_FALSE(layout.empty());
        ASSERT_TRUE(rig.StartTandrel("", "")) << rig.SetupError();
        std::optional<XWindowPlace> main;
        ASSERT_TRUE(WaitUntil(
            [&] {
                main = FindXWindow(x, kTesterTitle);
                return main && main->framed && ActiveWindow(x) == main->id;
            },
            kStartWait))
            << "no framed Tandrel window with the keyboard\n" << rig.Logs();

        // Put where a user would put it: xdotool asks for the inside's corner, the frame goes around it.
        ASSERT_TRUE(x.Run({"xdotool", "windowmove", main->id, std::to_string(c.x + main->frameLeft),
                           std::to_string(c.y + main->frameTop)}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                main = FindXWindow(x, kTesterTitle);
                return main && Outer(*main).x == c.x && Outer(*main).y == c.y;
            },
            kStartWait))
            << "the window did not go to where the user put it\n" << (main ? main->Text() : "") << rig.Logs();

        // "打开", the second button of the tool bar, then the file's name in the dialog.
        ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", main->id, "38", "14", "click", "1"}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string now = ActiveWindow(x);
                return !now.empty() && now != main->id;
            },
            kStartWait))
            << "no file dialog\n" << rig.Logs();
        ASSERT_TRUE(x.Run({"xdotool", "type", layout}));
        ASSERT_TRUE(x.Run({"xdotool", "key", "Return"}));

        // Where the window has to end (a move comes just after the size),
        // then a while more: a move that should not be may come later.
        ASSERT_TRUE(WaitUntil(
            [&] {
                main = FindXWindow(x, kTesterTitle);
                return main && ActiveWindow(x) == main->id && Outer(*main) == c.opened;
            },
            kStartWait))
            << "the window is not where it should be\n" << (main ? main->Text() : "") << rig.Logs();
        const auto until = std::chrono::steady_clock::now() + kSettle;
        WaitUntil(
            [&] {
                if (const std::optional<XWindowPlace> now = FindXWindow(x, kTesterTitle)) main = now;
                return Outer(*main) != c.opened || std::chrono::steady_clock::now() >= until;
            },
            kStartWait);
        EXPECT_EQ(Text(Outer(*main)), Text(c.opened)) << rig.Logs();

        ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
        EXPECT_EQ(rig.tandrel.Wait(kEndWait), std::optional<int>(0)) << rig.Logs();
    }
}

}  // namespace
}  // namespace velmora
