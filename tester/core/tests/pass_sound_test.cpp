#include <gtest/gtest.h>

#include "platform/devices/sound_player.h"
#include "platform/files/atomic_file.h"

namespace velmora {
namespace {

// The clip compiled into Tandrel as "S0" (made by scripts/make-tester-sound).
TEST(PassSound, IsHalfASecondOf16BitMonoAt10kHz)
{
    const FileContents file = ReadWholeFile(std::string(VELMORA_SOURCE_DIR) + "/resources/tester/pass.wav");
    ASSERT_TRUE(file.Read()) << file.reason;
    const auto clip = ParseWave(file.bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels, 1);
    EXPECT_EQ(clip->SampleRate, 10000u);
    EXPECT_EQ(clip->BitsPerSample, 16);
    EXPECT_EQ(clip->Samples.size(), 5300u * 2);  // 0.53 s
}

}  // namespace
}  // namespace velmora
