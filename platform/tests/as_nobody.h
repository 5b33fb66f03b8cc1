// Runs a piece of a test as an account without root's powers, where file
// permissions must hold: as root, in a forked child that drops to nobody
// (uid and gid 65534); as anyone else, in place. Header-only, for the tests
// of every module.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace velmora {

inline constexpr uid_t kNobody = 65534;

// What `body` returned (empty: all went well); nullopt when no unprivileged
// account could be had (the caller skips, saying so).
inline std::optional<std::string> RunAsNobody(const std::function<std::string()>& body)
{
    if (::geteuid() != 0) return body();
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        const std::string result = body();
        const char* p = result.data();
        size_t left = result.size();
        while (left > 0) {
            const ssize_t n = ::write(pipe[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) result.append(chunk, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) == 2) return std::nullopt;
    return result;
}

}  // namespace velmora
