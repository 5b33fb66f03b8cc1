/*
 * Installs a handler that does nothing for SIGPIPE and SIGXFSZ, so those writes fail with an error
 * instead of ending the process.
 */
#include "platform/process/write_signals.h"

#include <signal.h>

namespace velmora {

namespace {

extern "C" void OnWriteSignal(int) {}

void CatchWithoutAction(int signal)
{
    struct sigaction action {};
    action.sa_handler = OnWriteSignal;
    sigemptyset(&action.sa_mask);
    // Other calls interrupted by these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchBrokenPipeSignal() { CatchWithoutAction(SIGPIPE); }

void CatchFileSizeSignal() { CatchWithoutAction(SIGXFSZ); }

}  // namespace velmora
