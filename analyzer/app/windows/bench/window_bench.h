// What every benchmark of the windows shares: services that show and sound
// nothing and a main that runs the benchmarks inside an offscreen application.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "analyzer/app/windows/window_services.h"
#include "platform/devices/sound_player.h"
#include "platform/tests/fake_serial_port.h"

namespace velmora::test {

class SilentServices : public IWindowServices {
public:
    void ShowMessage(const QString&, const QString&) override {}
    void ShowError(const QString&) override {}
    void ShowModal(QWidget&) override {}
    void OpenTarget(const QString&) override {}
    TLocalTime LocalNow() override { return clock_.LocalNow(); }
    ISoundPlayer& SoundPlayer() override { return player_; }
    std::unique_ptr<SerialPort> MakeSerialPort() override { return std::make_unique<FakeSerialPort>(); }

private:
    struct SilentPlayer : ISoundPlayer {
        bool PlayIfIdle(std::span<const uint8_t>) override { return true; }
    };
    SystemClock clock_;
    SilentPlayer player_;
};

inline int RunWindowBenchmarks(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitWindowResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace velmora::test
