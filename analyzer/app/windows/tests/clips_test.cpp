/*
 * Checks that ClipBytes returns non-empty bytes that ParseWave accepts for each listed clip name,
 * mixed-case spellings included, and returns nothing for a name it lacks.
 */
#include <gtest/gtest.h>

#include "analyzer/app/windows/clips.h"
#include "platform/devices/sound_player.h"

namespace velmora {
namespace {

TEST(Clips, EveryDigitAndTheFailureSoundAreBuiltIn)
{
    for (const char* name : {"S0", "S9", "SA", "SF", "SR", "sr", "Sa"}) {
        const auto bytes = ClipBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(ParseWave(bytes).has_value()) << name;
    }
    EXPECT_TRUE(ClipBytes("SG").empty());
}

}  // namespace
}  // namespace velmora
