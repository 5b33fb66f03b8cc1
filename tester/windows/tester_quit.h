// What SIGTERM and SIGINT do to the tester, run from the event loop (the
// program binds it to QuitSignals). The main window closes as on the user's
// close: a changed layout is asked about, an unchanged one closes at once. A
// second signal while that question, or the save it leads to, is still open
// ends the program without the layout, saying so on stderr, so a signal never
// leaves a tester waiting for an answer no one gives. On the way out the
// counter is written once; a failure goes to stderr, never to a box, and makes
// the exit status 1.
#pragma once

#include <functional>

namespace velmora {

class TfmMain;

class TesterQuit {
public:
    // `exit` ends the event loops with a status (QCoreApplication::exit,
    // which also ends a box's loop).
    TesterQuit(TfmMain& main, std::function<void(int)> exit) : main_(main), exit_(std::move(exit)) {}

    void OnSignal();
    // True once the program is ending; Status() is then its exit status.
    bool Quitting() const { return quitting_; }
    int Status() const { return status_; }

private:
    void Quit();

    TfmMain& main_;
    std::function<void(int)> exit_;
    bool asking_ = false;
    bool quitting_ = false;
    int status_ = 0;
};

}  // namespace velmora
