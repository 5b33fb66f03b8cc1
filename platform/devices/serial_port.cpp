#include "platform/devices/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora {

std::optional<std::string> SerialDevicePath(std::string_view comName, const EnvLookup& env)
{
    if (comName.size() != 4) return std::nullopt;
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (lower(comName[0]) != 'c' || lower(comName[1]) != 'o' || lower(comName[2]) != 'm') return std::nullopt;
    const char digit = comName[3];
    if (digit < '1' || digit > '8') return std::nullopt;
    const std::string var = std::string("VELMORA_COM") + digit;
    if (env) {
        const char* value = env(var.c_str());
        if (value && *value) return std::string(value);
    }
    return "/dev/ttyS" + std::to_string(digit - '1');
}

std::optional<std::string> SerialDevicePath(std::string_view comName)
{
    return SerialDevicePath(comName, [](const char* name) -> const char* { return std::getenv(name); });
}

// ---- termios ----

TermiosSerialPort::~TermiosSerialPort() { Close(); }

bool TermiosSerialPort::Open(const std::string& devicePath, std::string* error)
{
    if (fd_ >= 0) return true;
    auto fail = [&](const char* what, int err) {
        if (error) *error = devicePath + ": " + what + ": " + std::strerror(err);
        return false;
    };
    // No O_CREAT: only an existing device opens.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("open", errno);

    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("not a serial device", err);
    }
    // Raw binary bytes: no echo, no line editing, no character translation and
    // no XON/XOFF, which would swallow board bytes 0x11 and 0x13.
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("configure", err);
    }
    // Not shared; a device without exclusive mode still works.
    (void)::ioctl(fd, TIOCEXCL);
    // DTR and RTS off. A pseudo-terminal has no modem lines and answers
    // "Inappropriate ioctl for device", which is harmless.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIC, &lines);
    fd_ = fd;
    pending_.clear();
    return true;
}

std::optional<Bytes> TermiosSerialPort::ReadWaiting(size_t maxBytes)
{
    if (fd_ < 0) return std::nullopt;
    Flush();
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0) return errno == EINTR ? std::optional<Bytes>(Bytes{}) : std::nullopt;
    int waiting = 0;
    if (::ioctl(fd_, FIONREAD, &waiting) != 0) return std::nullopt;
    if (waiting <= 0) {
        // Nothing left to read and the line is gone: the other end closed.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return std::nullopt;
        return Bytes{};
    }
    Bytes out(std::min(static_cast<size_t>(waiting), maxBytes));
    if (out.empty()) return out;
    const ssize_t got = ::read(fd_, out.data(), out.size());
    if (got < 0) {
        if (errno == EAGAIN || errno == EINTR) return Bytes{};
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(got));
    return out;
}

void TermiosSerialPort::Write(std::span<const uint8_t> bytes)
{
    if (fd_ < 0) return;
    // The driver's output queue is small; what it cannot take now waits here
    // (bounded, like the Windows version's 1024-byte queue plus slack).
    constexpr size_t kPendingLimit = 64 * 1024;
    if (pending_.size() + bytes.size() <= kPendingLimit) pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    Flush();
}

void TermiosSerialPort::Flush()
{
    while (fd_ >= 0 && !pending_.empty()) {
        uint8_t chunk[512];
        const size_t n = std::min(pending_.size(), sizeof chunk);
        std::copy_n(pending_.begin(), n, chunk);
        const ssize_t put = ::write(fd_, chunk, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) pending_.clear();  // results of writes are not reported
            return;
        }
        pending_.erase(pending_.begin(), pending_.begin() + put);
    }
}

void TermiosSerialPort::Close()
{
    if (fd_ < 0) return;
    // Exclusive mode outlives our descriptor while another one is open (the
    // board emulator holds its side), and would refuse our own reopening.
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

}  // namespace velmora
