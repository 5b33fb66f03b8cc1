// The serial port service in place of CreateFile("comN") + SetCommState +
// overlapped ReadFile/WriteFile. The analyzer polls: a read takes only the
// bytes already waiting and never blocks; writes never block either (what the
// driver cannot take now is kept and pushed on later calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using Bytes = std::vector<uint8_t>;

inline constexpr int kSerialBaudRate = 19200;

// "com1".."com8" (any case) to a device path: $VELMORA_COMn when set and not
// empty, else /dev/ttyS{n-1}. nullopt for any other name. `env` looks up an
// environment variable and returns nullptr when it is unset.
using EnvLookup = std::function<const char*(const char*)>;
std::optional<std::string> SerialDevicePath(std::string_view comName, const EnvLookup& env);
std::optional<std::string> SerialDevicePath(std::string_view comName);  // the process environment

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens and configures the device at 19200 8N1, raw, no flow control,
    // DTR and RTS off. False with a reason when the device cannot be opened
    // or configured; a line-control request the device does not support
    // (a pseudo-terminal) does not count.
    virtual bool Open(const std::string& devicePath, std::string* error) = 0;
    virtual bool IsOpen() const = 0;
    // At most `maxBytes` of the bytes waiting now; empty when none. nullopt
    // when the port reports an error (the other end went away): the caller
    // closes the port.
    virtual std::optional<Bytes> ReadWaiting(size_t maxBytes) = 0;
    // Queues the bytes; the result is not reported, as with the board.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void Close() = 0;
};

// termios on a file descriptor opened non-blocking.
class TermiosSerialPort final : public SerialPort {
public:
    TermiosSerialPort() = default;
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool Open(const std::string& devicePath, std::string* error) override;
    bool IsOpen() const override { return fd_ >= 0; }
    std::optional<Bytes> ReadWaiting(size_t maxBytes) override;
    void Write(std::span<const uint8_t> bytes) override;
    void Close() override;

private:
    void Flush();

    int fd_ = -1;
    std::deque<uint8_t> pending_;
};

}  // namespace velmora
