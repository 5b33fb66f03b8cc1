// One full redraw of the waveform picture: four lanes of 1024 levels each.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "analyzer/app/windows/bench/window_bench.h"
#include "analyzer/app/windows/wave_view_widget.h"

namespace {

using namespace velmora;

TChannels FullLanes(int32_t level)
{
    TChannels lanes = MakeChannels();
    std::vector<int32_t> durations(kMaxLevels, level);
    for (TChannel& lane : lanes) {
        lane.Raw = MakeCaptureRecord(durations, TCaptureDate{2024, 1, 1}, TCaptureTime{});
        RefreshChannel(lane, 200);
    }
    return lanes;
}

// Short levels: the whole picture width is covered with edges and the walk
// reaches the right edge (751 px at 1 µs a pixel with 2 µs levels), about the
// worst a lane can draw.
void BM_RedrawFourLanes(benchmark::State& state)
{
    TChannels lanes = FullLanes(static_cast<int32_t>(state.range(0)));
    TWaveViewWidget view(lanes, {});
    view.cmbZoomChange(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        view.RedrawWave();
        benchmark::DoNotOptimize(view.Bitmap().constBits());
    }
}
// (level µs, zoom index): 2 µs at 5000%, 560 µs at 100%, 560 µs at 0.5% (all levels in view).
BENCHMARK(BM_RedrawFourLanes)->Args({2, 0})->Args({560, 5})->Args({560, 11})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return velmora::test::RunWindowBenchmarks(argc, argv); }
