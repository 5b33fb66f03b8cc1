/*
 * Plays a text as a chain of per-character clips, one attempt per timer tick.
 */
#include "sound_prompt.h"

#include <cctype>

namespace velmora {

std::string ClipNameFor(char c)
{
    return std::string("S") + static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void TSoundPrompt::StartSoundPrompt(std::string_view text)
{
    // Keeps at most kPromptTextMax characters and stops at an embedded NUL.
    promptText_.assign(text.substr(0, kPromptTextMax));
    const size_t nul = promptText_.find('\0');
    if (nul != std::string::npos) promptText_.resize(nul);
    promptIndex_ = 0;
    timerEnabled_ = true;
}

void TSoundPrompt::Timer1Timer(const PlayClip& play)
{
    if (!timerEnabled_) return;
    if (promptIndex_ >= promptText_.size()) {
        timerEnabled_ = false;
        return;
    }
    // The index moves only when the clip started, so a clip that could not start is tried again on
    // the next tick.
    if (play && play(ClipNameFor(promptText_[promptIndex_]))) ++promptIndex_;
}

}  // namespace velmora
