// What SIGTERM and SIGINT do to the tester, run from the event loop (the
// program binds it to QuitSignals). A session that ends sends SIGKILL a few
// seconds after SIGTERM, and a box then may never be seen, so a signal asks
// nothing: the pass counter is written at once, before anything that could
// wait, a changed layout is left unsaved and stderr says so, every window
// goes and the program ends, also from inside a box or dialog that is open.
// A counter that cannot be written is said on stderr, never in a box, and
// makes the exit status 1. The display gone ends the run the same way, with
// no window left to hide.
#pragma once

#include <functional>
#include <string_view>

namespace velmora {

class TfmMain;

class TesterQuit {
public:
    // `exit` ends the event loops with a status (QCoreApplication::exit,
    // which also ends a box's loop).
    TesterQuit(TfmMain& main, std::function<void(int)> exit) : main_(main), exit_(std::move(exit)) {}

    void OnSignal();
    // The counter and the line of OnSignal, once whatever came first; no
    // window is touched. The exit status.
    int OnDisplayGone();
    // True once the program is ending; Status() is then its exit status.
    bool Quitting() const { return quitting_; }
    int Status() const { return status_; }

private:
    // The part of an end that needs no display: the first call writes, any
    // later one returns its status.
    int Close(std::string_view endedBy);

    TfmMain& main_;
    std::function<void(int)> exit_;
    bool quitting_ = false;
    int status_ = 0;
};

}  // namespace velmora
