/*
 * Tails a file another process appends to, keeping read bytes until a newline completes a line,
 * and parses such lines into a name, a value and nanoseconds.
 */
#include "e2e/trace_follower.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace velmora::test {

// The file is reopened on every call, so one that appears later is picked up; pread from offset_
// returns only bytes appended since the last read.
bool TraceFollower::ReadMore()
{
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool any = false;
    char chunk[4096];
    while (true) {
        const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(offset_));
        if (got <= 0) break;
        pending_.append(chunk, static_cast<size_t>(got));
        offset_ += static_cast<uint64_t>(got);
        any = true;
    }
    ::close(fd);
    return any;
}

std::optional<std::string> TraceFollower::Next(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        // New bytes may finish a line, so it looks again before the deadline check, and sleeps 1
        // ms only when nothing new came.
        if (ReadMore()) continue;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<TraceEvent> ParseTraceEvent(const std::string& line)
{
    char name[16] = {};
    TraceEvent event;
    int used = 0;
    if (std::sscanf(line.c_str(), "%15s %lld %lld%n", name, &event.value, &event.ns, &used) != 3) return std::nullopt;
    // %n gives the characters consumed, so any trailing text rejects the line: "red 3 12" consumes
    // 8 of its 8.
    if (static_cast<size_t>(used) != line.size()) return std::nullopt;
    event.name = name;
    return event;
}

}  // namespace velmora::test
