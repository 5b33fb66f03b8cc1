// From the board to the tester's screen: the time from the emulator's last
// byte of a frame on the pseudo-terminal to the tester's key panel turning
// red, through Velmora's port, decode, lists and history, the bus and
// Tandrel's match. 80 keys taught 80 uPD6121G codes, 100 frames (the 80th
// is a pass; the next frame waits out the hold).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <thread>

#include "analyzer/app/core/capture_file.h"
#include "e2e/program_rig.h"
#include "e2e/trace_follower.h"
#include "platform/bus/bus_contract.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

// With 80 keys and 100 frames, frames 0 to 79 reach each key once, and frames 80 to 99 wrap round
// to keys 0 to 19 after the pass.
constexpr int kKeys = 80;
constexpr int kFrames = 100;
// Every key shares this custom code, so keys differ only by their data byte k, in both the layout
// and the captures.
constexpr int32_t kCustom = 0xFF00;
constexpr auto kWait = 20s;

// Takes the nearest rank, rounded: for 100 values, p = 0.9 gives 0.9 × 99 + 0.5 = 89.6, truncated
// to index 89. The caller passes a sorted, non-empty copy.
double Percentile(std::vector<double> sorted, double p)
{
    const size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

// Nanoseconds of a "sent <i> <ns>" / "red <k> <ns>" line, checking its name and number.
std::optional<long long> Stamp(const std::optional<std::string>& line, const char* name, long long value)
{
    // A timed-out read, another event name or another number all give nullopt, which the caller
    // treats as a lost frame.
    if (!line) return std::nullopt;
    const std::optional<TraceEvent> event = ParseTraceEvent(*line);
    if (!event || event->name != name || event->value != value) return std::nullopt;
    return event->ns;
}

void BM_FrameToRedKey(benchmark::State& state)
{
    const std::string missing = BuiltPrograms::Find().Missing();
    if (!missing.empty()) return state.SkipWithError(("missing program " + missing).c_str());
    ProgramRig rig;
    if (!rig.SetupError().empty()) return state.SkipWithError(rig.SetupError().c_str());

    std::vector<TaughtKey> keys;
    std::vector<std::string> emulatorArgs = {"--type", "raw16", "--report"};
    for (int k = 0; k < kKeys; ++k) {
        // Key k is taught custom kCustom with data k, and its capture path is appended in the same
        // order, so frame i is expected to turn key i % kKeys red.
        keys.push_back({k, "uPD6121G", kCustom, k});
        const std::vector<int32_t> d = Upd6121Durations(static_cast<uint16_t>(kCustom), static_cast<uint8_t>(k));
        TWaveRecord record;
        record.LevelCount = static_cast<int32_t>(d.size());
        std::copy(d.begin(), d.end(), record.Durations.begin());
        const std::string path = rig.Root() + "/key" + std::to_string(k) + ".wir";
        if (!WriteCaptureFile(path, record)) return state.SkipWithError(("cannot write " + path).c_str());
        emulatorArgs.push_back(path);
    }
    std::string error;
    const std::string layout = rig.Root() + "/eighty.cod";
    if (!WriteLayoutFile(layout, keys, &error)) return state.SkipWithError(error.c_str());

    const std::string tracePath = rig.Root() + "/trace";
    TraceFollower trace(tracePath);
    if (!rig.StartTandrel(layout, tracePath) || !rig.WaitForBusWindow(kTesterTitle, kWait))
        return state.SkipWithError(("Tandrel did not start\n" + rig.Logs()).c_str());
    const std::string pty = rig.StartEmulator(emulatorArgs);
    if (pty.empty() || !rig.StartVelmora(pty))
        return state.SkipWithError(("the emulator or Velmora did not start\n" + rig.Logs()).c_str());
    const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
    if (!timer || timer->rfind("timer ", 0) != 0)
        return state.SkipWithError(("Velmora did not open its port\n" + rig.Logs()).c_str());

    std::vector<double> latenciesMs;
    for (auto _ : state) {
        // Cleared on each iteration, so the figures below cover only the last iteration's 100
        // samples.
        latenciesMs.clear();
        for (int i = 0; i < kFrames; ++i) {
            const int key = i % kKeys;
            rig.emulator.WriteLine("");
            // Stamp requires the emulator's "sent" line to carry this frame's index i, so a
            // skipped or repeated frame is caught rather than mismatched.
            const std::optional<long long> t0 = Stamp(rig.emulator.ReadLine(kWait), "sent", i);
            const std::optional<long long> t1 = Stamp(trace.Next(kWait), "red", key);
            // Any timeout or out-of-order event ends the run with the logs, since carrying on
            // would pair later stamps with the wrong frames.
            if (!t0 || !t1) return state.SkipWithError(("frame " + std::to_string(i) + " lost\n" + rig.Logs()).c_str());
            // Both stamps are in nanoseconds: 1,250,000 ns between send and red gives 1.25 ms.
            latenciesMs.push_back(static_cast<double>(*t1 - *t0) / 1e6);
            // After frame 79 every key has turned red once, and the tester's next trace line must
            // be "pass 1" before frame 80 starts again at key 0.
            if (key == kKeys - 1) {
                if (!Stamp(trace.Next(kWait), "pass", 1)) return state.SkipWithError("no pass after the last key");
                std::this_thread::sleep_for(400ms);  // past the hold
            }
        }
    }
    std::vector<double> sorted = latenciesMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = Percentile(sorted, 0.5);
    state.counters["mean_ms"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    state.counters["p90_ms"] = Percentile(sorted, 0.9);
    // The sorted copy is ascending, so its last element is the largest latency.
    state.counters["max_ms"] = sorted.back();
}
// The work runs in other processes, so a single iteration is timed by wall clock.
BENCHMARK(BM_FrameToRedKey)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
