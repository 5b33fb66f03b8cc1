// The user-format page with a full store: every key typed into the name box
// brings both lists up to date, and a click loads a format into the editor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "analyzer/app/windows/bench/window_bench.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/userdef_page.h"

namespace {

using namespace velmora;
using namespace velmora::test;

// A store of 500 formats with Chinese names, as a long-used file holds.
void WriteFullStore(const QString& path)
{
    TUserDefFormat format;
    format.SetNameBytes("\xB8\xF1\xCA\xBD");  // 格式
    format.SetDivisionBytes("8,8,8,8");
    const auto record = EncodeUserDefRecord(format);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    for (int i = 0; i < kUserDefAddLimit; ++i)
        file.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
}

struct Page {
    Page()
    {
        WriteFullStore(dir.filePath("userdef"));
        window = std::make_unique<TfmMain>(services, nullptr, dir.path().toStdString() + "/");
        window->lbUserDefDecode->setCurrentRow(kUserDefAddLimit / 2);
    }
    QTemporaryDir dir;
    SilentServices services;
    std::unique_ptr<TfmMain> window;
};

void BM_TypeIntoTheName(benchmark::State& state)
{
    Page page;
    QLineEdit* name = page.window->EditorEdits[8];
    int n = 0;
    for (auto _ : state) name->setText(QString::number(n++ % 1000));
    if (page.window->FUserDefs.Count() != kUserDefAddLimit) state.SkipWithError("the store was not loaded");
}
BENCHMARK(BM_TypeIntoTheName)->Unit(benchmark::kMicrosecond);

void BM_LoadAFormat(benchmark::State& state)
{
    Page page;
    for (auto _ : state) page.window->UserDefPage->lbUserDefDecodeClick();
}
BENCHMARK(BM_LoadAFormat)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return velmora::test::RunWindowBenchmarks(argc, argv); }
