// Starts the board emulator for a test and reads the pseudo-terminal it
// prints; the process is killed when the object goes, whether or not it has
// sent all it was asked to.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/tests/child_process.h"

namespace velmora::test {

class TBoardEmulatorProcess {
public:
    static std::string Program() { return VELMORA_BINARY_DIR "/tools/board_emulator/board_emulator"; }
    static bool Built() { return std::filesystem::exists(Program()); }

    // Sends `count` captures, one every `intervalMs`.
    TBoardEmulatorProcess(int intervalMs, int count)
    {
        SpawnOptions options;
        options.argv = {Program(), "--interval", std::to_string(intervalMs), "--count", std::to_string(count)};
        options.env = EnvironmentWith({});
        if (child_.Start(options, nullptr)) slave_ = child_.ReadLine(std::chrono::seconds(20)).value_or("");
    }
    TBoardEmulatorProcess(const TBoardEmulatorProcess&) = delete;
    TBoardEmulatorProcess& operator=(const TBoardEmulatorProcess&) = delete;

    // The device to open, empty when the emulator did not start.
    const std::string& Slave() const { return slave_; }

private:
    ChildProcess child_;
    std::string slave_;
};

}  // namespace velmora::test
