/*
 * Checks TSoundPrompt, which turns a text into clips played one per timer tick through a play
 * function supplied by the caller. Each character maps to "S" followed by the character in upper
 * case, so 'r' gives "SR". A false return from play means the clip is tried again on the next
 * tick. The timer turns off at the end of the text. A new prompt restarts the index, and texts are
 * cut to kPromptTextMax.
 */
#include <gtest/gtest.h>

#include "analyzer/app/core/sound_prompt.h"

namespace velmora {
namespace {

TEST(SoundPrompt, PlaysEachClipOnceThenStops)
{
    TSoundPrompt prompt;
    std::vector<std::string> played;
    const auto play = [&](const std::string& clip) { played.push_back(clip); return true; };
    prompt.StartSoundPrompt("1A");
    EXPECT_TRUE(prompt.TimerEnabled());
    prompt.Timer1Timer(play);
    prompt.Timer1Timer(play);
    EXPECT_TRUE(prompt.TimerEnabled());
    prompt.Timer1Timer(play);  // the NUL: timer off
    EXPECT_FALSE(prompt.TimerEnabled());
    EXPECT_EQ(played, (std::vector<std::string>{"S1", "SA"}));
}

TEST(SoundPrompt, RetriesWhileTheClipBeforeStillPlays)
{
    TSoundPrompt prompt;
    int busyTicks = 2;
    std::vector<std::string> tried;
    const auto play = [&](const std::string& clip) {
        tried.push_back(clip);
        // Returns false on the first two calls and true on the third, so the index moves only
        // after the third tick.
        return busyTicks-- <= 0;
    };
    prompt.StartSoundPrompt("r");
    prompt.Timer1Timer(play);
    prompt.Timer1Timer(play);
    EXPECT_EQ(prompt.PromptIndex(), 0u);
    prompt.Timer1Timer(play);
    EXPECT_EQ(prompt.PromptIndex(), 1u);
    EXPECT_EQ(tried, (std::vector<std::string>{"SR", "SR", "SR"}));
}

TEST(SoundPrompt, ANewPromptReplacesTheOldAndTextIsBounded)
{
    TSoundPrompt prompt;
    prompt.StartSoundPrompt("FFFF");
    prompt.Timer1Timer([](const std::string&) { return true; });
    // A new prompt sets the index back to 0 and cuts 150 characters down to the limit.
    prompt.StartSoundPrompt(std::string(150, '7'));
    EXPECT_EQ(prompt.PromptIndex(), 0u);
    EXPECT_EQ(prompt.PromptText().size(), kPromptTextMax);
}

}  // namespace
}  // namespace velmora
