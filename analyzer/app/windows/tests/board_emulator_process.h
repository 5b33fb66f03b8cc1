// Starts the board emulator for a test and reads the pseudo-terminal it
// prints; the process ends with the object.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace velmora {

class TBoardEmulatorProcess {
public:
    static std::string Program() { return VELMORA_BINARY_DIR "/tools/board_emulator/board_emulator"; }
    static bool Built() { return std::filesystem::exists(Program()); }

    // Sends `count` captures, one every `intervalMs`.
    TBoardEmulatorProcess(int intervalMs, int count)
    {
        const std::string command = Program() + " --interval " + std::to_string(intervalMs) + " --count " +
                                    std::to_string(count) + " 2>/dev/null";
        child_ = ::popen(command.c_str(), "r");
        char line[256] = {};
        if (child_ && std::fgets(line, sizeof line, child_)) {
            slave_ = line;
            while (!slave_.empty() && (slave_.back() == '\n' || slave_.back() == '\r')) slave_.pop_back();
        }
    }
    ~TBoardEmulatorProcess()
    {
        if (child_) ::pclose(child_);
    }
    TBoardEmulatorProcess(const TBoardEmulatorProcess&) = delete;
    TBoardEmulatorProcess& operator=(const TBoardEmulatorProcess&) = delete;

    // The device to open, empty when the emulator did not start.
    const std::string& Slave() const { return slave_; }

private:
    FILE* child_ = nullptr;
    std::string slave_;
};

}  // namespace velmora
