#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/process/write_signals.h"
#include "platform/tests/child_process.h"

namespace velmora {
namespace {

using namespace velmora::test;

struct WriteSignalCase {
    const char* name;
    int signal;
    void (*catchIt)();
    int (*failingWrite)();  // the errno of a write that would raise the signal
};

int WriteIntoAPipeWithoutReader()
{
    int fds[2];
    if (::pipe(fds) != 0) return 0;
    ::close(fds[0]);
    return ::write(fds[1], "x", 1) == -1 ? errno : 0;
}

int WritePastTheFileSizeLimit()
{
    char path[] = "/tmp/velmora-write-signal-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return 0;
    ::unlink(path);
    const rlimit limit{1, 1};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 0;
    return ::write(fd, "xy", 2) == 1 && ::write(fd, "y", 1) == -1 ? errno : 0;
}

// In a child, which starts with each signal at its default as a program
// does: the write fails with its errno and the process goes on, and a
// program it then starts still dies of the signal (a shell that sends itself
// one), as programs started from ours expect.
TEST(WriteSignals, AWriteFailsInsteadOfEndingTheProcessAndAStartedProgramKeepsTheDefault)
{
    const WriteSignalCase cases[] = {
        {"PIPE", SIGPIPE, CatchBrokenPipeSignal, WriteIntoAPipeWithoutReader},
        {"XFSZ", SIGXFSZ, CatchFileSizeSignal, WritePastTheFileSizeLimit},
    };
    for (const WriteSignalCase& c : cases) {
        const int expected = c.signal == SIGPIPE ? EPIPE : EFBIG;
        const pid_t pid = ForkChild([&] {
            ::signal(c.signal, SIG_DFL);
            c.catchIt();
            if (c.failingWrite() != expected) return 4;
            const pid_t shell = ::fork();
            if (shell == 0) {
                const std::string script = std::string("kill -") + c.name + " $$; exit 0";
                ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            if (shell < 0 || ::waitpid(shell, &status, 0) != shell) return 5;
            if (!WIFSIGNALED(status) || WTERMSIG(status) != c.signal) return 6;  // it inherited an ignore
            return 0;
        });
        ASSERT_GE(pid, 0) << c.name;
        const std::optional<int> code = WaitChild(pid, std::chrono::seconds(30));
        ASSERT_TRUE(code) << c.name << ": the child was ended by a signal, or did not end";
        EXPECT_EQ(*code, 0) << c.name << ": 4: the write did not fail with its errno, 5: no shell, "
                               "6: the started program did not die of the signal";
    }
}

}  // namespace
}  // namespace velmora
