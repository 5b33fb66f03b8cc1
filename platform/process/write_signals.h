// Writes that fail must fail, not end the program with its work unsaved: one
// into a pipe or socket whose reader has gone (stderr piped into `head -1`, a
// log reader that exited) raises SIGPIPE, one past the file-size limit
// (ulimit -f) SIGXFSZ. Both are caught by a handler that does nothing, so the
// write returns EPIPE or EFBIG and the caller reports it like any failure.
// Caught rather than ignored: an exec keeps an ignored signal ignored but
// resets a caught one, so a program we start gets both back at their default.
#pragma once

namespace velmora {

// SIGPIPE caught by a handler that does nothing: from now on a write into a
// pipe without a reader returns EPIPE.
void CatchBrokenPipeSignal();

// SIGXFSZ caught so: from now on a write past the file-size limit returns
// EFBIG. Every program that writes files calls it once at start.
void CatchFileSizeSignal();

}  // namespace velmora
