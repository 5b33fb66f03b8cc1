// A glitch on the board's line just before the key presses: the analyzer, as
// the user runs it, records every press behind it.
#include <gtest/gtest.h>

#include <signal.h>

#include "e2e/program_rig.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = 20s;

TEST(LineGlitch, APlausibleFrameHeaderOnTheLineCostsNoKeyPress)
{
    const std::string missing = BuiltPrograms::Find().Missing();
    if (!missing.empty()) GTEST_SKIP() << "build the programs first; missing: " << missing;
    // Headers declaring the longest frame of 1024 levels; the six frames
    // (raw16, delta, nibble, twice) are shorter than either together.
    constexpr int kFrames = 6;
    for (const char* noise : {"AAAA0808", "AABB080C"}) {
        SCOPED_TRACE(noise);
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        const std::string pty = rig.StartEmulator(
            {"--noise", noise, "--interval", "50", "--count", std::to_string(kFrames), "--report"});
        ASSERT_FALSE(pty.empty()) << rig.Logs();
        ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
        const std::string last = "sent " + std::to_string(kFrames - 1) + " ";
        for (;;) {
            const std::optional<std::string> line = rig.emulator.ReadLine(kWait);
            ASSERT_TRUE(line) << rig.Logs();
            if (line->rfind(last, 0) == 0) break;
        }
        ASSERT_TRUE(rig.LetVelmoraPoll(2 * kFrames + 4)) << rig.Logs();

        ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
        ASSERT_TRUE(rig.velmora.Wait(kWait)) << "Velmora did not end on SIGTERM\n" << rig.Logs();
        EXPECT_EQ(rig.HistoryCount(), kFrames) << rig.Logs();
    }
}

}  // namespace
}  // namespace velmora
