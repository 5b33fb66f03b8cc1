// How Velmora starts and runs: the splash stands while the main window is
// built, the about box serves on demand afterwards; captures from the bus and
// SIGTERM / SIGINT are taken. The program and the screenshot tool both start
// here, so a picture shows the windows the user gets.
#pragma once

#include <functional>

namespace velmora {

class TfmMain;

// Runs until the main window closes and returns the exit status. `whenShown`,
// when given, runs from the event loop once the main window is shown.
int RunVelmora(int& argc, char** argv, const std::function<void(TfmMain&)>& whenShown);

}  // namespace velmora
