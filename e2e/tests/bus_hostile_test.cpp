// Both programs and the message sender against a hostile bus: a folder that
// another local user made first, and a flood of connections from a
// misbehaving program of the same user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "analyzer/app/core/capture_file.h"
#include "e2e/bus_flood.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/tests/child_process.h"
#include "platform/tests/second_user_trap.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = kProgramWait;
const TaughtKey kKey{0, "uPD6121G", 0xFF00, 0x12};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class HostileBus : public RigTest {
protected:
    void SetUp() override
    {
        RigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::vector<int32_t> d = Upd6121Durations(static_cast<uint16_t>(kKey.customCode),
                                                        static_cast<uint8_t>(kKey.keyCode));
        TWaveRecord record;
        record.LevelCount = static_cast<int32_t>(d.size());
        std::copy(d.begin(), d.end(), record.Durations.begin());
        ASSERT_TRUE(WriteCaptureFile(wir, record));
        std::string error;
        ASSERT_TRUE(WriteLayoutFile(layout, {kKey}, &error)) << error;
        trace = std::make_unique<TraceFollower>(tracePath);
    }

    void StartBoardAndAnalyzer()
    {
        const std::string pty = rig.StartEmulator({"--type", "raw16", "--report", wir});
        ASSERT_FALSE(pty.empty()) << rig.Logs();
        ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
        const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
    }

    // One board code of the taught key; true when the tester declared its pass.
    bool BoardCodeReachesTheTester(std::chrono::milliseconds wait)
    {
        if (!rig.emulator.WriteLine("") || !rig.emulator.ReadLine(kWait)) return false;
        const auto deadline = Clock::now() + wait;
        while (Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            const auto line = trace->Next(left);
            const auto event = line ? ParseTraceEvent(*line) : std::nullopt;
            if (event && event->name == "pass") return true;
        }
        return false;
    }

    // True once `text` shows in the program's standard error.
    bool LogSays(const std::string& program, const std::string& text)
    {
        const auto deadline = Clock::now() + kWait;
        while (ReadAll(rig.Root() + "/" + program + ".log").find(text) == std::string::npos) {
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    std::string wir = rig.Root() + "/key.wir";
    std::string layout = rig.Root() + "/one.cod";
    std::string tracePath = rig.Root() + "/trace";
    std::unique_ptr<TraceFollower> trace;
};

// The attack as found: the runtime folder is open like /tmp, and another user
// made the bus folder first, open to all, with windows of both names in it.
TEST_F(HostileBus, AFolderMadeFirstByAnotherUserIsRefusedByBothProgramsAndTheSender)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    const std::string run = rig.Root() + "/run";
    ::chmod(rig.Root().c_str(), 0711);
    ::chmod(run.c_str(), 01777);
    SecondUserTrap trap;
    ASSERT_TRUE(trap.Set(rig.BusDir())) << "the second user's child did not start";

    ASSERT_TRUE(rig.StartTandrel(layout, tracePath)) << rig.SetupError();
    EXPECT_TRUE(LogSays("tandrel", "belongs to another user (uid 65534)")) << rig.Logs();
    ASSERT_NO_FATAL_FAILURE(StartBoardAndAnalyzer());
    EXPECT_TRUE(LogSays("velmora", "belongs to another user (uid 65534)")) << rig.Logs();
    // The analyzer decodes the board's codes and hands none to the trap.
    EXPECT_FALSE(BoardCodeReachesTheTester(1s));

    ChildProcess sender;
    SpawnOptions options;
    options.argv = {VELMORA_BINARY_DIR "/tools/message_sender/message_sender", wir};
    options.env = EnvironmentWith({"XDG_RUNTIME_DIR=" + run});
    options.stderrPath = rig.Root() + "/sender.log";
    std::string error;
    ASSERT_TRUE(sender.Start(options, &error)) << error;
    EXPECT_EQ(sender.Wait(kWait), 1);
    EXPECT_NE(ReadAll(options.stderrPath).find("belongs to another user (uid 65534)"), std::string::npos)
        << ReadAll(options.stderrPath);

    EXPECT_EQ(trap.Sprung(5s), 0) << "connections reached the other user's sockets";
}

// A program of ours opens 18,000 connections from six processes against one
// window while both programs are held to 1024 descriptors; the board's codes
// still reach the tester, during the flood and after it, and the flooded
// window answers again.
TEST_F(HostileBus, DuringAndAfterAFloodTheBoardsCodesReachTheTester)
{
    ASSERT_TRUE(rig.StartTandrel(layout, tracePath)) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    ASSERT_NO_FATAL_FAILURE(StartBoardAndAnalyzer());
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    std::string error;
    for (const ChildProcess* p : {&rig.velmora, &rig.tandrel})
        ASSERT_TRUE(SetDescriptorLimit(p->Pid(), 1024, &error)) << error;
    ASSERT_TRUE(BoardCodeReachesTheTester(kWait)) << rig.Logs();

    for (const char* title : {kAnalyzerTitle, kTesterTitle}) {
        SCOPED_TRACE(title);
        std::this_thread::sleep_for(400ms);  // past the tester's hold
        BusFlood flood;
        ASSERT_TRUE(flood.Start(rig.BusDir() + "/" + title, 6, 3000, 2s, 120s, &error)) << error;
        int reached = 0;
        while (!flood.Done(0ms)) {
            if (BoardCodeReachesTheTester(kWait)) ++reached;
            std::this_thread::sleep_for(400ms);
        }
        EXPECT_EQ(flood.Connections(), 18000);
        EXPECT_GT(reached, 0) << "no code reached the tester during the flood\n" << rig.Logs();
        // The flooders still hold their connections.
        EXPECT_TRUE(SendCopyData(rig.BusDir(), title, 0, Bytes(4), 1)) << "the flooded window does not answer";
        std::this_thread::sleep_for(400ms);
        EXPECT_TRUE(BoardCodeReachesTheTester(kWait)) << "no code reached the tester after the flood\n" << rig.Logs();
        flood.Stop();
    }
}

}  // namespace
}  // namespace velmora
