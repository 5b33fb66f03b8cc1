// How Tandrel starts and runs: its services and six windows, its name on the
// message bus, SIGTERM / SIGINT, then the event loop until the main window
// closes. The program and the screenshot tool both start here, so a picture
// shows the windows the user gets.
#pragma once

#include <functional>
#include <string>

namespace velmora {

struct TandrelWindows;

struct TandrelRunOptions {
    // "red" and "pass" lines are appended here; empty: no trace.
    std::string tracePath;
    // Runs once the main window is shown, before the event loop; a box it
    // shows may take a quit signal, which then ends the run.
    std::function<void(TandrelWindows&)> whenShown;
};

// The pass sound is the executable's resource ":/sounds/S0" (app/tandrel.qrc):
// whatever runs this compiles that file in. Returns the exit status.
int RunTandrel(int& argc, char** argv, const TandrelRunOptions& options);

}  // namespace velmora
