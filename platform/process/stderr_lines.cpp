#include "platform/process/stderr_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace velmora {

namespace {

enum class Stderr {
    kDoesNotWait,  // made so, or a kind that never waits (a file, /dev/null)
    kSocket,       // each send is told not to wait
    kAskFirst,     // a pipe or terminal we could not open again: poll, then write
};

std::atomic<Stderr> gStderr{Stderr::kDoesNotWait};
static_assert(std::atomic<Stderr>::is_always_lock_free, "read in a signal handler");

// Where WriteToStderr writes: fd 2, or what it was once
// KeepStderrForOurLinesOnly has put /dev/null there.
std::atomic<int> gOut{STDERR_FILENO};

// The description we were given on fd 2, for the programs we start; -1 while
// fd 2 is still it.
int gGiven = -1;

extern "C" void GiveTheChildWhatWeWereGiven()
{
    if (gGiven >= 0) ::dup2(gGiven, STDERR_FILENO);
}

bool CanWait(const struct stat& st)
{
    return S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && ::isatty(STDERR_FILENO));
}

}  // namespace

void KeepStderrFromWaiting()
{
    if (gGiven >= 0) return;
    // Started with 0, 1 or 2 closed (`2>&-`): the next file opened would
    // take the number, and every line for stderr would go into it.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    struct stat given {};
    if (::fstat(STDERR_FILENO, &given) != 0) return;
    if (S_ISSOCK(given.st_mode)) {
        gStderr = Stderr::kSocket;
        return;
    }
    if (!CanWait(given)) return;
    // O_NOCTTY: a terminal opened again must not become ours to control.
    const int own = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (own < 0 || ::fstat(own, &opened) != 0 || opened.st_dev != given.st_dev || opened.st_ino != given.st_ino) {
        if (own >= 0) ::close(own);
        gStderr = Stderr::kAskFirst;
        return;
    }
    const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (kept < 0 || ::dup2(own, STDERR_FILENO) < 0) {
        if (kept >= 0) ::close(kept);
        ::close(own);
        gStderr = Stderr::kAskFirst;
        return;
    }
    ::close(own);
    gGiven = kept;
    ::pthread_atfork(nullptr, nullptr, GiveTheChildWhatWeWereGiven);
}

bool WriteToStderr(std::string_view text)
{
    const int saved = errno;
    const int fd = gOut.load(std::memory_order_relaxed);
    ssize_t put = -1;
    switch (gStderr.load(std::memory_order_relaxed)) {
    case Stderr::kSocket:
        put = ::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        break;
    case Stderr::kAskFirst: {
        // Room for PIPE_BUF bytes once a pipe says POLLOUT, and a write up to
        // that size is whole or waits: ours are lines, far below it.
        pollfd out{fd, POLLOUT, 0};
        if (::poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) && !(out.revents & (POLLERR | POLLHUP)))
            put = ::write(fd, text.data(), text.size());
        break;
    }
    case Stderr::kDoesNotWait:
        put = ::write(fd, text.data(), text.size());
        break;
    }
    errno = saved;
    return put == static_cast<ssize_t>(text.size());
}

void KeepStderrForOurLinesOnly()
{
    if (gStderr == Stderr::kDoesNotWait || gOut != STDERR_FILENO) return;
    const int ours = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (ours >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0) {
        gOut = ours;
    } else if (ours >= 0) {
        ::close(ours);
    }
    if (null >= 0) ::close(null);
}

void StderrLine(std::string_view program, std::string_view line)
{
    std::string text;
    text.reserve(program.size() + line.size() + 3);
    text.append(program).append(": ").append(line).append("\n");
    WriteToStderr(text);
}

}  // namespace velmora
