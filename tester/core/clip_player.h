// Sound clips (WAVE files compiled into the program), played in the
// background. A clip starts only when nothing is playing, like PlaySound with
// SND_ASYNC | SND_NOSTOP, and Play says whether it started.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// 16-bit PCM taken out of a WAVE file.
struct PcmClip {
    unsigned channels = 0;
    unsigned rate = 0;
    std::vector<int16_t> samples;  // interleaved
};
// nullopt unless the bytes are a RIFF/WAVE file of 16-bit PCM with a data chunk.
std::optional<PcmClip> ParseWave(std::span<const uint8_t> bytes);

class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;
    virtual bool Play(const std::string& name) = 0;
};

// Plays on the default ALSA device. Without a sound device nothing is heard
// and nothing is reported (ALSA's own error printing is silenced).
class AlsaClipPlayer : public ClipPlayer {
public:
    AlsaClipPlayer();
    ~AlsaClipPlayer() override;  // waits for a clip still playing

    void AddClip(const std::string& name, std::span<const uint8_t> wave);
    bool Play(const std::string& name) override;

private:
    struct Named {
        std::string name;
        PcmClip clip;
    };
    std::vector<Named> clips_;
    std::mutex mutex_;
    std::thread worker_;
    std::atomic<bool> playing_{false};
};

}  // namespace velmora
