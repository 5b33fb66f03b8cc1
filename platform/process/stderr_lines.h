// Standard error never holds the program up. A reader that stops reading (a
// log pipe nobody drains, a terminal stopped with Ctrl+S) fills the pipe, and
// a write that waits for room there stops whatever wrote it: the window
// thread in a Qt warning, a close on a signal with files still to write. So
// nothing here waits: a line that finds no room is dropped.
//
// A pipe, FIFO or terminal on fd 2 is opened again through /proc/self/fd/2
// with O_NONBLOCK and put on fd 2, so every writer in the process (stdio, Qt,
// libraries) gets a write that does not wait, while the description the
// shell and the other programs on that pipe share keeps its flags. What
// cannot be opened so (a socket, as journald's; a pipe another account
// made; a FIFO whose reader has gone) stays on fd 2, and WriteToStderr asks
// it for room first instead; writers that go around it may still wait there.
// A program we start through fork() (QProcess::startDetached, as both
// programs start theirs) gets back the description we were given on fd 2,
// which waits, as it expects.
#pragma once

#include <string_view>

namespace velmora {

// Once, at start, before any thread is started. Also gives a standard
// descriptor the program was started without /dev/null, so no file it opens
// takes that number.
void KeepStderrFromWaiting();

// Writes `text` to fd 2 without waiting: whole, or not at all when there is
// no room now (a text longer than the pipe's atomic size may be cut). True
// when it was written. Safe in a signal handler; errno is kept.
bool WriteToStderr(std::string_view text);

// "<program>: <line>\n" in one write, so lines of two threads never mix.
void StderrLine(std::string_view program, std::string_view line);

// For the last moments of a process: where fd 2 could not be made not to
// wait, it goes to /dev/null, and only WriteToStderr still reaches what fd 2
// was. A writer that goes around it (a message Qt prints while its handler
// runs) then cannot hold the end up.
void KeepStderrForOurLinesOnly();

}  // namespace velmora
