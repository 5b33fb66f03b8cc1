// A serial port that records what is written and serves what the test feeds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/devices/serial_port.h"

namespace velmora::test {

class FakeSerialPort final : public SerialPort {
public:
    bool Open(const std::string& devicePath, std::string* error) override
    {
        if (open_) return true;
        if (std::find(failingPaths.begin(), failingPaths.end(), devicePath) != failingPaths.end()) {
            if (error) *error = devicePath + ": cannot open";
            return false;
        }
        open_ = true;
        openedPaths.push_back(devicePath);
        return true;
    }
    bool IsOpen() const override { return open_; }
    std::optional<Bytes> ReadWaiting(size_t maxBytes) override
    {
        lastReadRequest = maxBytes;
        if (!open_ || lineGone) return std::nullopt;
        if (failNextRead) {
            failNextRead = false;
            return std::nullopt;
        }
        const auto n = static_cast<std::ptrdiff_t>(std::min(maxBytes, incoming_.size()));
        Bytes out(incoming_.begin(), incoming_.begin() + n);
        incoming_.erase(incoming_.begin(), incoming_.begin() + n);
        return out;
    }
    void Write(std::span<const uint8_t> bytes) override
    {
        if (!open_) return;
        written.insert(written.end(), bytes.begin(), bytes.end());
        writes.emplace_back(bytes.begin(), bytes.end());
    }
    void Close() override { open_ = false; }

    // Device paths that fail to open; everything else opens.
    std::vector<std::string> failingPaths;
    std::vector<std::string> openedPaths;  // every successful Open
    Bytes written;                         // all bytes written, in order
    std::vector<Bytes> writes;             // each Write call
    bool failNextRead = false;             // the next read reports an error
    bool lineGone = false;                 // every read reports an error, as a hung-up line does
    size_t lastReadRequest = 0;

    void Feed(std::span<const uint8_t> bytes) { incoming_.insert(incoming_.end(), bytes.begin(), bytes.end()); }

private:
    bool open_ = false;
    Bytes incoming_;
};

}  // namespace velmora::test
