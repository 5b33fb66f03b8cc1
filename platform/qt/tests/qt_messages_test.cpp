#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>
#include <optional>
#include <string>

#include "platform/process/stderr_lines.h"
#include "platform/qt/qt_messages.h"
#include "platform/tests/child_process.h"

namespace velmora {
namespace {

using namespace velmora::test;

constexpr int kCloseStatus = 7;
// What the child does once Qt's message returned, as Qt's exit(1) would.
constexpr int kReturned = 1;

struct MessageCase {
    const char* message;
    bool closeInForce;
    // kCloseStatus: the close ran once and ended the child; kReturned: the
    // message returned with no close run; 100 + n: it returned after n.
    int exitCode;
    const char* why;
};

// Qt's words when the display goes, and others. Each in a child: the close
// runs once, on the thread that warned, and the process ends with its status
// before Qt could exit(1); any other message returns.
TEST(QtMessages, TheDisplayGoneRunsTheCloseOnceAndEndsWithItsStatus)
{
    const MessageCase cases[] = {
        {"The X11 connection broke (error 1). Did the X11 server die?", true, kCloseStatus, "xcb's event loop"},
        {"The X11 connection broke: I/O error (code 1)", true, kCloseStatus, "Xlib's I/O error handler"},
        {"The Wayland connection broke. Did the Wayland compositor die?", true, kCloseStatus, "Wayland"},
        {"QWidget::setMinimumSize: (/QWidget) Negative sizes (-1,-1) are not possible", true, kReturned,
         "an ordinary warning"},
        {"The X11 connection broke (error 1). Did the X11 server die?", false, kReturned,
         "no close in force: Qt's own end"},
    };
    for (const MessageCase& c : cases) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ForkChild([&] {
            ::dup2(out[1], STDERR_FILENO);
            SendQtMessagesToStderr();
            int closes = 0;
            {
                std::optional<DisplayGoneClose> close;
                if (c.closeInForce)
                    close.emplace([&] {
                        ++closes;
                        return kCloseStatus;
                    });
                qWarning("%s", c.message);
            }
            return closes == 0 ? kReturned : 100 + closes;
        });
        ::close(out[1]);
        ASSERT_GE(pid, 0);
        const std::optional<int> code = WaitChild(pid, std::chrono::seconds(30));
        std::string said;
        char chunk[512];
        for (ssize_t n; (n = ::read(out[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<size_t>(n));
        ::close(out[0]);
        EXPECT_EQ(code, std::optional<int>(c.exitCode)) << c.why;
        EXPECT_EQ(said, std::string(c.message) + "\n") << c.why;
    }
}

// A Qt warning on the window thread with stderr full and never read: the
// line is dropped and the thread goes on. A socket, as journald's, which fd 2
// cannot be opened again for: Qt's own printing would wait there.
TEST(QtMessages, AWarningIntoAFullStderrDoesNotWait)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    static const std::string chunk(4096, 'x');
    while (::send(fds[1], chunk.data(), chunk.size(), MSG_DONTWAIT) > 0) {
    }
    while (::send(fds[1], "x", 1, MSG_DONTWAIT) == 1) {
    }
    const pid_t pid = ForkChild([&] {
        ::dup2(fds[1], STDERR_FILENO);
        KeepStderrFromWaiting();
        SendQtMessagesToStderr();
        qWarning("QWidget::setMinimumSize: (/QWidget) Negative sizes (-1,-1) are not possible");
        return 0;
    });
    ASSERT_GE(pid, 0);
    EXPECT_EQ(WaitChild(pid, std::chrono::seconds(30)), std::optional<int>(0)) << "the warning waited";
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace velmora
