/*
 * Checks wave parsing of the bundled pass sound, and checks that the ALSA player starts only one
 * clip at a time. Playback is captured to a file through a temporary ALSA configuration.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/atomic_file.h"
#include "tester/core/clip_player.h"

namespace velmora {
namespace {

const std::string kPassWave = std::string(VELMORA_SOURCE_DIR) + "/resources/tester/pass.wav";

TEST(ParseWave, ReadsThePassSoundAndRefusesBrokenFiles)
{
    const auto bytes = ReadWholeFile(kPassWave);
    ASSERT_TRUE(bytes) << kPassWave;
    const auto clip = ParseWave(*bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1u);
    EXPECT_EQ(clip->rate, 10000u);
    EXPECT_EQ(clip->samples.size(), 5300u);  // 0.53 s

    // Every truncation tried here must be refused, including the empty input.
    for (size_t cut : {size_t{0}, size_t{11}, size_t{30}, size_t{50}}) {
        EXPECT_FALSE(ParseWave(std::span(*bytes).first(cut))) << cut;
    }
    Bytes wrong = *bytes;
    // Byte 34 is the bits-per-sample field of a canonical wave header.
    wrong[34] = 8;  // 8-bit samples
    EXPECT_FALSE(ParseWave(wrong));
}

// ALSA's "file" plugin records what is played; so the player is heard exactly once.
TEST(AlsaClipPlayer, PlaysOneClipAtATimeIntoAnAlsaFile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("alsa-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path config = dir / "asound.conf";
    const fs::path out = dir / "played.raw";
    // The default device becomes a file plugin that writes raw samples to played.raw with a null
    // sink behind it, so no sound card is needed.
    std::ofstream(config) << "pcm.sink { type null }\n"
                          << "pcm.!default { type file slave.pcm \"sink\" file \"" << out.string()
                          << "\" format \"raw\" }\n";
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    {
        AlsaClipPlayer player;
        const auto bytes = ReadWholeFile(kPassWave);
        ASSERT_TRUE(bytes);
        player.AddClip("S0", *bytes);
        // S1 was never added, so Play refuses it.
        EXPECT_FALSE(player.Play("S1"));
        EXPECT_TRUE(player.Play("S0"));
        EXPECT_FALSE(player.Play("S0"));  // still playing: not restarted, not queued
    }
    ::unsetenv("ALSA_CONFIG_PATH");
    ASSERT_TRUE(fs::exists(out));
    // 5300 samples at two bytes each shows the clip was written exactly once.
    EXPECT_EQ(fs::file_size(out), 5300u * 2);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
