// One capture down the whole road of the main window: four sampler lanes
// filled, decoded over every standard format, redrawn, listed and shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "analyzer/app/windows/bench/window_bench.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "tools/board_frames/board_frames.h"

namespace {

using namespace velmora;
using namespace velmora::test;

// `range(0)`: 1 searches the standard formats automatically (the last one
// matches least early), 0 decodes with the selected uPD6121G only.
void BM_ApplyCapture(benchmark::State& state)
{
    QTemporaryDir dir;
    SilentServices services;
    TfmMain window(services, nullptr, dir.path().toStdString() + "/");
    window.TesterBusDir = dir.path().toStdString() + "/bus";  // no tester listens there
    window.StdDecodeCmb->setCurrentIndex(6);
    window.CheckBox1->SetCheck(state.range(0) != 0);
    const std::vector<int32_t> durations = Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED);
    const TWaveRecord record = MakeCaptureRecord(durations, TCaptureDate{2026, 12, 15}, TCaptureTime{});
    for (auto _ : state) {
        window.Road()->ApplyCapture(TChannelMode::cmSampler, record);
        state.PauseTiming();
        // The lists keep growing over a session; the bench measures one line.
        window.ListBox2->clear();
        window.ListBox1->clear();
        state.ResumeTiming();
    }
    if (window.Channels[0].RawResult != "00 FF 12 ED") state.SkipWithError("the capture did not decode");
}
BENCHMARK(BM_ApplyCapture)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return velmora::test::RunWindowBenchmarks(argc, argv); }
