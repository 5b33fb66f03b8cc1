/*
 * Runs the board emulator on a pseudo-terminal and reads it through SerialLink with a real
 * TermiosSerialPort. The test drives the receive timer by hand until the link closes itself. It
 * then checks one capture per frame type and the open-then-closed port states.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "analyzer/app/windows/serial_link.h"
#include "tools/board_frames/board_frames.h"

#include "board_emulator_process.h"

namespace velmora {
namespace {

using test::TBoardEmulatorProcess;

// The board emulator on a pseudo-terminal, read through the real port.
TEST(SerialLinkWithEmulator, CapturesOfAllThreeFrameTypesArriveThroughARealPort)
{
    // Skips rather than fails when the emulator binary has not been built.
    if (!TBoardEmulatorProcess::Built()) GTEST_SKIP() << "build the board_emulator target first";
    TBoardEmulatorProcess emulator(40, 3);
    const std::string slave = emulator.Slave();
    ASSERT_FALSE(slave.empty());

    std::vector<std::vector<int32_t>> captures;
    std::vector<bool> states;
    SerialLinkHooks hooks;
    hooks.AddSamplerCapture = [&](std::span<const int32_t> d) { captures.emplace_back(d.begin(), d.end()); };
    hooks.PortStateChanged = [&](bool open) { states.push_back(open); };
    // Only "com3" resolves to the pseudo-terminal, so port index 2 must select com3 for the open
    // to succeed.
    hooks.DevicePath = [&](const std::string& name) -> std::optional<std::string> {
        return name == "com3" ? std::optional(slave) : std::nullopt;
    };
    SerialLink link(std::make_unique<TermiosSerialPort>(), std::move(hooks));
    link.SetPortIndex(2);
    ASSERT_TRUE(link.ToolButton10Click(true)) << slave;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ticks by hand at the timer's interval. The loop ends when the link closes the port after the
    // emulator exits, or after ten seconds.
    while (link.IsOpen() && std::chrono::steady_clock::now() < until) {
        link.TmrRecTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(kRecTimerIntervalMs));
    }

    // The emulator's built-in first capture, once in each frame type.
    const std::vector<int32_t> nec = Upd6121Durations(0xFF00, 0x12);
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[0], EncodeRaw16Frame(nec, 0, 0, 0).Expected);
    EXPECT_EQ(captures[1], EncodeDeltaFrame(nec, 0, 0, 0).Expected);
    EXPECT_EQ(captures[2], EncodeNibbleFrame(nec, 0, 0).Expected);
    // The emulator went away: the link closed the port itself.
    EXPECT_FALSE(link.IsOpen());
    // Exactly one open and one close, with no reopen.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace velmora
