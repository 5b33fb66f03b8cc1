#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/process/stderr_lines.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;

// Fills what `fd` writes into until a write would wait, through a
// description of its own where it can, so that `fd` itself keeps waiting.
bool Fill(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    static const std::string chunk(4096, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    const bool full = errno == EAGAIN;
    return ::fcntl(fd, F_SETFL, flags) == 0 && full;
}

// What a test puts on a child's fd 2: `writer` there, `reader` the other
// end, kept open and never read unless the case reads it.
struct Stderr {
    int writer = -1;
    int reader = -1;
    ~Stderr()
    {
        for (int fd : {writer, reader})
            if (fd >= 0) ::close(fd);
    }
};

// A FIFO of the child's account: it can open it again, not waiting.
bool OwnFifo(const std::string& folder, Stderr* out)
{
    const std::string path = folder + "/stderr";
    if (::mkfifo(path.c_str(), 0600) != 0) return false;
    if (CanActAsOtherUser() && ::chown(path.c_str(), kNobody, kNobody) != 0) return false;
    out->reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    out->writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return out->reader >= 0 && out->writer >= 0;
}

// A pipe made by us, root: the child, nobody, may not open it again.
bool OthersPipe(const std::string&, Stderr* out)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    out->reader = fds[0];
    out->writer = fds[1];
    return true;
}

// As journald's stream: a socket can never be opened again.
bool Socket(const std::string&, Stderr* out)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    out->reader = fds[0];
    out->writer = fds[1];
    return true;
}

struct StderrCase {
    const char* name;
    bool (*make)(const std::string& folder, Stderr* out);
    // Every writer of the process gets a write that does not wait, stdio too.
    bool stdioDoesNotWait;
};

const StderrCase kCases[] = {
    {"a FIFO of its own", OwnFifo, true},
    {"another account's pipe", OthersPipe, false},
    {"a socket", Socket, false},
};

// `body` in a child that runs as nobody with `err` on its fd 2; its exit
// code, nullopt when it hung (it is killed then).
std::optional<int> InChild(const Stderr& err, const std::function<int()>& body)
{
    const pid_t pid = ForkChild([&] {
        if (::dup2(err.writer, STDERR_FILENO) < 0) return 90;
        if (CanActAsOtherUser() && !BecomeOtherUser()) return 91;
        return body();
    });
    if (pid < 0) return std::nullopt;
    return WaitChild(pid, std::chrono::seconds(30));
}

// A reader that stops reading: every line is dropped at once, and the
// description we were given, which the shell shares, keeps its flags.
TEST(StderrLines, ALineIntoAFullStderrIsDroppedWithoutWaiting)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    for (const StderrCase& c : kCases) {
        ScratchFolder folder("velmora-stderr", 0755);
        Stderr err;
        ASSERT_TRUE(c.make(folder.Path(), &err)) << c.name << ": " << std::strerror(errno);
        ASSERT_TRUE(Fill(err.writer)) << c.name;
        const int flags = ::fcntl(err.writer, F_GETFL);
        const std::optional<int> code = InChild(err, [&] {
            KeepStderrFromWaiting();
            if (WriteToStderr("a line\n")) return 1;
            StderrLine("Velmora", "another");
            if (c.stdioDoesNotWait) std::fprintf(stderr, "and one through stdio\n");
            return 0;
        });
        EXPECT_EQ(code, std::optional<int>(0)) << c.name << ": nullopt: a write waited; 1: a line went in";
        EXPECT_EQ(::fcntl(err.writer, F_GETFL), flags) << c.name;
    }
}

// With room the line goes whole, in one piece, through every kind.
TEST(StderrLines, ALineWithRoomArrivesWhole)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    for (const StderrCase& c : kCases) {
        ScratchFolder folder("velmora-stderr", 0755);
        Stderr err;
        ASSERT_TRUE(c.make(folder.Path(), &err)) << c.name;
        const std::optional<int> code = InChild(err, [&] {
            KeepStderrFromWaiting();
            StderrLine("Tandrel", "the counter was written");
            return 0;
        });
        ASSERT_EQ(code, std::optional<int>(0)) << c.name;
        char got[128] = {};
        const ssize_t n = ::read(err.reader, got, sizeof got - 1);
        EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "Tandrel: the counter was written\n")
            << c.name;
    }
}

// Started with stderr closed (`2>&-`, stdout too): the next file opened must
// not take fd 2, where every line for stderr would go into it.
TEST(StderrLines, AClosedStderrIsNotTakenByTheNextFile)
{
    ScratchFolder folder("velmora-stderr", 0700);
    const std::string file = folder.Path() + "/store";
    const pid_t pid = ForkChild([&] {
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        KeepStderrFromWaiting();
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd <= STDERR_FILENO) return 1;
        StderrLine("Velmora", "a line for stderr");
        return 0;
    });
    ASSERT_GE(pid, 0);
    EXPECT_EQ(WaitChild(pid, std::chrono::seconds(30)), std::optional<int>(0)) << "1: the file took a standard number";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0) << "the line went into the file";
}

}  // namespace
}  // namespace velmora
