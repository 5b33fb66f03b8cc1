// Tandrel, the remote-control tester: creates its six windows, takes its
// name on the message bus and runs until the main window closes.
//
//   Tandrel [layout.cod]   opens the layout at start, as "open" would.
// TANDREL_TRACE=<file> appends "red <slot> <ns>" and "pass <count> <ns>"
// lines for tests and benchmarks.
#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>

#include "tester/windows/tandrel_run.h"
#include "tester/windows/tandrel_windows.h"

int main(int argc, char** argv)
{
    velmora::TandrelRunOptions options;
    if (const char* tracePath = std::getenv("TANDREL_TRACE")) options.tracePath = tracePath;
    // Codes are served by the event loop, so none arrives before the layout is in.
    options.whenShown = [](velmora::TandrelWindows& windows) {
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1) windows.fmMain->OpenLayout(arguments.at(1));
    };
    return velmora::RunTandrel(argc, argv, options);
}
