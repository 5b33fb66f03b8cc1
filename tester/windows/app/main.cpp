// Tandrel, the remote-control tester: creates its six windows, takes its
// name on the message bus and runs until the main window closes.
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "tester/core/pass_counter.h"
#include "tester/core/system_info_program.h"
#include "tester/windows/tandrel_windows.h"

int main(int argc, char** argv)
{
    using namespace velmora;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tandrel"));

    QtTesterPrompts prompts;
    QtDesktopOpener opener;
    SystemTickClock clock;
    AlsaSoundPlayer player;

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

    TandrelWindows windows(services);
    const BusListenResult bus = windows.fmMain->StartListening();
    if (bus.status != BusListenStatus::kListening) {
        // Like a second tester window on Windows: it runs, but the analyzer
        // talks to the first one.
        std::fprintf(stderr, "Tandrel: codes from the analyzer will not reach this window: %s\n",
                     bus.error.c_str());
    }
    windows.fmMain->show();
    return app.exec();
}
