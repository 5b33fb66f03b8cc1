// SIGTERM, SIGINT and SIGHUP as a request to close, handled on the Qt event
// loop: the signal handler only writes a byte to a pipe, and a socket notifier
// calls `onQuit` from the loop, where closing a window is safe. A desktop
// session ending, the terminal the program was started from closing, or a
// test stopping the program so gets the same close as the user's. SIGQUIT
// keeps its default: it is the user's way to end at once, with a core.
// SIGHUP or SIGINT ignored when the program starts (nohup, a shell's job in
// the background) stays ignored.
// A window thread that never comes back to the loop cannot serve that: a
// signal that finds the previous request still untaken after
// kQuitSignalStuckNs ends the program at once by the signal's default action;
// the line saying so is dropped when stderr has no room for it.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class QSocketNotifier;

namespace velmora {

inline constexpr int64_t kQuitSignalStuckNs = 3'000'000'000;

// No signals or slots of its own, so no moc.
class QuitSignals : public QObject {
public:
    // One instance per process; a second one fails to install (IsInstalled false).
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;  // puts back the actions it found
    bool IsInstalled() const { return notifier_ != nullptr; }

private:
    void Drain();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velmora
