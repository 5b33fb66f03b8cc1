#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "analyzer/app/windows/serial_link.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

// The board emulator on a pseudo-terminal, read through the real port.
TEST(SerialLinkWithEmulator, CapturesOfAllThreeFrameTypesArriveThroughARealPort)
{
    const std::string emulator = VELMORA_BINARY_DIR "/tools/board_emulator/board_emulator";
    if (!std::filesystem::exists(emulator)) GTEST_SKIP() << "build the board_emulator target first";
    FILE* child = ::popen((emulator + " --interval 40 --count 3 2>/dev/null").c_str(), "r");
    ASSERT_NE(child, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, child), nullptr);
    std::string slave = line;
    while (!slave.empty() && (slave.back() == '\n' || slave.back() == '\r')) slave.pop_back();

    std::vector<std::vector<int32_t>> captures;
    std::vector<bool> states;
    SerialLinkHooks hooks;
    hooks.AddSamplerCapture = [&](std::span<const int32_t> d) { captures.emplace_back(d.begin(), d.end()); };
    hooks.PortStateChanged = [&](bool open) { states.push_back(open); };
    hooks.DevicePath = [&](const std::string& name) -> std::optional<std::string> {
        return name == "com3" ? std::optional(slave) : std::nullopt;
    };
    SerialLink link(std::make_unique<TermiosSerialPort>(), std::move(hooks));
    link.SetPortIndex(2);
    ASSERT_TRUE(link.ToolButton10Click(true)) << slave;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (link.IsOpen() && std::chrono::steady_clock::now() < until) {
        link.TmrRecTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(kRecTimerIntervalMs));
    }
    ::pclose(child);

    // The emulator's built-in first capture, once in each frame type.
    const std::vector<int32_t> nec = Upd6121Durations(0xFF00, 0x12);
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[0], EncodeRaw16Frame(nec, 0, 0, 0).Expected);
    EXPECT_EQ(captures[1], EncodeDeltaFrame(nec, 0, 0, 0).Expected);
    EXPECT_EQ(captures[2], EncodeNibbleFrame(nec, 0, 0).Expected);
    // The emulator went away: the link closed the port itself.
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace velmora
