/*
 * Parses 16-bit PCM WAVE bytes into named clips and plays one at a time on the default ALSA device
 * from a worker thread. AddClip keeps only clips that parse. Play finds a clip by name and refuses
 * while playing_ is set. Otherwise it reaps the previous thread and starts a new one, which clears
 * playing_ once the device has drained.
 */
#include "tester/core/clip_player.h"

#include <alsa/asoundlib.h>
#include <cstdarg>
#include <cstring>

namespace velmora {

namespace {

// Builds the value byte by byte, so the result does not depend on the host's byte order.
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// ALSA prints its errors (no card, no device) on stderr unless told otherwise.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Blocks until the clip has been played; a device that cannot be opened or configured ends it
// silently.
void PlayOnDevice(const PcmClip& clip)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
    // Allows ALSA to resample (the 1) and asks for 200000 µs, i.e. 0.2 s, of latency.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, clip.channels, clip.rate, 1,
                           200000) == 0) {
        const int16_t* p = clip.samples.data();
        // Counts frames, not samples: 1000 interleaved stereo samples are 500 frames.
        snd_pcm_uframes_t left = clip.samples.size() / clip.channels;
        while (left > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, left);
            // Recovers from an underrun or suspend; if that fails too, the rest of the clip is
            // dropped.
            if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
            if (n < 0) break;
            // writei may accept fewer frames than offered, so the pointer moves by frames times
            // channels samples.
            p += static_cast<size_t>(n) * clip.channels;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
        // Waits until the queued frames have been heard, so playing_ stays true for the whole
        // sound.
        snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

}  // namespace

std::optional<PcmClip> ParseWave(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return std::nullopt;
    PcmClip clip;
    bool haveFormat = false;
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        const uint8_t* chunk = &bytes[at];
        const size_t size = Le32(chunk + 4);
        // Compared by subtraction so a huge declared size cannot overflow; a chunk running past
        // the input rejects the file.
        if (size > bytes.size() - at - 8) return std::nullopt;
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Requires format tag 1 (PCM) and 16 bits per sample at body offset 14.
            if (size < 16 || Le16(body) != 1 || Le16(body + 14) != 16) return std::nullopt;
            clip.channels = Le16(body + 2);
            clip.rate = Le32(body + 4);
            if (clip.channels == 0 || clip.rate == 0) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            // A partial last frame is dropped: 10 bytes of stereo give 2 frames, 8 bytes.
            const size_t frames = size / (2u * clip.channels);
            clip.samples.resize(frames * clip.channels);
            for (size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<int16_t>(Le16(body + 2 * i));
            return clip;
        }
        // Chunks are padded to even length, so an odd size skips one extra byte.
        at += 8 + size + (size & 1);
        // A pad byte past the input's end stops the walk instead of letting the size check
        // underflow.
        if (at > bytes.size()) break;
    }
    return std::nullopt;
}

AlsaClipPlayer::AlsaClipPlayer()
{
    snd_lib_error_set_handler(&QuietAlsa);
}

AlsaClipPlayer::~AlsaClipPlayer()
{
    std::lock_guard lock(mutex_);
    // Joining here keeps the worker from outliving the clip it points into.
    if (worker_.joinable()) worker_.join();
}

void AlsaClipPlayer::AddClip(const std::string& name, std::span<const uint8_t> wave)
{
    if (auto clip = ParseWave(wave)) clips_.push_back({name, std::move(*clip)});
}

bool AlsaClipPlayer::Play(const std::string& name)
{
    const PcmClip* clip = nullptr;
    for (const Named& n : clips_)
        if (n.name == name) clip = &n.clip;
    if (!clip) return false;
    std::lock_guard lock(mutex_);
    if (playing_) return false;
    if (worker_.joinable()) worker_.join();  // finished: only reaping the thread
    playing_ = true;
    worker_ = std::thread([this, clip] {
        PlayOnDevice(*clip);
        playing_ = false;
    });
    return true;
}

}  // namespace velmora
