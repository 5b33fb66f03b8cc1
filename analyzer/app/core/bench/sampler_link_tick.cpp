// What one 10 ms tick of the sampler link costs when the line carries
// nothing but plausible frame headers. `steady`: the window's tick, a full
// read of kSerialReadChunk bytes and one Step, on a link that has been fed
// the same bytes before. `full`: one Step on a queue at kSerialQueueLimit.
// Counter `queued`: the bytes the queue holds afterwards.
#include <benchmark/benchmark.h>

#include <vector>

#include "analyzer/app/core/board_protocol.h"

namespace velmora {
namespace {

const TBoardTiming kTiming = BoardTimingFromMs(kDefaultSepTimeMs);

Bytes Repeated(const Bytes& unit, size_t size)
{
    Bytes out;
    out.reserve(size + unit.size());
    while (out.size() < size) out.insert(out.end(), unit.begin(), unit.end());
    out.resize(size);
    return out;
}

// Headers that wait for 65535 bytes each; every byte 0xAA (headers of
// 43690 bytes at every offset); complete headers of 8 bytes whose sum fails.
const Bytes kWaiting = {0xAA, 0xAA, 0xFF, 0xFF};
const Bytes kAllAA = {0xAA};
const Bytes kFailing = {0xAA, 0xBB, 0x08, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};

void Steady(benchmark::State& state, Bytes unit)
{
    // One read for each place in the pattern a read may start at.
    std::vector<Bytes> reads;
    for (size_t phase = 0; phase < unit.size(); ++phase) {
        Bytes read(kSerialReadChunk);
        for (size_t i = 0; i < read.size(); ++i) read[i] = unit[(phase + i) % unit.size()];
        reads.push_back(std::move(read));
    }
    TSamplerLink link;
    size_t phase = 0;
    auto tick = [&] {
        link.Append(reads[phase]);
        phase = (phase + kSerialReadChunk) % unit.size();
        return link.Step(kTiming);
    };
    for (size_t i = 0; i < 2 * kSerialQueueLimit / kSerialReadChunk; ++i) tick();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tick());
    }
    state.counters["queued"] = static_cast<double>(link.QueuedBytes());
}

void Full(benchmark::State& state, Bytes unit)
{
    const Bytes flood = Repeated(unit, kSerialQueueLimit);
    size_t queued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TSamplerLink link;
        link.Append(flood);
        state.ResumeTiming();
        benchmark::DoNotOptimize(link.Step(kTiming));
        queued = link.QueuedBytes();
    }
    state.counters["queued"] = static_cast<double>(queued);
}

BENCHMARK_CAPTURE(Steady, waiting_headers, kWaiting)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Steady, all_AA, kAllAA)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Steady, failing_headers, kFailing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Full, waiting_headers, kWaiting)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Full, all_AA, kAllAA)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Full, failing_headers, kFailing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
