// Two Velmoras started from one program folder: the first holds the folder
// for its run and writes its files at close as ever; the second leaves them
// all as they are, so the first's captures are not lost to the second's
// close. A first that was killed holds nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus_contract.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = 20s;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SharedProgramFolder : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
        }
    }


    // A Velmora on the emulator's port: it opened the port once the
    // emulator reports its timing, and takes `count` captures.
    void TakeBoardCaptures(int count)
    {
        const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(rig.emulator.WriteLine("")) << rig.Logs();
            const std::optional<std::string> sent = rig.emulator.ReadLine(kWait);
            ASSERT_TRUE(sent && sent->rfind("sent ", 0) == 0) << sent.value_or("(nothing)") << "\n" << rig.Logs();
        }
        std::this_thread::sleep_for(500ms);  // the last capture's way into the history
    }

    void EndsOnSigterm(ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }

};

TEST_F(SharedProgramFolder, TheSecondVelmoraWritesNoneOfTheFilesAndAKilledFirstHoldsNothing)
{
    // The first takes 3 captures from the bus, the second 2 from the board.
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u)))
            << rig.Logs();
    const std::string pty = rig.StartEmulator({"--type", "raw16", "--report"});
    ASSERT_FALSE(pty.empty()) << rig.Logs();
    ASSERT_TRUE(rig.StartSecondVelmora(pty)) << rig.SetupError();
    TakeBoardCaptures(2);

    EndsOnSigterm(rig.velmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << rig.Logs();
    const std::string history = Read(rig.VelmoraDir() + "/history");
    const std::string ini = Read(rig.VelmoraDir() + "/ir.ini");
    EndsOnSigterm(rig.secondVelmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << "the second Velmora wrote the history\n" << rig.Logs();
    EXPECT_EQ(Read(rig.VelmoraDir() + "/history"), history);
    EXPECT_EQ(Read(rig.VelmoraDir() + "/ir.ini"), ini);

    // A first run killed outright leaves the folder to the next.
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    rig.velmora.Kill();
    ASSERT_TRUE(rig.StartSecondVelmora(pty)) << rig.SetupError();
    TakeBoardCaptures(1);
    EndsOnSigterm(rig.secondVelmora);
    EXPECT_EQ(rig.HistoryCount(), 4) << rig.Logs();
}

}  // namespace
}  // namespace velmora
