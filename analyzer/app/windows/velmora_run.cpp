#include "analyzer/app/windows/velmora_run.h"

#include <QApplication>
#include <QTimer>
#include <exception>

#include "analyzer/app/windows/fm_about.h"
#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/hint_timing.h"
#include "analyzer/app/windows/window_services.h"
#include "platform/files/atomic_file.h"
#include "platform/process/stderr_lines.h"
#include "platform/process/write_signals.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/quit_signals.h"

namespace velmora {

int RunVelmora(int& argc, char** argv, const std::function<void(TfmMain&)>& whenShown)
{
    // A reader of stderr that stops reading holds up no line of ours or Qt's.
    KeepStderrFromWaiting();
    // Past a file-size limit a save fails and says so; the process stays.
    CatchFileSizeSignal();
    // stderr into a pipe whose reader went: a line there fails, the run goes on.
    CatchBrokenPipeSignal();
    SendQtMessagesToStderr();
    QApplication app(argc, argv);
    app.setApplicationName(ProductCaption());
    InstallHintTiming(app);
    // The desktop's boxes, sound device and serial ports, made before the
    // windows and kept until the last of them is gone.
    const auto services = MakeDesktopServices(QApplication::applicationName());
    try {
        TfmAbout about(*services);
        about.show();
        about.repaint();
        QApplication::processEvents();

        TfmMain main(*services, &about);
        main.FormCreate();
        // The rename dialog, hidden until asked for.
        TfmEdit fmEdit;
        main.fmEdit = &fmEdit;
        // SIGTERM / SIGINT / SIGHUP: every file is tried once, what failed
        // goes to stderr, and the program ends; no box is shown, since no one
        // may be there to close it. Exit status 1 when something was not
        // written. Taken before the window is on the bus, so a window others
        // can see always closes so.
        bool quitting = false;
        int quitStatus = 0;
        QuitSignals quitSignals([&] {
            QTimer::singleShot(0, &main, [&] {
                if (!quitting) {
                    quitting = true;
                    quitStatus = main.CloseOnSignal() ? 0 : 1;
                }
                // Every window goes, so no dialog or box is left holding a loop of its own.
                for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
                QCoreApplication::exit(quitStatus);
            });
        });
        // The display gone is the session's end too: the same files, once,
        // then the process ends, with no window left to hide.
        DisplayGoneClose displayGone([&] {
            if (!quitting) {
                quitting = true;
                quitStatus = main.CloseOnDisplayGone() ? 0 : 1;
            }
            return quitStatus;
        });
        // Captures other programs send; a window that cannot receive them says so.
        main.ListenForCaptures();
        main.show();
        if (whenShown) QTimer::singleShot(0, &main, [&main, &whenShown] { whenShown(main); });
        return app.exec();
    } catch (const std::exception& error) {
        services->ShowError(QString::fromLocal8Bit(error.what()));
        return 0;
    }
}

}  // namespace velmora
