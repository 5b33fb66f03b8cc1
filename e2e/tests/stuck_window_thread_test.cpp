// A window thread that never comes back to the event loop cannot take a quit
// request; a signal seconds later must end the program all the same. The
// thread is held where a desktop holds it: waiting on a display server that
// has stopped (an Xvfb of the test's own under SIGSTOP) for a reply that
// never comes. The program is made to draw until it no longer answers on the
// bus, which its window thread serves, so the hold is seen before the first
// signal goes. The escape holds with stderr full too: its line is dropped.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/unread_pipe.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;
constexpr int kStartMs = 20000;
// A window thread that is only slow answers well within this.
constexpr int kUnansweredMs = 5000;
// Past the three seconds after which an untaken request counts as stuck.
constexpr auto kPastTheEscape = 4s;

class StuckWindowThread : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        const std::string tool = MissingProgram({"Xvfb"});
        if (!tool.empty()) GTEST_SKIP() << "needs an X server to stop; not on PATH: " << tool << " (scripts/packages.sh)";
        ASSERT_EQ(x.Error(), "");
        ASSERT_EQ(rig.SetupError(), "");
        rig.display = x.Name();
    }

    // Stops the X server once the program's event loop runs (it answers
    // `message`), then sends `message` until one goes unanswered: the window
    // thread then waits on the server for a reply.
    void HoldWindowThread(const std::string& title, const std::vector<uint8_t>& message)
    {
        ASSERT_TRUE(rig.WaitForBusWindow(title, kWait)) << rig.Logs();
        ASSERT_TRUE(rig.Send(title, 0, message, kStartMs)) << "no answer with the server running\n" << rig.Logs();
        ASSERT_TRUE(x.Stop());
        for (int sent = 0; sent < 50; ++sent) {
            // Past the tester's pass hold, so that each code is a pass again.
            std::this_thread::sleep_for(400ms);
            if (!rig.Send(title, 0, message, kUnansweredMs)) return;
        }
        FAIL() << title << " still answers with its X server stopped\n" << rig.Logs();
    }

    // SIGHUP (the terminal closed) follows the same rule as SIGTERM.
    void ExpectASecondSignalSecondsLaterToEnd(ChildProcess& program, int signal = SIGTERM, bool saysSo = true)
    {
        ASSERT_TRUE(program.Signal(signal));
        ASSERT_EQ(program.Wait(kPastTheEscape), std::nullopt)
            << "ended on the first signal: the window thread was not held\n" << rig.Logs();
        ASSERT_TRUE(program.Signal(signal));
        const std::optional<int> code = program.Wait(kWait);
        ASSERT_TRUE(code) << "still running after two signals " << signal << "\n" << rig.Logs();
        EXPECT_EQ(*code, 128 + signal) << rig.Logs();
        if (saysSo) {
            EXPECT_NE(rig.Logs().find("quit signal not taken by the window thread"), std::string::npos) << rig.Logs();
        }
    }

    XDisplay x{1024, 768, false};
    ProgramRig rig;  // after the display: its programs go first
};

TEST_F(StuckWindowThread, ASecondSigtermSecondsLaterEndsVelmora)
{
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    // Each capture is drawn in the lanes.
    HoldWindowThread(kAnalyzerTitle, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u));
    if (HasFatalFailure()) return;
    ExpectASecondSignalSecondsLaterToEnd(rig.velmora);
}

TEST_F(StuckWindowThread, ASecondSigtermSecondsLaterEndsTandrel)
{
    const std::string layout = rig.Root() + "/remote.cod";
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
    // Its only key: every code is a pass, which shows the pass window.
    const IrCodeMessage code = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    HoldWindowThread(kTesterTitle, {code.begin(), code.end()});
    if (HasFatalFailure()) return;
    ExpectASecondSignalSecondsLaterToEnd(rig.tandrel);
}

// As an ordinary user, whose stderr is a pipe of ours it cannot open again.
TEST_F(StuckWindowThread, ASecondSigtermSecondsLaterEndsVelmoraWithItsStderrFull)
{
    if (::geteuid() == 0) {
        ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
    }
    UnreadPipe err;
    ASSERT_TRUE(err.MakePipe());
    rig.nextStderr = err.Writer();
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    HoldWindowThread(kAnalyzerTitle, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u));
    if (HasFatalFailure()) return;
    ExpectASecondSignalSecondsLaterToEnd(rig.velmora, SIGTERM, false);
}

TEST_F(StuckWindowThread, ASecondSighupSecondsLaterEndsVelmora)
{
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    HoldWindowThread(kAnalyzerTitle, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u));
    if (HasFatalFailure()) return;
    ExpectASecondSignalSecondsLaterToEnd(rig.velmora, SIGHUP);
}

}  // namespace
}  // namespace velmora
