// The tester's trace as a file (TANDREL_TRACE): one line per event,
// "red <slot> <ns>" and "pass <count> <ns>", <ns> on CLOCK_MONOTONIC. Each
// line is one write() on a file opened once for appending, so a reader never
// sees half a line and two writers never mix theirs.
#pragma once

#include <string>

#include "tester/windows/tester_services.h"

namespace velmora {

class TesterTraceFile : public TesterTrace {
public:
    TesterTraceFile() = default;
    ~TesterTraceFile() override;
    TesterTraceFile(const TesterTraceFile&) = delete;
    TesterTraceFile& operator=(const TesterTraceFile&) = delete;

    // Creates the file when missing; false with `error` set when it cannot be opened.
    bool Open(const std::string& path, std::string* error);

    void KeyTurnedRed(int slot) override;
    void Passed(int32_t count) override;

private:
    void WriteLine(const char* event, long long value);

    int fd_ = -1;
};

}  // namespace velmora
