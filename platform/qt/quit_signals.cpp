#include "platform/qt/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <iterator>

#include "platform/process/stderr_lines.h"

namespace velmora {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What each had before we took it, put back when we let it go.
struct sigaction gBefore[std::size(kQuitSignals)];

int gPipe[2] = {-1, -1};
// When the oldest request the loop has not taken yet came (CLOCK_MONOTONIC,
// ns); 0: none is waiting.
std::atomic<int64_t> gWaitingSince{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "read and written in a signal handler");

int64_t MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void OnQuitSignal(int sig)
{
    const int saved = errno;
    const int64_t now = MonotonicNs();
    int64_t since = 0;
    if (!gWaitingSince.compare_exchange_strong(since, now) && now - since >= kQuitSignalStuckNs) {
        // The loop has not come for the last request in seconds: the window
        // thread is stuck, and only the signal's own action can end us now.
        static const char kText[] = "quit signal not taken by the window thread; ending without saving\n";
        WriteToStderr({kText, sizeof kText - 1});
        ::signal(sig, SIG_DFL);
        ::raise(sig);  // delivered as the handler returns
    }
    const char byte = 1;
    // Non-blocking: with the pipe full a request is already pending.
    (void)!::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent) : QObject(parent), onQuit_(std::move(onQuit))
{
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kQuitSignals) sigaddset(&action.sa_mask, sig);  // one handler at a time
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
        const int sig = kQuitSignals[i];
        ::sigaction(sig, nullptr, &gBefore[i]);
        // nohup, or a shell starting a job in the background, had SIGHUP or
        // SIGINT ignored so that the terminal cannot end the program; it
        // stays so. SIGTERM always closes.
        if (sig != SIGTERM && gBefore[i].sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &action, nullptr);
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Drain);
}

QuitSignals::~QuitSignals()
{
    if (!notifier_) return;
    for (size_t i = 0; i < std::size(kQuitSignals); ++i) ::sigaction(kQuitSignals[i], &gBefore[i], nullptr);
    delete notifier_;
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gWaitingSince = 0;
}

void QuitSignals::Drain()
{
    char bytes[64];
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    // After the reads: a request that comes in between keeps its byte, so it
    // is still served, only without its time.
    gWaitingSince = 0;
    if (onQuit_) onQuit_();
}

}  // namespace velmora
