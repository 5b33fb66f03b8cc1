// A desktop session that ends sends SIGTERM and, a few seconds later,
// SIGKILL. By then the tester must have written the passes it counted since
// the last tenth, also with a changed layout, whose close would ask a
// question no one is there to answer. The layout is changed as the user
// changes it, by clicks on a real X display.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/files/atomic_file.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

class SessionEnd : public ProgramsTest {};

constexpr auto kWait = kProgramWait;
// What a session leaves between its SIGTERM and its SIGKILL.
constexpr auto kBeforeTheKill = 2s;

TEST_F(SessionEnd, TandrelHasWrittenItsPassesWhenTheKillFollowsSigterm)
{
    const std::string tool = MissingProgram({"Xvfb", "xdotool", "xwininfo", "xprop"});
    if (!tool.empty()) GTEST_SKIP() << "needs an X display to click on; not on PATH: " << tool << " (scripts/packages.sh)";
    XDisplay x(1024, 768, false);
    ASSERT_EQ(x.Error(), "");
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    rig.display = x.Name();

    std::ofstream(rig.TandrelIni(), std::ios::binary) << "[Total]\r\nTestCount=20\r\n";
    const std::string layout = rig.Root() + "/remote.cod";
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    const Bytes saved = ReadWholeFile(layout).bytes;
    const std::string tracePath = rig.Root() + "/trace";
    TraceFollower trace(tracePath);
    ASSERT_TRUE(rig.StartTandrel(layout, tracePath)) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();

    // Three passes of the only key, each after the hold of the one before.
    const IrCodeMessage code = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    for (int pass = 21; pass <= 23; ++pass) {
        ASSERT_TRUE(rig.Send(kTesterTitle, 0, {code.begin(), code.end()})) << rig.Logs();
        std::optional<std::string> line = trace.Next(kWait);
        line = line && line->rfind("red ", 0) == 0 ? trace.Next(kWait) : line;
        ASSERT_TRUE(line && line->rfind("pass " + std::to_string(pass) + " ", 0) == 0)
            << line.value_or("no line") << "\n" << rig.Logs();
        std::this_thread::sleep_for(400ms);
    }
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 20);  // not a tenth: only in memory

    // The user places a key: the place button, then a cell of the grid.
    std::optional<XWindowPlace> window;
    for (auto deadline = std::chrono::steady_clock::now() + kWait;
         !(window = FindXWindow(x, kTesterTitle)) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(window) << "no Tandrel window on " << x.Name() << "\n" << rig.Logs();
    ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", window->id, "40", "80", "click", "1"}));
    ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", window->id, "300", "300", "click", "1"}));
    std::this_thread::sleep_for(1s);  // the clicks taken before the signal

    ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
    const std::optional<int> ended = rig.tandrel.Wait(kBeforeTheKill);
    if (!ended) {
        rig.tandrel.Signal(SIGKILL);
        rig.tandrel.Wait(kWait);
    }
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 23) << rig.Logs();
    EXPECT_EQ(ended, std::optional<int>(0)) << "not ended by itself before the kill\n" << rig.Logs();
    EXPECT_NE(rig.Logs().find("the changed layout " + layout + " was not saved"), std::string::npos) << rig.Logs();
    EXPECT_EQ(ReadWholeFile(layout).bytes, saved);
}

}  // namespace
}  // namespace velmora
