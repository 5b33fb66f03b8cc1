// Standard decoding of one capture against every format in table order, as
// fully automatic decoding may do for each capture that arrives.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"

namespace {

std::atomic<uint64_t> gAllocations{0};

}  // namespace

// Counts heap allocations so the benchmark shows whether a decode allocates.
// Out of line, so the compiler never pairs an inlined malloc with a delete.
__attribute__((noinline)) void* operator new(std::size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora {
namespace {

// A uPD6121G frame (lead 9080/4420, 0 = 640/480, 1 = 640/1600, LSB first)
// with its stop mark and the gap after it: 68 levels.
void AppendNecFrame(std::vector<int32_t>& levels, const uint8_t (&bytes)[4])
{
    levels.push_back(9080);
    levels.push_back(4420);
    for (uint8_t b : bytes)
        for (int i = 0; i < 8; ++i) {
            levels.push_back(640);
            levels.push_back(((b >> i) & 1) ? 1600 : 480);
        }
    levels.push_back(640);
    levels.push_back(40000);
}

std::vector<int32_t> NecCapture(size_t levelCount)
{
    static constexpr uint8_t kBytes[4] = {0x12, 0x34, 0x56, 0xA9};
    std::vector<int32_t> levels;
    while (levels.size() < levelCount) AppendNecFrame(levels, kBytes);
    levels.resize(levelCount);
    return levels;
}

// WARP frames (lead 900/450, twelve symbols of mark 450 and space 450..1160,
// stop and gap), the longest walk of any method over a 1024-level capture.
std::vector<int32_t> WarpCapture(size_t levelCount)
{
    static constexpr int32_t kSymbolSpace[4] = {450, 690, 930, 1160};
    std::vector<int32_t> levels;
    for (int frame = 0; levels.size() < levelCount; ++frame) {
        levels.push_back(900);
        levels.push_back(450);
        for (int s = 0; s < 12; ++s) {
            levels.push_back(450);
            levels.push_back(kSymbolSpace[(frame + s) % 4]);
        }
        levels.push_back(450);
        levels.push_back(20000);
    }
    levels.resize(levelCount);
    return levels;
}

void DecodeAllFormats(benchmark::State& state, const std::vector<int32_t>& levels)
{
    TIrDecoder decoder;
    std::string result;
    result.reserve(kDecodeTextSize);
    int successes = 0;
    const uint64_t before = gAllocations.load();
    for (auto _ : state) {
        successes = 0;
        for (int format = 1; format <= kStdFormatCount; ++format)
            successes += decoder.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(levels.size()),
                                                 result, 1.0f);
        benchmark::DoNotOptimize(result.data());
    }
    const uint64_t allocations = gAllocations.load() - before;
    state.counters["decoded"] = successes;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Nec68AllFormats(benchmark::State& state) { DecodeAllFormats(state, NecCapture(68)); }
void BM_Nec1024AllFormats(benchmark::State& state) { DecodeAllFormats(state, NecCapture(1024)); }
void BM_Warp1024AllFormats(benchmark::State& state) { DecodeAllFormats(state, WarpCapture(1024)); }

BENCHMARK(BM_Nec68AllFormats);
BENCHMARK(BM_Nec1024AllFormats);
BENCHMARK(BM_Warp1024AllFormats);

}  // namespace
}  // namespace velmora
