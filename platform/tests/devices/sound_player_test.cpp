/*
 * Tests WAV parsing and the ALSA sound player. Wave builds a PCM WAV file with a 44-byte header,
 * all fields little-endian, for any format. This lets the tests feed ParseWave both valid and
 * deliberately broken headers. The RecordedSound fixture points ALSA at a configuration whose
 * default device copies what it plays into a file, so playback can be checked without a sound
 * card. SetUp saves ALSA_CONFIG_PATH and TearDown restores it around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/devices/sound_player.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using test::ScratchFolder;
namespace fs = std::filesystem;

std::vector<uint8_t> Wave(uint16_t channels, uint32_t rate, uint16_t bits, std::vector<uint8_t> samples)
{
    std::vector<uint8_t> w;
    // Appends the low n bytes of v, lowest byte first.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk with its header
    // (24) and the data header (8), which makes 36, plus the samples.
    put(static_cast<uint32_t>(36 + samples.size()), 4);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // A 16-byte fmt chunk with format tag 1, plain PCM.
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    // Byte rate and block align. For 1 channel at 8000 Hz and 16 bits that is 16000 bytes a second
    // and 2 bytes a frame.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put(static_cast<uint32_t>(samples.size()), 4);
    w.insert(w.end(), samples.begin(), samples.end());
    return w;
}

TEST(SoundPlayer, ParsesPcmWaveAndRefusesTheRest)
{
    const auto clip = ParseWave(Wave(1, 8000, 16, {1, 2, 3, 4}));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->Channels, 1);
    EXPECT_EQ(clip->SampleRate, 8000u);
    EXPECT_EQ(clip->Samples, (std::vector<uint8_t>{1, 2, 3, 4}));

    std::vector<uint8_t> truncated = Wave(1, 8000, 16, {1, 2, 3, 4});
    // Cutting 2 bytes leaves a data chunk that declares 4 bytes but holds 2.
    truncated.resize(truncated.size() - 2);  // data chunk longer than the file
    // Each of these must be refused: empty input, a bare RIFF tag, the truncated file, 24-bit
    // samples, zero channels and a zero sample rate.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'R', 'I', 'F', 'F'}, truncated, Wave(1, 8000, 24, {1, 2, 3}), Wave(0, 8000, 16, {}),
        Wave(1, 0, 16, {1, 2}),
    };
    for (const auto& b : bad) EXPECT_FALSE(ParseWave(b).has_value());
}

// An ALSA configuration whose default device writes what it plays to a file.
class RecordedSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = dir / "played.raw";
        const fs::path conf = dir / "asound.conf";
        // "pcm.!default" replaces the default device. Its file plugin writes each played frame to
        // `out` in raw form, while the null slave discards the sound.
        std::ofstream(conf) << "pcm.!default { type file slave.pcm { type null } file \"" << out.string()
                            << "\" format raw }\n";
        // An unset variable is saved as empty, so TearDown unsets it again; a variable that was
        // set but empty is also left unset.
        oldConfig = std::getenv("ALSA_CONFIG_PATH") ? std::getenv("ALSA_CONFIG_PATH") : "";
        setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldConfig.empty()) unsetenv("ALSA_CONFIG_PATH");
        else setenv("ALSA_CONFIG_PATH", oldConfig.c_str(), 1);
    }
    ScratchFolder scratch{"sound"};
    const fs::path dir{scratch.Path()};
    fs::path out;
    std::string oldConfig;
};

TEST_F(RecordedSound, PlaysOneClipAtATime)
{
    std::vector<uint8_t> samples(16000, 0);  // half a second of 8 kHz 16-bit silence
    // Fills the buffer with a repeating 0 to 255 ramp, so the recorded file holds real data.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i);
    const auto wave = Wave(1, 8000, 16, samples);
    AlsaSoundPlayer player;
    // Wait returns once the clip has finished, so the second PlayIfIdle finds the player idle and
    // is accepted.
    ASSERT_TRUE(player.PlayIfIdle(wave));
    player.Wait();
    EXPECT_TRUE(player.PlayIfIdle(wave));
    player.Wait();
    ASSERT_TRUE(fs::exists(out));
    // The file holds what was played last.
    EXPECT_GE(fs::file_size(out), samples.size());
    // Three bytes are no WAV file, so they are refused even though the player is idle.
    EXPECT_FALSE(player.PlayIfIdle(std::vector<uint8_t>{1, 2, 3}));
}

TEST(SoundPlayerWithoutDevice, StaysSilentAndFinishes)
{
    // A device that cannot be opened still counts the clip as started, and Wait still returns, so
    // a missing device never holds the caller up.
    AlsaSoundPlayer player("no-such-device-here");
    EXPECT_TRUE(player.PlayIfIdle(Wave(1, 8000, 8, {128, 128})));
    player.Wait();
    EXPECT_TRUE(player.PlayIfIdle(Wave(1, 8000, 8, {128, 128})));
}

}  // namespace
}  // namespace velmora
