// Follows a file that another process appends lines to (the tester's trace)
// and hands out each complete line once, waiting for the next up to a timeout.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora::test {

class TraceFollower {
public:
    explicit TraceFollower(std::string path) : path_(std::move(path)) {}

    // The next complete line (without its newline); nullopt when none was
    // complete within `timeout`. A missing file counts as an empty one.
    std::optional<std::string> Next(std::chrono::milliseconds timeout);

private:
    bool ReadMore();  // true when new bytes came

    std::string path_;
    uint64_t offset_ = 0;
    std::string pending_;
};

// "red 3 123456789" -> {"red", 3, 123456789}; nullopt for anything else.
struct TraceEvent {
    std::string name;
    long long value = 0;
    long long ns = 0;
};
std::optional<TraceEvent> ParseTraceEvent(const std::string& line);

}  // namespace velmora::test
