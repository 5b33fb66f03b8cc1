// Tandrel as scripts/take-screenshots pictures it: the program's own start-up,
// then one of its windows shown beside the main one.
//
//   tandrel_screenshot main|about|pass|key|head|auto
//
// The "Pass!" window hides itself by its own timer soon after it shows; the
// tool stops that timer once it is shown, so the window stays for the picture.
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "tester/windows/tandrel_run.h"
#include "tester/windows/tandrel_windows.h"

namespace {

constexpr const char* kNames[] = {"main", "about", "pass", "key", "head", "auto"};

QWidget* Window(velmora::TandrelWindows& windows, const char* name)
{
    if (std::strcmp(name, "about") == 0) return windows.fmAbout.get();
    if (std::strcmp(name, "pass") == 0) return windows.fmPass.get();
    if (std::strcmp(name, "key") == 0) return windows.fmIrInfo.get();
    if (std::strcmp(name, "head") == 0) return windows.fmHeadEdit.get();
    if (std::strcmp(name, "auto") == 0) return windows.fmAutoCreate.get();
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* name = argc == 2 ? argv[1] : "";
    bool known = false;
    for (const char* each : kNames) known = known || std::strcmp(name, each) == 0;
    if (!known) {
        std::fprintf(stderr, "usage: tandrel_screenshot main|about|pass|key|head|auto\n");
        return 2;
    }
    velmora::TandrelRunOptions options;
    options.whenShown = [name](velmora::TandrelWindows& windows) {
        QWidget* window = Window(windows, name);
        if (!window) return;
        window->show();
        if (window == windows.fmPass.get()) windows.fmPass->Timer1->stop();
    };
    // Only the program's name goes on to Qt; the choice is made here.
    int qtArgc = 1;
    return velmora::RunTandrel(qtArgc, argv, options);
}
