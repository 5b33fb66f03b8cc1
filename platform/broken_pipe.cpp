/*
 * Installs a do-nothing SIGPIPE handler with SA_RESTART, so writes to a closed pipe fail with
 * EPIPE.
 */
#include "platform/broken_pipe.h"

#include <signal.h>

namespace velmora {

namespace {

extern "C" void OnBrokenPipe(int) {}

}  // namespace

void IgnoreBrokenPipeSignal()
{
    struct sigaction action {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace velmora
