// Plays the sampler board on a pseudo-terminal: prints the device path to
// point a COM port at (VELMORA_COM3=<path>), then sends captures as framed,
// scrambled board frames, one on each line typed on stdin or one every
// --interval milliseconds from the analyzer's first command. The board's echo follows the last CmdTimer16 the
// analyzer wrote; no command is answered.
//
// --noise HEX writes those bytes once, just before the first frame, as a
// line glitch would (for example AABBFFFF, a header of no real frame).
//
// --report prints on stdout, flushed, "sent <index> <ns>" right after the
// last byte of frame <index> (from 0) was written, and "timer <value>" on
// timing commands read (the analyzer opened its port), <ns> on
// CLOCK_MONOTONIC, so a test can measure the way from the wire onward.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "analyzer/app/core/board_commands.h"
#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/separation_time.h"
#include "platform/encoding/le_bytes.h"
#include "tools/board_frames/board_frames.h"

namespace {

using namespace velmora;

volatile sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Capture {
    std::string Name;
    std::vector<int32_t> Durations;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: board_emulator [--type raw16|delta|nibble|all] [--interval MS] [--count N] [--report]\n"
                 "                      [--noise HEX]\n"
                 "                      [file.wir...]\n"
                 "Sends each capture (built-in examples without files) as a board frame, on every line\n"
                 "typed on stdin, or every MS milliseconds with --interval, counted from the analyzer's\n"
                 "first command (it opened the port). --count stops after N frames.\n"
                 "--report prints \"sent <index> <ns>\" after each frame and \"timer <value>\" on each\n"
                 "timing command read (CLOCK_MONOTONIC nanoseconds).\n"
                 "--noise HEX writes those bytes once, before the first frame.\n");
}

bool ParseHex(const std::string& text, Bytes& out)
{
    if (text.empty() || text.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        char* end = nullptr;
        const unsigned long b = std::strtoul(pair.c_str(), &end, 16);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || *end) return false;
        out.push_back(static_cast<uint8_t>(b));
    }
    return true;
}

bool ParseInt(const char* text, long min, long max, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// Reads the analyzer's commands; a CmdTimer16 sets the echo. Bytes of a
// command split across reads are kept until the rest arrives.
class CommandWatcher {
public:
    explicit CommandWatcher(uint16_t echo) : Echo(echo) {}
    // Returns how many CmdTimer16 commands the bytes completed; Echo holds the last.
    int Feed(const uint8_t* p, size_t n)
    {
        Buf_.insert(Buf_.end(), p, p + n);
        size_t i = 0;
        int timers = 0;
        while (i + 5 <= Buf_.size()) {
            if (Buf_[i] == 0x55 && Buf_[i + 1] == 0x55 && Buf_[i + 2] == 0x0A) {
                Echo = GetLeUint16(&Buf_[i + 3]);
                ++timers;
                i += 5;
            } else {
                ++i;
            }
        }
        Buf_.erase(Buf_.begin(), Buf_.begin() + static_cast<std::ptrdiff_t>(i));
        return timers;
    }
    uint16_t Echo;

private:
    std::vector<uint8_t> Buf_;
};

bool WriteAll(int fd, const Bytes& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

long long MonotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<TSamplerFrameType> types = {frRaw16, frDelta, frNibble};
    long intervalMs = 0;
    long count = -1;
    bool report = false;
    Bytes noise;
    std::vector<Capture> captures;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--type" && i + 1 < argc) {
            const std::string t = argv[++i];
            if (t == "raw16") types = {frRaw16};
            else if (t == "delta") types = {frDelta};
            else if (t == "nibble") types = {frNibble};
            else if (t != "all") return Usage(), 2;
        } else if (arg == "--interval" && i + 1 < argc) {
            if (!ParseInt(argv[++i], 1, 3600000, intervalMs)) return Usage(), 2;
        } else if (arg == "--count" && i + 1 < argc) {
            if (!ParseInt(argv[++i], 0, 1000000000, count)) return Usage(), 2;
        } else if (arg == "--noise" && i + 1 < argc) {
            if (!ParseHex(argv[++i], noise)) return Usage(), 2;
        } else if (arg == "--report") {
            report = true;
        } else if (arg == "-h" || arg == "--help") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            Usage();
            return 2;
        } else {
            const CaptureFileResult file = ReadCaptureFile(arg);
            if (!file.Record) {
                std::fprintf(stderr, "%s: %s\n", arg.c_str(), CaptureFileErrorText(file.Error).c_str());
                return 1;
            }
            const int32_t n = ValidLevelCount(*file.Record);
            captures.push_back({arg, std::vector<int32_t>(file.Record->Durations.begin(),
                                                          file.Record->Durations.begin() + n)});
        }
    }
    if (captures.empty()) {
        captures.push_back({"uPD6121G custom 0x00FF key 0x12", Upd6121Durations(0xFF00, 0x12)});
        captures.push_back({"uPD6121G custom 0x10EF key 0x45", Upd6121Durations(0xEF10, 0x45)});
    }

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("posix_openpt");
        return 1;
    }
    const char* slaveName = ::ptsname(master);
    if (!slaveName) {
        std::perror("ptsname");
        return 1;
    }
    const std::string slavePath = slaveName;
    // Hold the slave open in raw mode: no echo of our frames back to us and
    // no line editing before the analyzer opens it, and the line stays up
    // while the analyzer closes and reopens the port.
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios tio{};
        if (::tcgetattr(slave, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(slave, TCSANOW, &tio);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    std::printf("%s\n", slavePath.c_str());
    std::fflush(stdout);
    ::signal(SIGINT, OnSignal);
    ::signal(SIGTERM, OnSignal);
    ::signal(SIGPIPE, SIG_IGN);

    CommandWatcher watcher(static_cast<uint16_t>(BoardTimingFromMs(kDefaultSepTimeMs).BoardTimer16));
    size_t next = 0;
    long sent = 0;
    uint8_t key = 0x5A;
    auto sendOne = [&]() {
        const Capture& c = captures[(next / types.size()) % captures.size()];
        const TSamplerFrameType type = types[next % types.size()];
        ++next;
        key = static_cast<uint8_t>(key * 37 + 11);
        const TBoardFrame frame = EncodeBoardFrame(type, c.Durations, watcher.Echo, key, static_cast<uint8_t>(key ^ 0xA5));
        const char* typeName = type == frRaw16 ? "raw16" : type == frDelta ? "delta" : "nibble";
        std::fprintf(stderr, "sent %s frame of %zu levels (%zu bytes): %s\n", typeName, frame.Expected.size(),
                     frame.Wire.size(), c.Name.c_str());
        const long index = sent++;
        if (index == 0 && !noise.empty() && !WriteAll(master, noise)) return false;
        if (!WriteAll(master, frame.Wire)) return false;
        if (report) {
            std::printf("sent %ld %lld\n", index, MonotonicNs());
            std::fflush(stdout);
        }
        return true;
    };

    using Clock = std::chrono::steady_clock;
    auto due = Clock::now();
    bool stdinOpen = intervalMs == 0;
    // The interval runs from the analyzer's first command, which it sends on
    // opening the port: frames sent before that would be thrown away by the
    // open, as a board's would.
    bool portOpened = false;
    while (!gStop && (count < 0 || sent < count)) {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        int timeout = -1;
        if (intervalMs > 0 && portOpened) {
            timeout = static_cast<int>(
                std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
        }
        const int ready = ::poll(fds, stdinOpen ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            uint8_t buf[256];
            const ssize_t got = ::read(master, buf, sizeof buf);
            if (got > 0 && !portOpened) {
                portOpened = true;
                due = Clock::now() + std::chrono::milliseconds(intervalMs);
            }
            if (got > 0 && watcher.Feed(buf, static_cast<size_t>(got)) > 0 && report) {
                std::printf("timer %u\n", static_cast<unsigned>(watcher.Echo));
                std::fflush(stdout);
            }
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            // Read the descriptor itself, not through stdio: lines that come
            // together would otherwise wait in stdio's buffer unseen by poll.
            char chunk[256];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // end of input ends the board
            bool ok = true;
            for (ssize_t c = 0; c < got && ok; ++c)
                if (chunk[c] == '\n' && (count < 0 || sent < count)) ok = sendOne();
            if (!ok) break;
        }
        if (intervalMs > 0 && portOpened && Clock::now() >= due) {
            if (!sendOne()) break;
            due += std::chrono::milliseconds(intervalMs);
        }
    }
    // Closing the master hangs the line up, which throws away what the
    // analyzer has not read yet: give it time to read the last frame.
    if (!gStop) ::usleep(500 * 1000);
    if (slave >= 0) ::close(slave);
    ::close(master);
    return 0;
}
