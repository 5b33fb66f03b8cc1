// Child processes for the tests of every module, header-only: a piece of a
// test run in a forked child as another account (the tests run as root, so a
// child can drop to nobody and meet the permissions an ordinary user meets),
// and a program started with its own arguments, environment and pipes, killed
// when its object goes so that a failed test leaves nothing running.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::test {

// The account a test drops to: nobody.
inline constexpr uid_t kNobody = 65534;
inline constexpr const char* kNeedRoot = "needs root to act as a second user (nobody, uid 65534)";

// Only root can become another account.
inline bool CanActAsOtherUser()
{
    return ::geteuid() == 0;
}

// In a child: becomes `user` for good (its own group of the same number, no
// other groups).
inline bool BecomeUser(int user)
{
    const auto id = static_cast<uid_t>(user);
    return ::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0;
}
inline bool BecomeOtherUser()
{
    return BecomeUser(kNobody);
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

// What `body` returned, run in a forked child that became `user` (in place
// when `user` is -1); nullopt when the child could not become it.
inline std::optional<std::string> RunAs(int user, const std::function<std::string()>& body)
{
    if (user < 0) return body();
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
        if (!BecomeUser(user)) ::_exit(2);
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

// `body` as an account without root's powers: as root, in a child that
// became nobody; as anyone else, in place. What it returned (empty: all went
// well); nullopt when no such account could be had (the caller skips).
inline std::optional<std::string> RunAsNobody(const std::function<std::string()>& body)
{
    return RunAs(CanActAsOtherUser() ? static_cast<int>(kNobody) : -1, body);
}

// A program started as a child process: its own argument list, environment
// and working folder, its stdin and stdout on pipes, its stderr in a file.
struct SpawnOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::vector<std::string> env;   // "NAME=value", the whole environment
    std::string workDir;            // empty: ours
    std::string stderrPath;         // empty: /dev/null
    // When 0 or more, the child's stderr is this descriptor instead (a pipe
    // whose reader has gone, say); stderrPath is then not used.
    int stderrFd = -1;
    // The account the child runs as (user and group, no other groups); only
    // root can ask for one. -1: ours.
    int user = -1;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const SpawnOptions& options, std::string* error);
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Writes `line` and a newline to the child's stdin.
    bool WriteLine(std::string_view line);
    void CloseStdin();
    // The next line of the child's stdout, without its newline; nullopt when
    // none came within `timeout` or the child closed its stdout.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);

    bool Signal(int signal) const;
    // The exit code, or 128 + the signal that ended it; nullopt when it still
    // runs after `timeout` (it is then left running).
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // SIGKILL and reap, when still running.
    void Kill();

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    std::string pending_;  // stdout read past the last line handed out
};

// The current environment with `overrides` ("NAME=value") replacing or adding
// variables and every variable named in `removed` left out.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides,
                                                const std::vector<std::string>& removed = {});

namespace child_process_detail {

using Clock = std::chrono::steady_clock;

inline std::string NameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

inline int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// posix_spawn cannot change the account: fork, and in the child only calls
// that are safe after a fork, each step as posix_spawn would take it; the
// account goes last, once the files are open.
inline int SpawnAs(const SpawnOptions& options, int in, int out, const std::string& errPath, char* const* argv,
            char* const* envp, pid_t* pid)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return err;
    }
    if (child == 0) {
        const auto fail = [&] {
            const int err = errno;
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        };
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
        if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) fail();
        const int err = options.stderrFd >= 0 ? options.stderrFd
                                              : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) fail();
        if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) fail();
        if (options.user >= 0 && !BecomeUser(options.user)) fail();
        ::execve(argv[0], argv, envp);
        fail();
    }
    ::close(report[1]);
    int err = 0;
    ssize_t got;
    while ((got = ::read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof err)) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return err ? err : ECHILD;
    }
    *pid = child;
    return 0;
}

}  // namespace child_process_detail

inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides,
                                                const std::vector<std::string>& removed)
{
    std::vector<std::string> names;
    for (const std::string& o : overrides) names.push_back(child_process_detail::NameOf(o));
    names.insert(names.end(), removed.begin(), removed.end());
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& n : names) replaced = replaced || child_process_detail::NameOf(entry) == n;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

inline ChildProcess::~ChildProcess()
{
    Kill();
}

inline bool ChildProcess::Start(const SpawnOptions& options, std::string* error)
{
    auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + std::strerror(err);
        return false;
    };
    if (pid_ > 0) return fail("already started", EBUSY);
    // A child that died must show as a failed write, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    if (options.argv.empty()) return fail("no program", EINVAL);
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return fail("pipe", errno);
    if (::pipe2(out, O_CLOEXEC) != 0) {
        const int err = errno;
        ::close(in[0]);
        ::close(in[1]);
        return fail("pipe", err);
    }
    const std::string errPath = options.stderrPath.empty() ? "/dev/null" : options.stderrPath;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (options.stderrFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.stderrFd, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
    if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
    // Signals we ignore or block must not reach the child that way.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : options.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = -1;
    int rc = 0;
    if (options.user < 0) {
        rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    } else {
        rc = child_process_detail::SpawnAs(options, in[0], out[1], errPath, argv.data(), envp.data(), &pid);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        return fail("cannot start " + options.argv[0], rc);
    }
    pid_ = pid;
    stdin_ = in[1];
    stdout_ = out[0];
    pending_.clear();
    return true;
}

inline bool ChildProcess::WriteLine(std::string_view line)
{
    if (stdin_ < 0) return false;
    std::string bytes(line);
    bytes += '\n';
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(stdin_, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

inline void ChildProcess::CloseStdin()
{
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
}

inline std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = child_process_detail::Clock::now() + timeout;
    while (true) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (stdout_ < 0) return std::nullopt;
        pollfd p{stdout_, POLLIN, 0};
        const int ready = ::poll(&p, 1, child_process_detail::Remaining(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t got = ::read(stdout_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(stdout_);
            stdout_ = -1;
            continue;
        }
        pending_.append(chunk, static_cast<size_t>(got));
    }
}

inline bool ChildProcess::Signal(int signal) const
{
    return pid_ > 0 && ::kill(pid_, signal) == 0;
}

inline std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = child_process_detail::Clock::now() + timeout;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            CloseStdin();
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return std::nullopt;
        }
        if (child_process_detail::Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void ChildProcess::Kill()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    CloseStdin();
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
}

}  // namespace velmora::test
