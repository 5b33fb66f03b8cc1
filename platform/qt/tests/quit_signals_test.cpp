#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/qt/quit_signals.h"

namespace velmora {
namespace {

// The handler only wakes the loop; the callback runs from the loop, once
// per burst of signals, and the default action is back when the object goes.
TEST(QuitSignals, SigtermSigintAndSighupReachTheCallbackOnTheEventLoop)
{
    int calls = 0;
    {
        QuitSignals quit([&] { ++calls; });
        ASSERT_TRUE(quit.IsInstalled());
        QuitSignals second([] {});
        EXPECT_FALSE(second.IsInstalled());

        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            const int before = calls;
            ASSERT_EQ(::raise(sig), 0);
            EXPECT_EQ(calls, before) << "called inside the signal handler";
            QElapsedTimer timer;
            timer.start();
            while (calls == before && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(calls, before + 1) << sig;
        }
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << sig;
    }
}

// nohup ignores SIGHUP so that the terminal's end leaves the program running;
// a shell ignores SIGINT for a job it starts in the background. SIGTERM is
// taken all the same, and what was there comes back when the object goes.
TEST(QuitSignals, AHangupOrInterruptIgnoredAtStartStaysIgnored)
{
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) ::signal(sig, SIG_IGN);
    {
        QuitSignals quit([] {});
        ASSERT_TRUE(quit.IsInstalled());
        for (int sig : {SIGHUP, SIGINT}) {
            struct sigaction now {};
            ::sigaction(sig, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_IGN) << sig;
        }
        struct sigaction term {};
        ::sigaction(SIGTERM, nullptr, &term);
        EXPECT_NE(term.sa_handler, SIG_IGN);
    }
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << sig;
        ::signal(sig, SIG_DFL);
    }
}

}  // namespace
}  // namespace velmora
