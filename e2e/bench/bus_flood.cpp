// A connection flood against the bus while the board's codes go through
// Velmora to Tandrel, both programs held to 1024 descriptors: six processes
// open 3,000 connections each to one window's name and hold them. The first
// argument floods Velmora's name (0) or Tandrel's (1); the second spreads the
// flood over that many seconds (0: as fast as the receiver takes it).
//
// Counters: the flood's length and connections; during it the board codes sent
// and those that reached the tester, the bus calls to the flooded window and
// those answered, and the flooded program's CPU share; after it the time to
// the flooded window's first answer, the next board code's time to the
// tester, the flooded program's CPU share over the following second and its
// descriptors then and past the connections' deadline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <thread>

#include "analyzer/app/core/capture_file.h"
#include "e2e/bus_flood.h"
#include "e2e/program_rig.h"
#include "e2e/trace_follower.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = 20s;
constexpr int kFlooders = 6;
constexpr int kConnectionsEach = 3000;
constexpr long kDescriptorLimit = 1024;
constexpr auto kHold = 400ms;  // past the tester's hold after a pass


double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The share of one core a process used between two readings of CpuTicks.
double CpuPercent(long long ticks0, long long ticks1, double seconds)
{
    if (ticks0 < 0 || ticks1 < 0) return -1;
    return 100.0 * static_cast<double>(ticks1 - ticks0) / static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
}

// One board code of the taught key; its time from the emulator to the
// tester's pass in ms, nullopt when it did not arrive within `wait`.
std::optional<double> BoardCode(ProgramRig& rig, TraceFollower& trace, std::chrono::milliseconds wait)
{
    rig.emulator.WriteLine("");
    const std::optional<std::string> sent = rig.emulator.ReadLine(kWait);
    const std::optional<TraceEvent> s = sent ? ParseTraceEvent(*sent) : std::nullopt;
    if (!s || s->name != "sent") return std::nullopt;
    const auto deadline = Clock::now() + wait;
    while (Clock::now() < deadline) {
        const std::optional<std::string> line =
            trace.Next(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        const std::optional<TraceEvent> e = line ? ParseTraceEvent(*line) : std::nullopt;
        if (e && e->name == "pass") return static_cast<double>(e->ns - s->ns) / 1e6;
    }
    return std::nullopt;
}

void BM_BusFlood(benchmark::State& state)
{
    const bool floodTester = state.range(0) == 1;
    const auto spread = std::chrono::seconds(state.range(1));
    const std::string missing = BuiltPrograms::Find().Missing();
    if (!missing.empty()) return state.SkipWithError(("missing program " + missing).c_str());
    ProgramRig rig;
    if (!rig.SetupError().empty()) return state.SkipWithError(rig.SetupError().c_str());

    const std::vector<int32_t> d = Upd6121Durations(0xFF00, 0x12);
    TWaveRecord record;
    record.LevelCount = static_cast<int32_t>(d.size());
    std::copy(d.begin(), d.end(), record.Durations.begin());
    const std::string wir = rig.Root() + "/key.wir";
    const std::string layout = rig.Root() + "/one.cod";
    std::string error;
    if (!WriteCaptureFile(wir, record) || !WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error))
        return state.SkipWithError(("cannot write the capture or layout " + error).c_str());

    const std::string tracePath = rig.Root() + "/trace";
    TraceFollower trace(tracePath);
    if (!rig.StartTandrel(layout, tracePath) || !rig.WaitForBusWindow(kTesterTitle, kWait))
        return state.SkipWithError(("Tandrel did not start\n" + rig.Logs()).c_str());
    const std::string pty = rig.StartEmulator({"--type", "raw16", "--report", wir});
    if (pty.empty() || !rig.StartVelmora(pty))
        return state.SkipWithError(("the emulator or Velmora did not start\n" + rig.Logs()).c_str());
    const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
    if (!timer || timer->rfind("timer ", 0) != 0 || !rig.WaitForBusWindow(kAnalyzerTitle, kWait))
        return state.SkipWithError(("Velmora did not open its port or take its name\n" + rig.Logs()).c_str());
    for (const ChildProcess* p : {&rig.velmora, &rig.tandrel})
        if (!SetDescriptorLimit(p->Pid(), kDescriptorLimit, &error)) return state.SkipWithError(error.c_str());
    if (!BoardCode(rig, trace, kWait))
        return state.SkipWithError(("no code before the flood\n" + rig.Logs()).c_str());
    std::this_thread::sleep_for(kHold);

    const std::string title = floodTester ? kTesterTitle : kAnalyzerTitle;
    const pid_t flooded = floodTester ? rig.tandrel.Pid() : rig.velmora.Pid();
    const Bytes probe(4, 0);  // answered, and changes nothing on either side
    for (auto _ : state) {
        BusFlood flood;
        if (!flood.Start(rig.BusDir() + "/" + title, kFlooders, kConnectionsEach, spread, 60s, &error))
            return state.SkipWithError(error.c_str());
        const auto start = Clock::now();
        const long long floodTicks0 = CpuTicks(flooded);
        int codes = 0, reached = 0, calls = 0, answered = 0;
        while (!flood.Done(0ms)) {
            ++codes;
            if (BoardCode(rig, trace, 3s)) ++reached;
            ++calls;
            if (SendCopyData(rig.BusDir(), title, 0, probe, 1)) ++answered;
            std::this_thread::sleep_for(kHold);
        }
        const auto end = Clock::now();
        const long long floodTicks1 = CpuTicks(flooded);
        const double floodSeconds = std::chrono::duration<double>(end - start).count();
        state.counters["flood_s"] = floodSeconds;
        state.counters["cpu_during_pct"] = CpuPercent(floodTicks0, floodTicks1, floodSeconds);
        state.counters["connections"] = static_cast<double>(flood.Connections());
        state.counters["codes_during"] = codes;
        state.counters["codes_reached_during"] = reached;
        state.counters["calls_during"] = calls;
        state.counters["calls_answered_during"] = answered;

        // After the flood (the flooders still hold their ends).
        double answerMs = -1;
        while (MsSince(end) < 10000) {
            if (SendCopyData(rig.BusDir(), title, 0, probe, 1)) {
                answerMs = MsSince(end);
                break;
            }
        }
        state.counters["answer_after_ms"] = answerMs;
        const long long ticks0 = CpuTicks(flooded);
        std::this_thread::sleep_for(1s);
        const long long ticks1 = CpuTicks(flooded);
        state.counters["cpu_after_pct"] = CpuPercent(ticks0, ticks1, 1.0);
        state.counters["fds_after"] = static_cast<double>(OpenDescriptors(flooded));
        const std::optional<double> after = BoardCode(rig, trace, 10s);
        state.counters["code_after_ms"] = after.value_or(-1);
        // Past every flood connection's deadline.
        std::this_thread::sleep_until(end + std::chrono::milliseconds(kBusSendTimeoutMs) + 500ms);
        state.counters["fds_after_deadline"] = static_cast<double>(OpenDescriptors(flooded));
        flood.Stop();
    }
}
BENCHMARK(BM_BusFlood)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 5})
    ->Args({1, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velmora
