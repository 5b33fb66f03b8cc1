// An X server of a test's own (Xvfb on a free display), for what only a real
// display shows: the window manager's frame, the user's clicks (xdotool), and
// a display server that hangs.
// The X tools are Debian packages of scripts/packages.sh; a test that finds
// one missing skips, saying which.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/tests/child_process.h"

namespace velmora::test {

// The first of `names` that is not on PATH; empty when all are there.
std::string MissingProgram(const std::vector<std::string>& names);

class XDisplay {
public:
    // Starts Xvfb with one screen of that size; with `windowManager`, openbox
    // on it as well, returning once it manages the screen. Empty Name() and
    // Error() set when that fails.
    XDisplay(int width, int height, bool windowManager);
    // Ends the server so that it removes its lock file and socket: one killed
    // outright leaves them behind, and two servers starting at once can then
    // both take that display's stale lock for theirs.
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& Name() const { return name_; }  // ":N"
    const std::string& Error() const { return error_; }

    // A program run on this display to its end; its stdout, nullopt when it
    // failed to start, ended with a status other than 0 or took longer than
    // `timeout`.
    std::optional<std::string> Run(const std::vector<std::string>& argv,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // The server stops (SIGSTOP) as a hung display server does, for the rest
    // of its life: a client that waits for a reply, or whose requests fill
    // the socket, then waits in its X call.
    bool Stop() const;
    // The server ends (SIGTERM) as at a logout that ends it before its
    // clients, or as one that dies: every client's connection breaks. True
    // once it has ended.
    bool End();

private:
    ChildProcess server_;
    ChildProcess windowManager_;
    std::string name_;
    std::string error_;
};

// A top-level window as the X server has it: the inside, and the frame the
// window manager says it drew around it (_NET_FRAME_EXTENTS; all zero while
// it has said nothing).
struct XWindowPlace {
    std::string id;  // as xdotool takes it
    int x = 0, y = 0, width = 0, height = 0;
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    bool framed = false;
    std::string Text() const;
    bool operator==(const XWindowPlace&) const = default;
};
// The first visible window named exactly `title`; nullopt while there is none.
std::optional<XWindowPlace> FindXWindow(const XDisplay& display, const std::string& title);

}  // namespace velmora::test
