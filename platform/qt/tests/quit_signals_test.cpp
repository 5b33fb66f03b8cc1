#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/qt/quit_signals.h"

namespace velmora {
namespace {

// The handler only wakes the loop; the callback runs from the loop, once
// per burst of signals, and the default action is back when the object goes.
TEST(QuitSignals, SigtermAndSigintReachTheCallbackOnTheEventLoop)
{
    int calls = 0;
    {
        QuitSignals quit([&] { ++calls; });
        ASSERT_TRUE(quit.IsInstalled());
        QuitSignals second([] {});
        EXPECT_FALSE(second.IsInstalled());

        for (int sig : {SIGTERM, SIGINT}) {
            const int before = calls;
            ASSERT_EQ(::raise(sig), 0);
            EXPECT_EQ(calls, before) << "called inside the signal handler";
            QElapsedTimer timer;
            timer.start();
            while (calls == before && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(calls, before + 1) << sig;
        }
    }
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace velmora
