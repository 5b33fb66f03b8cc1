// The spoken key code: one recorded clip per character, "S" followed by the
// character, each started by the 100 ms timer only when the clip before it
// has finished, so the clips follow each other without overlapping.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr size_t kPromptTextMax = 99;

class TSoundPrompt {
public:
    // Tries to start the clip; true when it started.
    using PlayClip = std::function<bool(const std::string& clipName)>;

    // Replaces any prompt still playing; the timer is on afterwards.
    void StartSoundPrompt(std::string_view text);
    // Timer1Timer: the next character's clip, or the timer off at the end.
    void Timer1Timer(const PlayClip& play);

    bool TimerEnabled() const { return timerEnabled_; }
    const std::string& PromptText() const { return promptText_; }
    size_t PromptIndex() const { return promptIndex_; }

private:
    std::string promptText_;
    size_t promptIndex_ = 0;
    bool timerEnabled_ = false;
};

// The clip's resource name; names match without regard to case, so "r" is "SR".
std::string ClipNameFor(char c);

}  // namespace velmora
