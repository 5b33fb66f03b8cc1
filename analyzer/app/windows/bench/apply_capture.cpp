// One capture down the whole road of the main window: four sampler lanes
// filled, decoded over every standard format, redrawn, listed and shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <cstdlib>

#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/window_services.h"

namespace {

using namespace velmora;

class SilentServices : public IWindowServices {
public:
    void ShowMessage(const QString&, const QString&) override {}
    void ShowError(const QString&) override {}
    void ShowModal(QWidget&) override {}
    void OpenTarget(const QString&) override {}
};

// A uPD6121G frame of 68 levels: lead, 32 bits, stop mark.
std::vector<int32_t> Upd6121Capture()
{
    std::vector<int32_t> d = {9080, 4420};
    for (const uint8_t b : {0x00, 0xFF, 0x12, 0xED})
        for (int i = 0; i < 8; ++i) {
            d.push_back(640);
            d.push_back(((b >> i) & 1) ? 1600 : 480);
        }
    d.push_back(640);
    return d;
}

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
    const std::vector<int32_t> durations = Upd6121Capture();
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

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitWindowResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
