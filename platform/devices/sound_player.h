// Plays recorded clips (RIFF WAVE, PCM) without blocking: a clip starts only
// when nothing is playing, and the caller is told whether it started. The
// sound device is ALSA's "default"; without one the player stays silent and
// reports every clip as started, so a prompt runs through and ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

struct TWaveClip {
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint16_t BitsPerSample = 0;  // 8 or 16
    std::vector<uint8_t> Samples;
};

// Reads a PCM WAVE file's format and samples; nullopt for anything else.
std::optional<TWaveClip> ParseWave(std::span<const uint8_t> bytes);

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Starts the clip when nothing is playing; false while a clip still plays
    // or when the bytes are no clip.
    virtual bool PlayIfIdle(std::span<const uint8_t> waveFile) = 0;
};

class AlsaSoundPlayer : public ISoundPlayer {
public:
    explicit AlsaSoundPlayer(std::string device = "default");
    ~AlsaSoundPlayer() override;
    bool PlayIfIdle(std::span<const uint8_t> waveFile) override;
    // Waits until the clip in play has ended (for tests and shut-down).
    void Wait();

private:
    void Play(TWaveClip clip);
    std::string device_;
    std::atomic<bool> playing_{false};
    std::thread worker_;
};

}  // namespace velmora
