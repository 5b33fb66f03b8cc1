// Programs started from a terminal: closing its window sends them SIGHUP,
// which must save as SIGTERM does; and their stderr may be a pipe into a
// reader that exits (`Velmora 2>&1 | head -1`), after which a line there must
// fail and the run go on, or into one that stays and stops reading, where a
// line that finds no room is dropped. The programs run as an ordinary user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "e2e/unread_pipe.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tester/core/pass_counter.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;

std::vector<uint8_t> Capture(uint8_t key)
{
    return BuildCaptureContainer(Upd6121Durations(0xFF00, key), 0x5A5AA5A5u);
}

std::vector<uint8_t> TesterCode(uint8_t key)
{
    const IrCodeMessage code = EncodeIrCodeMessage({key, 0xFF00, "uPD6121G"});
    return {code.begin(), code.end()};
}

class TerminalEnd : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() == 0) {
            for (const std::string& dir : {rig.VelmoraDir(), rig.TandrelDir()})
                ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0) << dir;
        }
    }
    void TearDown() override
    {
        for (int fd : {reader, writer})
            if (fd >= 0) ::close(fd);
    }

    // Tandrel.ini holding `count`, the programs' user's own.
    void Counter(int count)
    {
        std::ofstream(rig.TandrelIni(), std::ios::binary) << "[Total]\r\nTestCount=" << count << "\r\n";
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(rig.TandrelIni().c_str(), kNobody, kNobody), 0);
        }
    }

    std::string Layout(const std::vector<TaughtKey>& keys)
    {
        const std::string path = rig.Root() + "/remote.cod";
        std::string error;
        EXPECT_TRUE(WriteLayoutFile(path, keys, &error)) << error;
        return path;
    }

    // The next program the rig starts writes its stderr into a pipe we hold
    // the reading end of.
    void PipeNextStderr()
    {
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        reader = fds[0];
        writer = fds[1];
        rig.nextStderr = writer;
    }
    // Once the program has its own copy of the writing end.
    void DropOurWriter()
    {
        ::close(writer);
        writer = -1;
    }
    // Reads the pipe until a line holding `text` came; what was read.
    std::string ReadUntil(const std::string& text)
    {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (got.find(text) == std::string::npos || got.find('\n', got.find(text)) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                   std::chrono::steady_clock::now());
            pollfd p{reader, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char chunk[512];
            const ssize_t n = ::read(reader, chunk, sizeof chunk);
            if (n <= 0) break;
            got.append(chunk, static_cast<size_t>(n));
        }
        return got;
    }
    void CloseReader()
    {
        ::close(reader);
        reader = -1;
    }

    void EndsBy(ChildProcess& child, int signal)
    {
        ASSERT_TRUE(child.Signal(signal));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after signal " << signal << "\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << "signal " << signal << "\n" << rig.Logs();
    }

    int reader = -1;
    int writer = -1;
};

// The terminal's end is the session's end: every capture in the history,
// the settings written, the passes counted.
TEST_F(TerminalEnd, SighupSavesAsSigtermDoes)
{
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    for (uint8_t key : {0x10, 0x11, 0x12}) ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(key))) << rig.Logs();
    EndsBy(rig.velmora, SIGHUP);
    EXPECT_EQ(rig.HistoryCount(), 3) << rig.Logs();
    EXPECT_TRUE(std::filesystem::is_regular_file(rig.VelmoraDir() + "/ir.ini")) << rig.Logs();

    Counter(20);
    ASSERT_TRUE(rig.StartTandrel(Layout({{0, "uPD6121G", 0xFF00, 0x12}}), "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    ASSERT_TRUE(rig.Pass(TesterCode(0x12), 3)) << rig.Logs();
    EndsBy(rig.tandrel, SIGHUP);
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 23) << rig.Logs();
}

// As with `Velmora 2>&1 | head -1`: the reader takes the first line, the tester
// not answering, and exits; the line that the tester answers again then goes
// into the closed pipe. Velmora still forwards the next code and saves all
// its captures at SIGTERM.
TEST_F(TerminalEnd, VelmoraOutlivesTheReaderOfItsStderr)
{
    const std::string tracePath = rig.TandrelDir() + "/trace";
    TraceFollower trace(tracePath);
    const auto expectTrace = [&](const std::string& line) {
        const std::optional<std::string> got = trace.Next(kWait);
        EXPECT_TRUE(got && got->rfind(line + " ", 0) == 0) << got.value_or("no line") << "\n" << rig.Logs();
    };
    ASSERT_TRUE(rig.StartTandrel(Layout({{0, "uPD6121G", 0xFF00, 0x10},
                                         {1, "uPD6121G", 0xFF00, 0x11},
                                         {2, "uPD6121G", 0xFF00, 0x12},
                                         {3, "uPD6121G", 0xFF00, 0x13}}),
                                 tracePath))
        << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    PipeNextStderr();
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    DropOurWriter();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(0x10))) << rig.Logs();
    expectTrace("red 0");

    ASSERT_TRUE(rig.tandrel.Signal(SIGSTOP));
    ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(0x11))) << rig.Logs();
    const std::string first = ReadUntil("the tester does not answer");
    ASSERT_NE(first.find("the tester does not answer"), std::string::npos) << first;
    CloseReader();
    ASSERT_TRUE(rig.tandrel.Signal(SIGCONT));

    // Answered: the line saying so fails. The next code is taken only after
    // that line, so its red key shows Velmora went on past it.
    ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(0x11))) << "Velmora ended\n" << rig.Logs();
    expectTrace("red 1");
    ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(0x12))) << "Velmora ended\n" << rig.Logs();
    expectTrace("red 2");

    EndsBy(rig.velmora, SIGTERM);
    EXPECT_EQ(rig.HistoryCount(), 4) << rig.Logs();
}

// Tandrel's first line, that it cannot write its trace, goes into a pipe
// whose reader has already gone, before its window takes codes.
TEST_F(TerminalEnd, TandrelOutlivesTheReaderOfItsStderr)
{
    Counter(20);
    PipeNextStderr();
    CloseReader();
    // A folder where the trace should be: "no trace" on stderr at start.
    ASSERT_TRUE(rig.StartTandrel(Layout({{0, "uPD6121G", 0xFF00, 0x12}}), rig.Root())) << rig.SetupError();
    DropOurWriter();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << "Tandrel ended\n" << rig.Logs();
    ASSERT_TRUE(rig.Pass(TesterCode(0x12), 3)) << rig.Logs();
    EndsBy(rig.tandrel, SIGTERM);
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 23) << rig.Logs();
}

// A stderr whose reader stays and never reads, 64 KiB queued: an anonymous
// pipe made by another account (the program may not open it again) or a
// FIFO of the program's own user (it may).
enum class UnreadStderr { kOthersPipe, kOwnFifo };

class FullStderr : public TerminalEnd, public ::testing::WithParamInterface<UnreadStderr> {
protected:
    // The next program the rig starts writes its stderr there.
    void FullNextStderr()
    {
        pipes.push_back(std::make_unique<UnreadPipe>());
        const std::string fifo = rig.Root() + "/stderr-" + std::to_string(pipes.size());
        if (GetParam() == UnreadStderr::kOwnFifo) {
            ASSERT_TRUE(pipes.back()->MakeFifo(fifo, ::geteuid() == 0 ? kNobody : -1)) << std::strerror(errno);
        } else {
            ASSERT_TRUE(pipes.back()->MakePipe()) << std::strerror(errno);
        }
        rig.nextStderr = pipes.back()->Writer();
    }

    std::vector<std::unique_ptr<UnreadPipe>> pipes;
};

// Velmora's close on SIGTERM meets a folder made read-only since the start:
// each file it could not write is a line on stderr, dropped, and it ends at
// once with status 1. Tandrel's window thread takes every pass (the Qt
// warning of the pass window on the offscreen platform included), and its
// close writes them.
TEST_P(FullStderr, NoLineHoldsUpAPassOrAClose)
{
    FullNextStderr();
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << "Velmora did not come up";
    for (uint8_t key : {0x10, 0x11, 0x12}) ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, Capture(key)));
    ASSERT_EQ(::chmod(rig.VelmoraDir().c_str(), 0555), 0);
    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    EXPECT_EQ(rig.velmora.Wait(kWait), std::optional<int>(1)) << "not ended by its close";
    ASSERT_EQ(::chmod(rig.VelmoraDir().c_str(), 0755), 0);

    Counter(20);
    FullNextStderr();
    ASSERT_TRUE(rig.StartTandrel(Layout({{0, "uPD6121G", 0xFF00, 0x12}}), "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << "Tandrel did not come up";
    ASSERT_TRUE(rig.Pass(TesterCode(0x12), 3)) << "a pass went unanswered";
    EndsBy(rig.tandrel, SIGTERM);
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 23);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullStderr, ::testing::Values(UnreadStderr::kOthersPipe, UnreadStderr::kOwnFifo),
                         [](const ::testing::TestParamInfo<UnreadStderr>& info) {
                             return info.param == UnreadStderr::kOwnFifo ? std::string("OwnFifo")
                                                                         : std::string("OthersPipe");
                         });

}  // namespace
}  // namespace velmora
