// The analyzer beside a tester that takes connections and never answers:
// captures arrive ten a second, from the board or over the bus, while a
// prober asks the analyzer's own bus window for an answer every 20 ms. The
// figures: how long the analyzer's bus took to answer (for bus captures also
// each capture's own answer, the time the window spent on it), how many
// probes and captures got no answer within the bus timeout, how many
// captures reached the history, and how many connections reached the tester.
//
// Arguments: the source (0 the board, 1 the bus) and the tester (0 a listener
// in this process that accepts and never answers, 1 Tandrel stopped by SIGSTOP).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/copy_data_capture.h"
#include "e2e/program_rig.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kCaptures = 50;
constexpr auto kCaptureInterval = 100ms;
constexpr auto kProbeInterval = 20ms;
constexpr auto kWait = 20s;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// The tester's name on the bus, held by a listener that accepts every
// connection and never reads or answers.
class SilentTester {
public:
    explicit SilentTester(const std::string& busDir)
    {
        const BusListenResult listening = ListenOnBus(busDir, kTesterTitle);
        if (listening.status != BusListenStatus::kListening) {
            error_ = listening.error;
            return;
        }
        fd_ = listening.fd;
        path_ = listening.path;
        thread_ = std::thread([this] { Run(); });
    }
    ~SilentTester()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const int c : held_) ::close(c);
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(path_.c_str());
        }
    }
    const std::string& Error() const { return error_; }
    int Accepted() const { return accepted_; }

private:
    void Run()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
                held_.push_back(c);
                ++accepted_;
            }
        }
    }

    int fd_ = -1;
    std::string path_, error_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
};

// One bus call to the analyzer: its time, and whether an answer came.
struct Answer {
    double ms;
    bool answered;
};

Answer Call(const std::string& busDir, std::span<const uint8_t> data)
{
    const auto t0 = Clock::now();
    const std::optional<int64_t> result = SendCopyData(busDir, kAnalyzerTitle, 0, data, BusSenderId());
    return {Millis(Clock::now() - t0), result.has_value()};
}

// Asks the analyzer's bus window with an empty frame (dropped silently,
// answered 0) until stopped.
class Prober {
public:
    explicit Prober(std::string busDir) : busDir_(std::move(busDir))
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                const Answer a = Call(busDir_, {});
                {
                    const std::lock_guard lock(mutex_);
                    answers_.push_back(a);
                }
                std::this_thread::sleep_for(kProbeInterval);
            }
        });
    }
    ~Prober() { Stop(); }
    std::vector<Answer> Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        const std::lock_guard lock(mutex_);
        return answers_;
    }

private:
    std::string busDir_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Answer> answers_;
};

void Report(benchmark::State& state, const char* prefix, const std::vector<Answer>& answers)
{
    std::vector<double> ms;
    int missing = 0;
    for (const Answer& a : answers) {
        ms.push_back(a.ms);
        if (!a.answered) ++missing;
    }
    const std::string p = prefix;
    state.counters[p + "_n"] = static_cast<double>(answers.size());
    state.counters[p + "_median_ms"] = Percentile(ms, 0.5);
    state.counters[p + "_p99_ms"] = Percentile(ms, 0.99);
    state.counters[p + "_max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters[p + "_unanswered"] = missing;
}

int LogLinesWith(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void BM_StuckTester(benchmark::State& state)
{
    const bool fromBus = state.range(0) == 1;
    const bool stoppedTandrel = state.range(1) == 1;
    const std::string missing = BuiltPrograms::Find().Missing();
    if (!missing.empty()) return state.SkipWithError(("missing program " + missing).c_str());

    for (auto _ : state) {
        ProgramRig rig;
        if (!rig.SetupError().empty()) return state.SkipWithError(rig.SetupError().c_str());
        std::unique_ptr<SilentTester> silent;
        if (stoppedTandrel) {
            if (!rig.StartTandrel("", "") || !rig.WaitForBusWindow(kTesterTitle, kWait))
                return state.SkipWithError(("Tandrel did not start\n" + rig.Logs()).c_str());
            rig.tandrel.Signal(SIGSTOP);
        } else {
            std::string error;
            if (!PrepareBusDirectory(rig.BusDir(), &error)) return state.SkipWithError(error.c_str());
            silent = std::make_unique<SilentTester>(rig.BusDir());
            if (!silent->Error().empty()) return state.SkipWithError(silent->Error().c_str());
        }

        const std::string pty =
            rig.StartEmulator(fromBus ? std::vector<std::string>{"--type", "raw16", "--report"}
                                      : std::vector<std::string>{"--type", "raw16", "--report", "--interval",
                                                                 "100", "--count", std::to_string(kCaptures)});
        if (pty.empty() || !rig.StartVelmora(pty) || !rig.WaitForBusWindow(kAnalyzerTitle, kWait))
            return state.SkipWithError(("the emulator or Velmora did not start\n" + rig.Logs()).c_str());
        const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
        if (!timer || timer->rfind("timer ", 0) != 0)
            return state.SkipWithError(("Velmora did not open its port\n" + rig.Logs()).c_str());

        Prober prober(rig.BusDir());
        std::vector<Answer> captureAnswers;
        if (fromBus) {
            const Bytes container = BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u);
            std::vector<std::future<Answer>> calls;
            auto due = Clock::now();
            for (int i = 0; i < kCaptures; ++i) {
                std::this_thread::sleep_until(due);
                calls.push_back(std::async(std::launch::async, [&] { return Call(rig.BusDir(), container); }));
                due += kCaptureInterval;
            }
            for (auto& call : calls) captureAnswers.push_back(call.get());
        } else {
            for (int i = 0; i < kCaptures; ++i)
                if (!rig.emulator.ReadLine(kWait)) return state.SkipWithError("the emulator stopped sending");
        }
        std::this_thread::sleep_for(500ms);  // the last capture's way through the window
        const std::vector<Answer> probes = prober.Stop();

        Report(state, "probe", probes);
        if (fromBus) Report(state, "capture", captureAnswers);
        state.counters["captures"] = kCaptures;
        if (silent) state.counters["tester_connections"] = silent->Accepted();

        // The stores are written at close; a window that fell behind may
        // take a while to get there.
        rig.velmora.Signal(SIGTERM);
        if (!rig.velmora.Wait(150s)) return state.SkipWithError(("Velmora did not end\n" + rig.Logs()).c_str());
        state.counters["history"] = rig.HistoryCount();
        state.counters["drop_notes"] = LogLinesWith(rig.Root() + "/velmora.log", "dropped");
        if (stoppedTandrel) rig.tandrel.Signal(SIGCONT);
    }
}
BENCHMARK(BM_StuckTester)
    ->ArgNames({"bus_source", "stopped_tandrel"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velmora
