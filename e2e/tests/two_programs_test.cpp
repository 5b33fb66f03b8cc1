// The analyzer and the tester as the user runs them: the board emulator's
// captures go through Velmora's port and road to Tandrel over the bus, and
// Tandrel's keys turn red and pass. Both programs run from folders of their
// own with a private bus.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/copy_data_capture.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tester/core/pass_counter.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

// Generous: the same test runs under the sanitizers on a busy machine.
constexpr auto kWait = kProgramWait;

// What the analyzer sends for the emulator's two built-in captures,
// Upd6121Durations(0xFF00, 0x12) and (0xEF10, 0x45): the custom code's first
// byte on the wire is its low byte.
const TaughtKey kFirstKey{0, "uPD6121G", 0xFF00, 0x12};
const TaughtKey kSecondKey{1, "uPD6121G", 0xEF10, 0x45};

class TwoPrograms : public RigTest {
protected:
    void SetUp() override
    {
        RigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        trace = std::make_unique<TraceFollower>(tracePath);
    }

    std::string Layout(const std::string& name, const std::vector<TaughtKey>& keys)
    {
        const std::string path = rig.Root() + "/" + name;
        std::string error;
        EXPECT_TRUE(WriteLayoutFile(path, keys, &error)) << error;
        return path;
    }

    void StartTandrel(const std::string& layout)
    {
        ASSERT_TRUE(rig.StartTandrel(layout, tracePath)) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    }

    // The emulator sends on each line; Velmora opens the port by itself and
    // the emulator reports its timing command, so the line is up before the
    // first capture goes.
    void StartBoardAndAnalyzer()
    {
        const std::string pty = rig.StartEmulator({"--type", "raw16", "--report"});
        ASSERT_FALSE(pty.empty()) << rig.Logs();
        ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
        const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
    }

    void SendCapture(int index)
    {
        ASSERT_TRUE(rig.emulator.WriteLine("")) << rig.Logs();
        const std::optional<std::string> sent = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(sent) << rig.Logs();
        EXPECT_EQ(sent->rfind("sent " + std::to_string(index) + " ", 0), 0u) << *sent;
    }

    // The next trace line is `name value`.
    void ExpectTrace(const std::string& name, long long value)
    {
        const std::optional<std::string> line = trace->Next(kWait);
        ASSERT_TRUE(line) << "no \"" << name << " " << value << "\" in the trace\n" << rig.Logs();
        const std::optional<TraceEvent> event = ParseTraceEvent(*line);
        ASSERT_TRUE(event) << *line;
        EXPECT_EQ(event->name, name) << *line;
        EXPECT_EQ(event->value, value) << *line;
    }

    void ExpectTraceQuiet(std::chrono::milliseconds for_)
    {
        const std::optional<std::string> line = trace->Next(for_);
        EXPECT_FALSE(line) << "unexpected trace line: " << *line;
    }

    // Capture files of `n` codes of one remote, code i for key slot i, and
    // the layout of their keys plus one key never sent (so no pass greys them).
    std::vector<std::string> NumberedCodes(int n, std::string* layout)
    {
        std::vector<std::string> files;
        std::vector<TaughtKey> keys;
        for (int i = 0; i <= n; ++i) {
            const auto key = static_cast<uint8_t>(0x20 + i);
            keys.push_back({i, "uPD6121G", 0xFF00, key});
            if (i == n) break;
            const std::vector<int32_t> d = Upd6121Durations(0xFF00, key);
            TWaveRecord record;
            record.LevelCount = static_cast<int32_t>(d.size());
            std::copy(d.begin(), d.end(), record.Durations.begin());
            files.push_back(rig.Root() + "/code" + std::to_string(i) + ".wir");
            EXPECT_TRUE(WriteCaptureFile(files.back(), record)) << files.back();
        }
        *layout = Layout("numbered.cod", keys);
        return files;
    }

    // The slots that turned red until `last` did (or nothing came for kWait),
    // and then for `quiet` more.
    std::vector<long long> RedUntil(long long last, std::chrono::milliseconds quiet)
    {
        std::vector<long long> red;
        auto wait = std::chrono::milliseconds(kWait);
        while (const std::optional<std::string> line = trace->Next(wait)) {
            const std::optional<TraceEvent> event = ParseTraceEvent(*line);
            if (!event || event->name != "red") continue;
            red.push_back(event->value);
            if (event->value == last) wait = quiet;
        }
        return red;
    }

    // The codes the analyzer said it dropped while the tester did not answer.
    int DroppedCodesInVelmorasLog()
    {
        std::ifstream in(rig.Root() + "/velmora.log");
        const std::regex said("(\\d+) codes? dropped while it did not answer");
        int dropped = 0;
        for (std::string line; std::getline(in, line);)
            if (std::smatch m; std::regex_search(line, m, said)) dropped += std::stoi(m[1]);
        return dropped;
    }

    // SIGTERM ends it as a user's close does.
    void EndTandrel()
    {
        ASSERT_TRUE(rig.tandrel.Signal(SIGTERM));
        const std::optional<int> code = rig.tandrel.Wait(kWait);
        ASSERT_TRUE(code) << "Tandrel did not end on SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }

    std::string tracePath = rig.Root() + "/trace";
    std::unique_ptr<TraceFollower> trace;
};

TEST_F(TwoPrograms, CodesFromTheBoardTurnKeysRedAndPassAndTheCountOutlivesBothRuns)
{
    StartTandrel(Layout("two.cod", {kFirstKey, kSecondKey}));
    StartBoardAndAnalyzer();

    SendCapture(0);
    ExpectTrace("red", 0);
    SendCapture(1);
    ExpectTrace("red", 1);
    ExpectTrace("pass", 1);
    EndTandrel();
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 1);

    // A one-key remote in the same tester folder: every code of that key is
    // a pass, counted on from the ini; the other code and the hold count nothing.
    StartTandrel(Layout("one.cod", {kFirstKey}));
    SendCapture(2);  // the emulator cycles: the first capture again
    ExpectTrace("red", 0);
    ExpectTrace("pass", 2);
    std::this_thread::sleep_for(400ms);  // past the hold
    SendCapture(3);  // the second capture: no key of this remote
    ExpectTraceQuiet(400ms);
    SendCapture(4);
    ExpectTrace("red", 0);
    ExpectTrace("pass", 3);
    EndTandrel();
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 3);

    // The analyzer also ends on SIGTERM as on a close, writing its settings.
    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    const std::optional<int> code = rig.velmora.Wait(kWait);
    ASSERT_TRUE(code) << "Velmora did not end on SIGTERM\n" << rig.Logs();
    EXPECT_EQ(*code, 0) << rig.Logs();
    EXPECT_TRUE(std::filesystem::exists(rig.VelmoraDir() + "/ir.ini"));
}

TEST_F(TwoPrograms, ABadLayoutOnTheCommandLineShowsItsErrorAndASignalStillEndsTheTester)
{
    // The error box of "open" waits for the user; the tester serves the bus
    // meanwhile, and SIGTERM closes it all, writing the counter.
    StartTandrel(rig.Root() + "/missing.cod");
    EXPECT_FALSE(rig.tandrel.Wait(300ms)) << "Tandrel ended by itself\n" << rig.Logs();
    EndTandrel();
    EXPECT_TRUE(std::filesystem::exists(rig.TandrelIni()));
}

TEST_F(TwoPrograms, AStoppedTesterHoldsUpNeitherTheCapturesNorTheAnalyzersBus)
{
    constexpr int kFrames = 20;
    StartTandrel(Layout("one.cod", {kFirstKey}));
    ASSERT_TRUE(rig.tandrel.Signal(SIGSTOP));
    const std::string pty = rig.StartEmulator(
        {"--type", "raw16", "--report", "--interval", "100", "--count", std::to_string(kFrames)});
    ASSERT_FALSE(pty.empty()) << rig.Logs();
    ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
    const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
    ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
    // While the frames come, the analyzer's own bus window answers (an empty
    // frame is dropped and answered 0) within the bus timeout, every time.
    int probes = 0;
    for (int sent = 0; sent < kFrames; ++sent) {
        ASSERT_TRUE(rig.emulator.ReadLine(kWait)) << rig.Logs();
        if (sent % 4 == 0) {
            EXPECT_EQ(SendCopyData(rig.BusDir(), kAnalyzerTitle, 0, {}, BusSenderId()), std::optional<int64_t>(0));
            ++probes;
        }
    }
    EXPECT_EQ(probes, kFrames / 4);
    ASSERT_TRUE(rig.LetVelmoraPoll(2 * kFrames + 4)) << rig.Logs();

    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    ASSERT_TRUE(rig.velmora.Wait(kWait)) << "Velmora did not end on SIGTERM\n" << rig.Logs();
    EXPECT_EQ(rig.HistoryCount(), kFrames) << rig.Logs();
    ASSERT_TRUE(rig.tandrel.Signal(SIGCONT));
}

// While the tester is stopped each code's send gives up after the bus
// timeout and the codes behind it wait or give way. What was given up stays
// unapplied when the tester goes on; the rest turn their keys red in the order
// sent, and the analyzer's count of dropped codes is what the tester missed.
TEST_F(TwoPrograms, CodesWhoseSendGaveUpStayUnappliedWhenAStoppedTesterGoesOn)
{
    constexpr int kStopped = 11;  // more than the analyzer keeps waiting
    std::string layout;
    const std::vector<std::string> codes = NumberedCodes(kStopped + 2, &layout);
    StartTandrel(layout);
    std::vector<std::string> args{"--type", "raw16", "--report"};
    args.insert(args.end(), codes.begin(), codes.end());
    const std::string pty = rig.StartEmulator(args);
    ASSERT_FALSE(pty.empty()) << rig.Logs();
    ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
    const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
    ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
    SendCapture(0);
    ExpectTrace("red", 0);

    ASSERT_TRUE(rig.tandrel.Signal(SIGSTOP));
    for (int i = 1; i <= kStopped; ++i) SendCapture(i);
    // Past the first two sends' timeouts, within the third's.
    std::this_thread::sleep_for(5s);
    ASSERT_TRUE(rig.tandrel.Signal(SIGCONT));
    SendCapture(kStopped + 1);

    const std::vector<long long> red = RedUntil(kStopped + 1, 1s);
    ASSERT_FALSE(red.empty()) << rig.Logs();
    EXPECT_EQ(red.back(), kStopped + 1) << rig.Logs();
    EXPECT_TRUE(std::is_sorted(red.begin(), red.end()) && std::adjacent_find(red.begin(), red.end()) == red.end())
        << ::testing::PrintToString(red);
    EXPECT_EQ(std::count(red.begin(), red.end(), 1), 0) << "the first code's send gave up, yet it turned red: "
                                                         << ::testing::PrintToString(red);
    // Every code the tester missed was counted as dropped. One more may be:
    // a send whose last second ran out while the tester was already handling
    // its code (one send is under way at a time) cannot know it arrived.
    const int missed = kStopped + 1 - static_cast<int>(red.size());
    const int dropped = DroppedCodesInVelmorasLog();
    EXPECT_TRUE(dropped == missed || dropped == missed + 1)
        << dropped << " dropped, " << missed << " missed: " << ::testing::PrintToString(red) << "\n" << rig.Logs();
}

}  // namespace
}  // namespace velmora
