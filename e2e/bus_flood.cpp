/*
 * Floods a Unix-socket bus name with held connections from forked children, and reads another
 * process's descriptor limit, open descriptors and CPU ticks through prlimit and /proc. Start
 * forks one child per process, each with a report pipe to the parent and a stop pipe from it. A
 * child connects up to its quota, writes the count as a decimal line, then blocks reading its stop
 * pipe. Done polls the report pipes and adds each count to connections_. Stop closes the parent's
 * pipe ends, which unblocks the children, then waits for them and clears the list, so a second
 * Stop, as from the destructor, does nothing.
 */
#include "e2e/bus_flood.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/tests/child_process.h"

namespace velmora::test {

namespace {

using Clock = std::chrono::steady_clock;

// The flooder's body, in the forked child: nothing but system calls.
int Flood(const sockaddr_un& addr, int perProcess, std::chrono::milliseconds spread,
          std::chrono::milliseconds limit, int report, int stop)
{
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // The child raises its own soft limit to the quota plus 64 spare, so 3000 connections ask for
    // 3064. If the raise does not take, socket fails early and a smaller count is reported.
    const rlim_t wanted = static_cast<rlim_t>(perProcess) + 64;
    if (files.rlim_cur < wanted) {
        files.rlim_cur = wanted;
        if (files.rlim_max < wanted) files.rlim_max = wanted;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    const auto start = Clock::now();
    const auto deadline = start + limit;
    int made = 0;
    while (made < perProcess && Clock::now() < deadline) {
        // Read the clock once: a due time that passes between two readings
        // would make a negative wait, an hour-long sleep as useconds_t.
        const auto early = std::chrono::duration_cast<std::chrono::microseconds>(
            start + spread * made / perProcess - Clock::now());
        // Connection `made` is due at spread × made / perProcess after the start. With a 5 s
        // spread and 3000 connections, connection 600 is due at 1 s; a zero spread never waits.
        if (early.count() > 0) ::usleep(static_cast<useconds_t>(early.count()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;  // out of descriptors: what we have is the flood
        // A blocking connect to a full backlog waits at most this 100 ms send timeout, then fails
        // with EAGAIN and is retried at once.
        timeval tv{0, 100000};  // a full backlog: try again
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            ++made;  // held, never written to, never closed until the end
            continue;
        }
        ::close(fd);
        // Other failures pause 1 ms so the loop does not spin, while EAGAIN and EINTR retry
        // straight away.
        if (errno != EAGAIN && errno != EINTR) ::usleep(1000);
    }
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%d\n", made);
    (void)!::write(report, line, static_cast<size_t>(n));
    char byte;
    // Blocks until the parent closes its write end (read returns 0) or the read fails; the held
    // sockets stay open until then.
    while (::read(stop, &byte, 1) > 0) {
    }
    return 0;
}

}  // namespace

BusFlood::~BusFlood()
{
    Stop();
}

bool BusFlood::Start(const std::string& path, int processes, int perProcess, std::chrono::milliseconds spread,
                     std::chrono::milliseconds limit, std::string* error)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path needs room for a terminating NUL, which addr{} has already zeroed, so the path must
    // be shorter than the field.
    if (path.size() >= sizeof addr.sun_path) {
        *error = "socket path too long: " + path;
        return false;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    for (int i = 0; i < processes; ++i) {
        int report[2];
        int stop[2];
        if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(stop, O_CLOEXEC) != 0) {
            *error = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        // The child closes the parent's ends of its own pipes and of every earlier flooder. Each
        // stop write end then stays only with the parent, so closing it in Stop reaches that one
        // child.
        const pid_t pid = ForkChild([&] {
            ::close(report[0]);
            ::close(stop[1]);
            for (const Flooder& f : flooders_) {
                ::close(f.report);
                ::close(f.stop);
            }
            return Flood(addr, perProcess, spread, limit, report[1], stop[0]);
        });
        // Children already started stay in flooders_, so Stop or the destructor still ends them.
        if (pid < 0) {
            *error = std::string("fork: ") + std::strerror(errno);
            return false;
        }
        ::close(report[1]);
        ::close(stop[0]);
        flooders_.push_back({pid, report[0], stop[1], false});
    }
    return true;
}

bool BusFlood::Done(std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;) {
        std::vector<pollfd> polls;
        for (const Flooder& f : flooders_)
            if (!f.done) polls.push_back({f.report, POLLIN, 0});
        if (polls.empty()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Returns false when nothing is ready by the deadline or poll fails; a 0 ms wait makes
        // this a single non-blocking check.
        if (::poll(polls.data(), polls.size(), left > 0 ? static_cast<int>(left) : 0) <= 0) return false;
        for (Flooder& f : flooders_) {
            if (f.done) continue;
            // Each flooder is polled again on its own, because the vector above holds only the
            // unfinished ones and its indexes do not match flooders_.
            pollfd p{f.report, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) continue;
            char line[32] = {};
            // A line "2987\n" adds 2987. A child that ended without writing reads 0 bytes and adds
            // nothing, but is still marked done.
            if (::read(f.report, line, sizeof line - 1) > 0) connections_ += std::strtol(line, nullptr, 10);
            f.done = true;
        }
    }
}

void BusFlood::Stop()
{
    for (Flooder& f : flooders_) {
        ::close(f.stop);
        ::close(f.report);
    }
    // The waits start only after every stop pipe is closed, so all children unblock together and
    // their waits overlap.
    for (const Flooder& f : flooders_) WaitChild(f.pid, std::chrono::seconds(5));
    flooders_.clear();
}

bool SetDescriptorLimit(pid_t pid, long limit, std::string* error)
{
    rlimit files{};
    if (::prlimit(pid, RLIMIT_NOFILE, nullptr, &files) != 0) {
        *error = std::string("prlimit: ") + std::strerror(errno);
        return false;
    }
    // Only the soft limit is set to `limit`; the hard limit is raised only when it would be below
    // it.
    files.rlim_cur = static_cast<rlim_t>(limit);
    if (files.rlim_max < files.rlim_cur) files.rlim_max = files.rlim_cur;
    if (::prlimit(pid, RLIMIT_NOFILE, &files, nullptr) != 0) {
        *error = std::string("prlimit: ") + std::strerror(errno);
        return false;
    }
    return true;
}

long OpenDescriptors(pid_t pid)
{
    std::error_code ec;
    long n = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    // Any error opening or stepping through /proc/<pid>/fd, as for a process that has ended, gives
    // -1.
    return ec ? -1 : n;
}

long long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind finds the last ')', so a name that itself holds ')' is skipped whole.
    const size_t close = stat.rfind(')');  // the name may hold blanks
    if (close == std::string::npos) return -1;
    // Skipping ") " leaves field 3 first, so counting up from 3 reaches utime at 14 and stime at
    // 15.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = -1;
    long long stime = -1;
    // Fields 3 onwards; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    // The sum is user plus system time in clock ticks; CpuPercent divides it by _SC_CLK_TCK.
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

}  // namespace velmora::test
