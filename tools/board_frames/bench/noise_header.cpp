// A stray frame header before 100 key presses, at the board's 19200 baud
// (1920 bytes a second, read every 10 ms tick as the window does): how many
// of the presses the analyzer records. Counters: `recorded` of `presses`.
#include <benchmark/benchmark.h>

#include <vector>

#include "analyzer/app/core/board_protocol.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

constexpr int kPresses = 100;
// With 1920 bytes a second and 100 ticks a second, each tick carries 1920 / 100 = 19 bytes after
// integer division.
constexpr int kBytesPerSecond = 1920;
constexpr int kTicksPerSecond = 100;
constexpr int kIdleTicksBetweenPresses = 10;  // one press every ~180 ms

// Builds the noise burst and then one raw16 frame per press (custom 0xFF00, key i, scramble key
// 0x5A + i). It feeds each burst to a fresh link in 19-byte ticks, followed by idle ticks, and
// counts the frames the link accepts.
int RecordedPresses(const Bytes& noise)
{
    const TBoardTiming timing = BoardTimingFromMs(kDefaultSepTimeMs);
    std::vector<Bytes> bursts;
    // An empty noise burst adds no byte ticks but still adds its idle ticks before the first
    // press.
    bursts.push_back(noise);
    for (int i = 0; i < kPresses; ++i) {
        const auto key = static_cast<uint8_t>(i);
        bursts.push_back(EncodeRaw16Frame(Upd6121Durations(0xFF00, key), static_cast<uint16_t>(timing.BoardTimer16),
                                          static_cast<uint8_t>(0x5A + i), 0x3C)
                             .Wire);
    }
    TSamplerLink link;
    int recorded = 0;
    auto tick = [&](std::span<const uint8_t> bytes) {
        link.Append(bytes);
        // One Step runs per tick; only steps that yield an accepted Frame count as recorded.
        const TFrameStep step = link.Step(timing);
        if (step.Status == TFrameStepStatus::Frame && step.Accepted) ++recorded;
    };
    for (const Bytes& burst : bursts) {
        // The last chunk of a burst is shorter; for example, a 45-byte frame is sent as 19, 19 and
        // 7 bytes.
        for (size_t at = 0; at < burst.size(); at += kBytesPerSecond / kTicksPerSecond) {
            tick(std::span(burst).subspan(at, std::min<size_t>(kBytesPerSecond / kTicksPerSecond, burst.size() - at)));
        }
        for (int i = 0; i < kIdleTicksBetweenPresses; ++i) tick({});
    }
    return recorded;
}

void NoiseHeaderBeforePresses(benchmark::State& state, Bytes noise)
{
    int recorded = 0;
    // Each iteration starts from a fresh link with the same input, so the count from the last
    // iteration is the one reported.
    for (auto _ : state) {
        recorded = RecordedPresses(noise);
        benchmark::DoNotOptimize(recorded);
    }
    state.counters["recorded"] = recorded;
    state.counters["presses"] = kPresses;
}

// The case without noise gives the count that the other cases are compared against; each of those
// puts its four bytes ahead of the presses.
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, none, Bytes{});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, raw16_FFFF, Bytes{0xAA, 0xAA, 0xFF, 0xFF});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, delta_FFFF, Bytes{0xAA, 0xBB, 0xFF, 0xFF});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, nibble_FFFF, Bytes{0xAA, 0xCC, 0xFF, 0xFF});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, raw16_2056, Bytes{0xAA, 0xAA, 0x08, 0x08});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, delta_3080, Bytes{0xAA, 0xBB, 0x08, 0x0C});
BENCHMARK_CAPTURE(NoiseHeaderBeforePresses, nibble_133, Bytes{0xAA, 0xCC, 0x85, 0x00});

}  // namespace
}  // namespace velmora
