/*
 * Runs Xvfb on a display it picks itself, optionally with openbox on it, and runs X command-line
 * tools against that display. The constructor starts the server, reads the display number it
 * prints, and sets Name() only once the window manager, when asked for, has taken the screen. Run
 * executes a tool with DISPLAY pointing there, and FindXWindow uses it with xdotool, xwininfo and
 * xprop to read a window's place and frame. Stop, End and the destructor signal the server.
 */
#include "e2e/x_display.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/program_wait.h"

namespace velmora::test {

using namespace std::chrono_literals;

namespace {

// Returns the first executable dir/name along PATH; an empty entry means the working folder, an
// unset PATH falls back to /usr/bin:/bin, and an empty string means not found.
std::string OnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string file = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(file.c_str(), X_OK) == 0) return file;
    }
    return {};
}

// The number after `label` on the line that holds it, as xwininfo prints them.
std::optional<int> NumberAfter(const std::string& text, const std::string& label)
{
    // atoi reads the digits right after the first occurrence of the label, skipping leading
    // spaces, and gives 0 when none follow.
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(text.c_str() + at + label.size());
}

}  // namespace

std::string MissingProgram(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (OnPath(name).empty()) return name;
    return {};
}

XDisplay::XDisplay(int width, int height, bool windowManager)
{
    SpawnOptions options;
    // -displayfd: the server picks a free display and prints its number once it takes clients.
    options.argv = {OnPath("Xvfb"), "-displayfd", "1", "-screen", "0",
                    std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"};
    options.env = EnvironmentWith({}, {"DISPLAY"});
    if (options.argv[0].empty() || !server_.Start(options, &error_)) {
        if (error_.empty()) error_ = "no Xvfb";
        return;
    }
    // With -displayfd 1 the server writes the number to our stdout pipe; no line, or an empty one,
    // within kProgramWait means it never got ready.
    const std::optional<std::string> number = server_.ReadLine(kProgramWait);
    if (!number || number->empty()) {
        error_ = "Xvfb printed no display";
        return;
    }
    const std::string name = ":" + *number;
    if (windowManager) {
        options.argv = {OnPath("openbox")};
        options.env = EnvironmentWith({"DISPLAY=" + name});
        if (options.argv[0].empty()) {
            error_ = "no openbox";
            return;
        }
        // What openbox says, for the message when it never takes the screen.
        char log[] = "/tmp/velmora-openbox-XXXXXX";
        // Only the unique path is needed: the descriptor is closed at once, openbox's stderr goes
        // to that path, said() reads it back, and each way out of this block unlinks it.
        const int logFd = ::mkstemp(log);
        if (logFd >= 0) {
            ::close(logFd);
            options.stderrPath = log;
        }
        const auto said = [&] {
            std::ifstream in(log);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        // A window manager says it runs by a property on the root window. One
        // that ends before it does is started again, a few times.
        name_ = name;
        const auto deadline = std::chrono::steady_clock::now() + kProgramWait;
        int starts = 0;
        std::optional<int> ended;
        for (;;) {
            if (!windowManager_.Running()) {
                // The first pass makes starts 1 and the check fails the fourth time a start is
                // needed, so openbox is launched at most three times; ended carries the last
                // Wait's status into the message.
                if (starts++ == 3 || !windowManager_.Start(options, &error_)) {
                    name_.clear();
                    error_ = "openbox ended before it took the screen (" +
                             (ended ? "status " + std::to_string(*ended) : error_) + "): " + said();
                    if (logFd >= 0) ::unlink(log);
                    return;
                }
            }
            const auto root = Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
            if (root && root->find("window id") != std::string::npos) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                name_.clear();
                error_ = "openbox did not take the screen: " + said();
                if (logFd >= 0) ::unlink(log);
                return;
            }
            // The Wait is also the 50 ms pause between xprop polls, and records openbox's status
            // if it ended meanwhile.
            ended = windowManager_.Wait(50ms);
        }
        if (logFd >= 0) ::unlink(log);
    }
    name_ = name;
}

std::optional<std::string> XDisplay::Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) const
{
    if (argv.empty()) return std::nullopt;
    SpawnOptions options;
    options.argv = argv;
    options.argv[0] = OnPath(argv[0]);
    if (options.argv[0].empty()) return std::nullopt;
    options.env = EnvironmentWith({"DISPLAY=" + name_});
    ChildProcess tool;
    std::string error;
    if (!tool.Start(options, &error)) return std::nullopt;
    // A tool that reads stdin sees its end instead of waiting for input.
    tool.CloseStdin();
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (const std::optional<std::string> line =
               tool.ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())))
        out += *line + "\n";
    // Output is kept only when the tool has exited with status 0 within a further 100 ms.
    const std::optional<int> code = tool.Wait(std::chrono::milliseconds(100));
    if (code != std::optional<int>(0)) return std::nullopt;  // a tool still running is killed with its object
    return out;
}

XDisplay::~XDisplay()
{
    // The window manager goes first; the server is signalled only if it still runs, and killed
    // outright only when it has not ended within kProgramWait.
    windowManager_.Kill();
    if (!server_.Running()) return;
    // SIGCONT for a server a test stopped: only a running one takes SIGTERM.
    server_.Signal(SIGTERM);
    server_.Signal(SIGCONT);
    if (!server_.Wait(kProgramWait)) server_.Kill();
}

bool XDisplay::Stop() const
{
    // Fails when the display never came up, since name_ is empty then.
    return !name_.empty() && server_.Signal(SIGSTOP);
}

bool XDisplay::End()
{
    windowManager_.Kill();
    if (name_.empty() || !server_.Signal(SIGTERM)) return false;
    server_.Signal(SIGCONT);
    return server_.Wait(kProgramWait).has_value();
}

std::string XWindowPlace::Text() const
{
    std::ostringstream text;
    text << width << " x " << height << " at " << x << ", " << y << ", frame left " << frameLeft << " right "
         << frameRight << " top " << frameTop << " bottom " << frameBottom << (framed ? "" : " (not framed yet)");
    return text.str();
}

std::optional<XWindowPlace> FindXWindow(const XDisplay& display, const std::string& title)
{
    // The title is anchored with ^ and $ so only an exact name matches; of several windows, the id
    // on the first line is used.
    const std::optional<std::string> ids = display.Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
    if (!ids || ids->empty()) return std::nullopt;
    const std::string id = ids->substr(0, ids->find('\n'));
    const std::optional<std::string> info = display.Run({"xwininfo", "-id", id});
    if (!info) return std::nullopt;
    XWindowPlace place;
    place.id = id;
    const auto x = NumberAfter(*info, "Absolute upper-left X:");
    const auto y = NumberAfter(*info, "Absolute upper-left Y:");
    const auto width = NumberAfter(*info, "Width:");
    const auto height = NumberAfter(*info, "Height:");
    // A missing number means the output was not understood, so no place is returned.
    if (!x || !y || !width || !height) return std::nullopt;
    place.x = *x;
    place.y = *y;
    place.width = *width;
    place.height = *height;
    // "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5": left, right, top, bottom.
    const std::optional<std::string> extents = display.Run({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
    if (extents) {
        const size_t at = extents->find(" = ");
        if (at != std::string::npos) {
            std::istringstream numbers(extents->substr(at + 3));
            // comma swallows each separator; framed is true only when all four numbers were read,
            // and stays false when xprop failed or printed no " = ".
            char comma = 0;
            place.framed = static_cast<bool>(numbers >> place.frameLeft >> comma >> place.frameRight >> comma >>
                                             place.frameTop >> comma >> place.frameBottom);
        }
    }
    return place;
}

}  // namespace velmora::test
