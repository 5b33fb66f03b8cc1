// A second local user for the bus tests: the tests run as root, so a forked
// child can become nobody and act as that user would. Tests that need it skip
// when we are not root.
#pragma once

#include <grp.h>
#include <signal.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>

namespace velmora {

constexpr uid_t kOtherUid = 65534;  // nobody
constexpr gid_t kOtherGid = 65534;
inline constexpr const char* kNeedRoot = "needs root to act as a second user (nobody, uid 65534)";

inline bool CanActAsOtherUser()
{
    return ::geteuid() == 0;
}

// In a child: becomes nobody for good.
inline bool BecomeOtherUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherGid) == 0 && ::setuid(kOtherUid) == 0;
}

// Runs `body` in a forked child, which exits with its result (0 to 255).
inline pid_t ForkChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

// The child's exit code; nullopt when it did not end normally within `timeout`
// (it is killed then).
inline std::optional<int> WaitChild(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        ::usleep(2000);
    }
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

// The child's exit code once it has ended normally; nullopt while it runs.
inline std::optional<int> ChildEnded(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

// Waits for one byte (or the end) on a pipe; true when a byte came in time.
inline bool WaitForByte(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &byte, 1) == 1;
}

}  // namespace velmora
