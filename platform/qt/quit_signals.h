// SIGTERM and SIGINT as a request to close, handled on the Qt event loop: the
// signal handler only writes a byte to a pipe, and a socket notifier calls
// `onQuit` from the loop, where closing a window is safe. A desktop session
// ending or a test stopping the program so gets the same close as the user's.
// A window thread that never comes back to the loop cannot serve that: a
// signal that finds the previous request still untaken after
// kQuitSignalStuckNs ends the program at once by the signal's default action.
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
    ~QuitSignals() override;  // restores the default actions
    bool IsInstalled() const { return notifier_ != nullptr; }

private:
    void Drain();

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velmora
