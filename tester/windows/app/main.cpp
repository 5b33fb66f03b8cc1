// Tandrel, the remote-control tester: creates its six windows, takes its
// name on the message bus and runs until the main window closes.
//
//   Tandrel [layout.cod]   opens the layout at start, as "open" would.
// TANDREL_TRACE=<file> appends "red <slot> <ns>" and "pass <count> <ns>"
// lines for tests and benchmarks.
#include <cstdlib>

#include "tester/windows/tandrel_run.h"
#include "tester/windows/tandrel_windows.h"

int main(int argc, char** argv)
{
    velmora::TandrelRunOptions options;
    if (const char* tracePath = std::getenv("TANDREL_TRACE")) options.tracePath = tracePath;
    // Codes are served by the event loop, so none arrives before the layout
    // is in. The layout's name is taken as the bytes it was given in: Qt's
    // decoded arguments lose a name that is not UTF-8.
    options.whenShown = [&argc, argv](velmora::TandrelWindows& windows) {
        if (argc > 1) windows.fmMain->OpenLayout(argv[1]);
    };
    return velmora::RunTandrel(argc, argv, options);
}
