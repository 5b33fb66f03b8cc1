#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process/stderr_lines.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;

// A program we start (the system-information program, the desktop's opener,
// both through QProcess::startDetached) writes its stderr as it expects,
// waiting for its reader: it gets the description we were given, not ours
// that does not wait.
TEST(StartedProgramStderr, IsTheOneItsParentWasGiven)
{
    ScratchFolder folder("velmora-started-stderr", 0700);
    const std::string fifo = folder.Path() + "/stderr";
    const std::string said = folder.Path() + "/said";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    struct stat given {};
    ASSERT_EQ(::fstat(writer, &given), 0);
    const pid_t pid = ForkChild([&] {
        if (::dup2(writer, STDERR_FILENO) < 0) return 1;
        KeepStderrFromWaiting();
        if ((::fcntl(STDERR_FILENO, F_GETFL) & O_NONBLOCK) == 0) return 2;  // nothing was done
        // The flags (octal) and the file of the program's fd 2.
        const QString script = QString::fromStdString("{ grep '^flags' /proc/self/fdinfo/2; stat -L -c '%i' "
                                                      "/proc/self/fd/2; } > " + said + ".part && mv " + said +
                                                      ".part " + said);
        return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}) ? 0 : 3;
    });
    ASSERT_GE(pid, 0);
    ASSERT_EQ(WaitChild(pid, std::chrono::seconds(30)), std::optional<int>(0))
        << "2: fd 2 was left waiting; 3: the program did not start";
    std::string text;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         text.empty() && std::chrono::steady_clock::now() < deadline;) {
        std::ifstream in(said);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
        if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(reader);
    ::close(writer);
    const size_t flagsAt = text.find_first_of("0123456789");
    ASSERT_NE(flagsAt, std::string::npos) << "the program said nothing";
    EXPECT_EQ(std::strtoul(text.c_str() + flagsAt, nullptr, 8) & O_NONBLOCK, 0u) << text;
    EXPECT_NE(text.find("\n" + std::to_string(given.st_ino) + "\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
