/*
 * Opens the trace file once, then appends one formatted line per event through that descriptor;
 * the destructor closes it.
 */
#include "tester/windows/tester_trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace velmora {

TesterTraceFile::~TesterTraceFile()
{
    if (fd_ >= 0) ::close(fd_);
}

bool TesterTraceFile::Open(const std::string& path, std::string* error)
{
    // Mode 0600 keeps a newly created trace to its owner; O_CLOEXEC keeps programs this one starts
    // from inheriting it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    // The old descriptor is closed only once the new open succeeded; a failed Open keeps tracing
    // to the earlier file.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

void TesterTraceFile::KeyTurnedRed(int slot) { WriteLine("red", slot); }

void TesterTraceFile::Passed(int32_t count) { WriteLine("pass", count); }

void TesterTraceFile::WriteLine(const char* event, long long value)
{
    if (fd_ < 0) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 2 s and 5 ns become 2000000005.
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    char line[80];
    const int n = std::snprintf(line, sizeof line, "%s %lld %lld\n", event, value, ns);
    // A line that would not fit the 80 bytes is dropped whole rather than written cut off.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof line) return;
    // A trace that cannot be written must not disturb the test the user runs.
    (void)!::write(fd_, line, static_cast<size_t>(n));
}

}  // namespace velmora
