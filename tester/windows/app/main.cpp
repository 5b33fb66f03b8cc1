// Tandrel, the remote-control tester: creates its six windows, takes its
// name on the message bus and runs until the main window closes.
//
//   Tandrel [layout.cod]   opens the layout at start, as "open" would.
// TANDREL_TRACE=<file> appends "red <slot> <ns>" and "pass <count> <ns>"
// lines for tests and benchmarks.
// TANDREL_SHOW=about|pass|key|head|auto shows that window beside the main one
// once it is shown, the "Pass!" window without its timer (for
// scripts/take-screenshots).
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/qt/quit_signals.h"
#include "tester/core/pass_counter.h"
#include "tester/core/system_info_program.h"
#include "tester/windows/tester_quit.h"
#include "tester/windows/tandrel_windows.h"
#include "tester/windows/tester_trace_file.h"

int main(int argc, char** argv)
{
    using namespace velmora;
    // Past a file-size limit a save fails and says so; the process stays.
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));

    QtTesterPrompts prompts(QApplication::applicationName());
    QtDesktopOpener opener;
    SystemClock clock;
    AlsaSoundPlayer player;
    TesterTraceFile trace;

    TesterServices services;
    services.prompts = &prompts;
    services.opener = &opener;
    services.clock = &clock;
    services.player = &player;
    QFile clip(QStringLiteral(":/sounds/S0"));
    if (clip.open(QIODevice::ReadOnly)) {
        const QByteArray wave = clip.readAll();
        services.passSound.assign(wave.begin(), wave.end());
    }
    services.programDir = QCoreApplication::applicationDirPath().toStdString();
    services.iniPath = CounterIniPath(QCoreApplication::applicationFilePath().toStdString());
    services.systemInfoProgram = FindSystemInfoProgram();
    if (const char* tracePath = std::getenv("TANDREL_TRACE"); tracePath && *tracePath) {
        std::string error;
        if (trace.Open(tracePath, &error))
            services.trace = &trace;
        else
            std::fprintf(stderr, "Tandrel: no trace: %s\n", error.c_str());
    }

    TandrelWindows windows(services);
    const BusListenResult bus = windows.fmMain->StartListening();
    if (bus.status != BusListenStatus::kListening) {
        // It runs, but the analyzer's codes go elsewhere or nowhere; the
        // window's box says so too.
        std::fprintf(stderr, "Tandrel: codes from the analyzer will not reach this window: %s\n",
                     bus.error.c_str());
    }

    // SIGTERM / SIGINT: see TesterQuit. exit(), not quit(): it also ends a
    // box's loop before the main loop runs.
    TesterQuit quit(*windows.fmMain, [](int status) { QCoreApplication::exit(status); });
    QuitSignals quitSignals([&] { QTimer::singleShot(0, windows.fmMain.get(), [&] { quit.OnSignal(); }); });

    windows.fmMain->show();
    if (const char* show = std::getenv("TANDREL_SHOW"); show && *show) {
        const QString name = QString::fromLatin1(show);
        QWidget* window = name == QLatin1String("about")  ? static_cast<QWidget*>(windows.fmAbout.get())
                          : name == QLatin1String("pass") ? static_cast<QWidget*>(windows.fmPass.get())
                          : name == QLatin1String("key")  ? static_cast<QWidget*>(windows.fmIrInfo.get())
                          : name == QLatin1String("head") ? static_cast<QWidget*>(windows.fmHeadEdit.get())
                          : name == QLatin1String("auto") ? static_cast<QWidget*>(windows.fmAutoCreate.get())
                                                          : nullptr;
        if (window) {
            window->show();
            if (window == windows.fmPass.get()) windows.fmPass->Timer1->stop();
        }
    }
    // Codes are served by the event loop, so none arrives before the layout is in.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) windows.fmMain->OpenLayout(arguments.at(1));
    // A signal that came while the error box of a bad file was up has ended
    // the run already; the loop would wait for nothing.
    if (quit.Quitting()) return quit.Status();
    return app.exec();
}
