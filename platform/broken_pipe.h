// A write into a pipe or socket whose reader has gone (stderr piped into
// `head -1`, a log reader that exited) must fail, not end the program with
// its work unsaved.
#pragma once

namespace velmora {

// From now on such a write returns EPIPE instead of raising SIGPIPE. The
// signal is caught by a handler that does nothing rather than ignored: a
// program we start gets it back at its default, since an exec keeps an
// ignored signal ignored but resets a caught one.
void IgnoreBrokenPipeSignal();

}  // namespace velmora
