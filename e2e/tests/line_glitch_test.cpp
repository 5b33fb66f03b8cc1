// A glitch on the board's line just before the key presses: the analyzer, as
// the user runs it, records every press behind it.
#include <gtest/gtest.h>

#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/record_store.h"
#include "analyzer/app/core/sampler_frame.h"
#include "analyzer/app/core/wave_record.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/encoding/le_bytes.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;

class LineGlitch : public ProgramsTest {};

// Sends `noise`, then `frames` frames of the emulator's (with `options`), to a
// Velmora, and ends it on SIGTERM once it has taken all it was sent.
void SendBehindNoise(ProgramRig& rig, const std::string& noise, int frames, std::vector<std::string> options,
                     int polls)
{
    options.insert(options.end(), {"--noise", noise, "--interval", "50", "--count", std::to_string(frames), "--report"});
    const std::string pty = rig.StartEmulator(options);
    ASSERT_FALSE(pty.empty()) << rig.Logs();
    ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
    const std::string last = "sent " + std::to_string(frames - 1) + " ";
    for (;;) {
        const std::optional<std::string> line = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(line) << rig.Logs();
        if (line->rfind(last, 0) == 0) break;
    }
    ASSERT_TRUE(rig.LetVelmoraPoll(polls)) << rig.Logs();
    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    ASSERT_TRUE(rig.velmora.Wait(kWait)) << "Velmora did not end on SIGTERM\n" << rig.Logs();
}

TEST_F(LineGlitch, APlausibleFrameHeaderOnTheLineCostsNoKeyPress)
{
    // Headers declaring the longest frame of 1024 levels; the six frames
    // (raw16, delta, nibble, twice) are shorter than either together.
    constexpr int kFrames = 6;
    for (const char* noise : {"AAAA0808", "AABB080C"}) {
        SCOPED_TRACE(noise);
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        ASSERT_NO_FATAL_FAILURE(SendBehindNoise(rig, noise, kFrames, {}, 2 * kFrames + 4));
        EXPECT_EQ(rig.HistoryCount(), kFrames) << rig.Logs();
    }
}

// A board frame of 1100 levels, longer than a capture holds: the capture is
// kept with its first 1024 levels, and the frames after it come in as ever.
TEST_F(LineGlitch, AFrameOfMoreThan1024LevelsIsKeptCutTo1024)
{
    Bytes data;
    for (int level = 0; level < 1100; ++level) {
        AppendLeUint16(data, static_cast<uint16_t>(level % 2 ? 700 : 300));
    }
    std::string hex;
    for (const uint8_t b : BuildSamplerFrame(frRaw16, CountedBody(0, data), 0x21, 0x43)) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    constexpr int kFrames = 2;
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    // The long frame goes out just before the emulator's own frames.
    ASSERT_NO_FATAL_FAILURE(SendBehindNoise(rig, hex, kFrames, {"--type", "raw16"}, 2 * kFrames + 6));

    THistoryStore history;
    history.Assign(ReadStoreFile(rig.VelmoraDir() + "/" + kHistoryFileName).Data);
    ASSERT_EQ(history.Count(), kFrames + 1) << rig.Logs();
    const TWaveRecord first = history.Record(0).value();
    EXPECT_EQ(first.LevelCount, kMaxLevels);
    EXPECT_EQ(first.Durations[0], Raw16CountToUs(300));
    EXPECT_EQ(first.Durations[kMaxLevels - 1], Raw16CountToUs(700));
    for (int i = 1; i <= kFrames; ++i) {
        EXPECT_LT(history.Record(i).value().LevelCount, 100) << i;
    }
}

}  // namespace
}  // namespace velmora
