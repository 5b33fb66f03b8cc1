// A program started as a child process for the end-to-end tests: its own
// argument list, environment and working folder, its stdin and stdout on
// pipes, its stderr in a file. The child is killed when the object goes, so a
// failed test leaves nothing running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct SpawnOptions {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::vector<std::string> env;   // "NAME=value", the whole environment
    std::string workDir;            // empty: ours
    std::string stderrPath;         // empty: /dev/null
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
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& removed = {});

}  // namespace velmora
