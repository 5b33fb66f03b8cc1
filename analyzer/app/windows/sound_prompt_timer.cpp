#include "sound_prompt_timer.h"

#include "analyzer/app/windows/clips.h"

namespace velmora {

TSoundPromptTimer::TSoundPromptTimer(ISoundPlayer& player, QObject* parent) : QObject(parent), player_(player)
{
    Timer1.setInterval(kInterval);
    connect(&Timer1, &QTimer::timeout, this, &TSoundPromptTimer::Timer1Timer);
}

void TSoundPromptTimer::StartSoundPrompt(std::string_view text)
{
    prompt_.StartSoundPrompt(text);
    Timer1.start();
}

void TSoundPromptTimer::Timer1Timer()
{
    prompt_.Timer1Timer([this](const std::string& name) {
        const auto clip = ClipBytes(name);
        // A character without a clip is passed over: retrying it would keep
        // the prompt, and the timer, going for ever.
        if (clip.empty()) return true;
        return player_.PlayIfIdle(clip);
    });
    if (!prompt_.TimerEnabled()) Timer1.stop();
}

}  // namespace velmora
