#include "tester/windows/tandrel_run.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include "platform/files/atomic_file.h"
#include "platform/files/file_names.h"
#include "platform/folders/program_file.h"
#include "platform/process/stderr_lines.h"
#include "platform/process/write_signals.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/quit_signals.h"
#include "tester/core/pass_counter.h"
#include "tester/core/system_info_program.h"
#include "tester/windows/tandrel_windows.h"
#include "tester/windows/tester_quit.h"
#include "tester/windows/tester_trace_file.h"

namespace velmora {

namespace {

// The executable as the kernel names it (its bytes): Qt's decoded answer
// loses a folder named in GBK, and the counter would go elsewhere.
std::string TesterProgramFile()
{
    std::string error;
    std::string program = ProgramFile(&error);
    if (!program.empty()) return program;
    program = QCoreApplication::applicationFilePath().toStdString();
    StderrLine("Tandrel", error + ": the program is taken to be " + (program.empty() ? "(unknown)" : program));
    return program;
}

}  // namespace

int RunTandrel(int& argc, char** argv, const TandrelRunOptions& options)
{
    // A reader of stderr that stops reading holds up no line of ours or Qt's.
    KeepStderrFromWaiting();
    // Past a file-size limit a save fails and says so; the process stays.
    CatchFileSizeSignal();
    // stderr into a pipe whose reader went: a line there fails, the run goes on.
    CatchBrokenPipeSignal();
    SendQtMessagesToStderr();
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
    const std::string program = TesterProgramFile();
    services.programDir = FolderOf(program);
    services.iniPath = CounterIniPath(program);
    services.systemInfoProgram = FindSystemInfoProgram();
    if (!options.tracePath.empty()) {
        std::string error;
        if (trace.Open(options.tracePath, &error))
            services.trace = &trace;
        else
            StderrLine("Tandrel", "no trace: " + error);
    }

    TandrelWindows windows(services);
    // SIGTERM / SIGINT / SIGHUP: see TesterQuit. exit(), not quit(): it also
    // ends a box's loop before the main loop runs. Taken before the window is
    // on the bus, so a window others can see always closes so.
    TesterQuit quit(*windows.fmMain, [](int status) { QCoreApplication::exit(status); });
    QuitSignals quitSignals([&] { QTimer::singleShot(0, windows.fmMain.get(), [&] { quit.OnSignal(); }); });
    // The display gone: the counter as on a signal, then the process ends.
    DisplayGoneClose displayGone([&] { return quit.OnDisplayGone(); });
    const BusListenResult bus = windows.fmMain->StartListening();
    if (bus.status != BusListenStatus::kListening) {
        // It runs, but the analyzer's codes go elsewhere or nowhere; the
        // window's box says so too.
        StderrLine("Tandrel", "codes from the analyzer will not reach this window: " + bus.error);
    }

    windows.fmMain->show();
    if (options.whenShown) options.whenShown(windows);
    // A signal that came while a box was up (the error box of a bad layout)
    // has ended the run already; the loop would wait for nothing.
    if (quit.Quitting()) return quit.Status();
    return app.exec();
}

}  // namespace velmora
