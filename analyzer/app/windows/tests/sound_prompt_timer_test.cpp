/*
 * Checks that the prompt timer plays one clip per character, waits while the player refuses, skips
 * characters that have no clip and then stops itself. A fake player records each clip by name and
 * refuses while its busy count lasts. The first two tests call Timer1Timer by hand; the last lets
 * the Qt timer fire on its own.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "analyzer/app/windows/clips.h"
#include "analyzer/app/windows/sound_prompt_timer.h"

namespace velmora {
namespace {

// Names the clips it is offered; refuses while "busy" ticks remain.
struct FakePlayer : ISoundPlayer {
    bool PlayIfIdle(std::span<const uint8_t> wave) override
    {
        if (busy > 0) {
            --busy;
            return false;
        }
        // A clip is named only when its bytes are the very storage ClipBytes hands out, and the
        // call still reports success when no name matches.
        for (const char* name : {"S0", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "SA", "SB", "SC",
                                 "SD", "SE", "SF", "SR"})
            if (ClipBytes(name).data() == wave.data()) played.push_back(name);
        return true;
    }
    int busy = 0;
    std::vector<std::string> played;
};

TEST(SoundPromptTimer, PlaysEachCharacterThenSwitchesTheTimerOff)
{
    FakePlayer player;
    TSoundPromptTimer prompt(player);
    EXPECT_FALSE(prompt.Speaking());
    prompt.StartSoundPrompt("1A");
    EXPECT_TRUE(prompt.Speaking());
    EXPECT_EQ(prompt.Timer1.interval(), 100);

    prompt.Timer1Timer();
    // Two refused ticks follow, so SA plays only on the fourth tick; the fifth tick, with nothing
    // left, switches the timer off.
    player.busy = 2;  // S1 still playing: SA waits
    prompt.Timer1Timer();
    prompt.Timer1Timer();
    EXPECT_EQ(player.played, (std::vector<std::string>{"S1"}));
    prompt.Timer1Timer();
    EXPECT_EQ(player.played, (std::vector<std::string>{"S1", "SA"}));
    EXPECT_TRUE(prompt.Speaking());
    prompt.Timer1Timer();
    EXPECT_FALSE(prompt.Speaking());
}

TEST(SoundPromptTimer, NewPromptReplacesTheOldAndUnknownCharactersDoNotStallIt)
{
    FakePlayer player;
    TSoundPromptTimer prompt(player);
    prompt.StartSoundPrompt("12");
    prompt.Timer1Timer();
    // The new text drops the pending 2, and the lower-case r and f reach the clips SR and SF.
    prompt.StartSoundPrompt("r?f");  // "?" has no clip
    for (int i = 0; i < 4; ++i) prompt.Timer1Timer();
    EXPECT_EQ(player.played, (std::vector<std::string>{"S1", "SR", "SF"}));
    EXPECT_FALSE(prompt.Speaking());
}

TEST(SoundPromptTimer, RunsOnItsOwnTimer)
{
    FakePlayer player;
    TSoundPromptTimer prompt(player);
    prompt.StartSoundPrompt("1A");
    // Waits at most 2000 ms in 50 ms steps, so only the running timer can finish the prompt.
    for (int waited = 0; prompt.Speaking() && waited < 2000; waited += 50) QTest::qWait(50);
    EXPECT_FALSE(prompt.Speaking());
    EXPECT_EQ(player.played, (std::vector<std::string>{"S1", "SA"}));
}

}  // namespace
}  // namespace velmora
