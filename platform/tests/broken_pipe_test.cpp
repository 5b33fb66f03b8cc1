#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/broken_pipe.h"
#include "platform/tests/child_process.h"

namespace velmora {
namespace {

using namespace velmora::test;

// In a child, which starts with SIGPIPE at its default as a program does: a
// write into a pipe without a reader fails with EPIPE and the process goes
// on, and a program it then starts still dies of a SIGPIPE (a shell that
// sends itself one), as programs that stop at a closed pipe expect.
TEST(BrokenPipe, AWriteFailsInsteadOfEndingTheProcessAndAStartedProgramKeepsTheDefault)
{
    const pid_t pid = ForkChild([] {
        ::signal(SIGPIPE, SIG_DFL);
        IgnoreBrokenPipeSignal();
        int fds[2];
        if (::pipe(fds) != 0) return 3;
        ::close(fds[0]);
        if (::write(fds[1], "x", 1) != -1 || errno != EPIPE) return 4;
        const pid_t shell = ::fork();
        if (shell == 0) {
            ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        if (shell < 0 || ::waitpid(shell, &status, 0) != shell) return 5;
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGPIPE) return 6;  // it inherited the ignore
        return 0;
    });
    ASSERT_GE(pid, 0);
    const std::optional<int> code = WaitChild(pid, std::chrono::seconds(10));
    ASSERT_TRUE(code) << "the child was ended by a signal, or did not end";
    EXPECT_EQ(*code, 0) << "3: no pipe, 4: the write did not fail with EPIPE, 5: no shell, "
                           "6: the started program did not die of SIGPIPE";
}

}  // namespace
}  // namespace velmora
