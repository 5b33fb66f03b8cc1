// Two Tandrels started from one program folder count into its one counter
// file; whatever order they close in, no pass of either is lost, nor one
// counted after "清除" in either. The second runs in another session of the
// same user (a runtime folder, so a bus, of its own), so that it takes codes
// too. The programs run as an ordinary user.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;

class SecondTandrel : public TandrelsInOneFolderTest {
protected:
    void EndsOnSigterm(ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }
};

TEST_F(SecondTandrel, NoPassIsLostWhateverOrderTheyCloseIn)
{
    struct Case {
        const char* name;
        int firstPasses;
        int secondPasses;
        bool firstClosesFirst;
    };
    const Case cases[] = {
        {"the first counts, then closes first", 3, 0, true},
        {"the first counts, the second closes first", 3, 0, false},
        {"both count, the first closes first", 3, 2, true},
        {"both count, the second closes first", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(rig.TandrelIni());
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
        ASSERT_TRUE(rig.Pass(code, c.firstPasses)) << rig.Logs();
        ASSERT_TRUE(rig.StartSecondTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait, rig.SecondBusDir())) << rig.Logs();
        ASSERT_TRUE(rig.Pass(code, c.secondPasses, rig.SecondBusDir())) << rig.Logs();

        EndsOnSigterm(c.firstClosesFirst ? rig.tandrel : rig.secondTandrel);
        EndsOnSigterm(c.firstClosesFirst ? rig.secondTandrel : rig.tandrel);
        EXPECT_EQ(LoadTestCount(rig.TandrelIni()), c.firstPasses + c.secondPasses) << rig.Logs();
    }
}

// The file holds 100; "清除" in the first sets it to 0 at once; then the
// second counts 13 (a tenth among them) and the first 2: 15, whichever
// closes first. The second started before the reset, from 100.
TEST_F(SecondTandrel, AResetInOneKeepsEveryPassCountedAfterItInEither)
{
    const std::string tool = MissingProgram({"Xvfb", "xdotool", "xwininfo", "xprop"});
    if (!tool.empty()) GTEST_SKIP() << "needs an X display to click on; not on PATH: " << tool << " (scripts/packages.sh)";
    XDisplay x(1024, 768, false);
    ASSERT_EQ(x.Error(), "");
    rig.display = x.Name();
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error, 480)) << error;

    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "the first closes first" : "the second closes first");
        StoreCount(100);
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
        std::optional<XWindowPlace> first;
        for (auto deadline = std::chrono::steady_clock::now() + kWait;
             !(first = FindXWindow(x, kTesterTitle)) && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(first) << "no Tandrel window on " << x.Name() << "\n" << rig.Logs();
        ASSERT_TRUE(rig.StartSecondTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait, rig.SecondBusDir())) << rig.Logs();

        // Both windows lie at one place: the first is raised to take the click.
        ASSERT_TRUE(x.Run({"xdotool", "windowraise", first->id}));
        ASSERT_TRUE(x.Run({"xdotool", "mousemove", "--window", first->id, "48", "408", "click", "1"}));
        for (auto deadline = std::chrono::steady_clock::now() + kWait;
             LoadTestCount(rig.TandrelIni()) != 0 && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(LoadTestCount(rig.TandrelIni()), 0) << "the reset was not written\n" << rig.Logs();

        ASSERT_TRUE(rig.Pass(code, 13, rig.SecondBusDir())) << rig.Logs();
        ASSERT_TRUE(rig.Pass(code, 2)) << rig.Logs();
        EndsOnSigterm(firstClosesFirst ? rig.tandrel : rig.secondTandrel);
        EndsOnSigterm(firstClosesFirst ? rig.secondTandrel : rig.tandrel);
        EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 15) << rig.Logs();
    }
}

}  // namespace
}  // namespace velmora
