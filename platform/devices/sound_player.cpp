/*
 * Parses PCM WAVE bytes into a clip and plays it through ALSA on a background thread. PlayIfIdle
 * parses, joins any finished worker, then starts one that runs Play and clears playing_; the
 * destructor joins it so Play never outlives device_.
 */
#include "platform/devices/sound_player.h"

#include <alsa/asoundlib.h>
#include <cstdarg>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

// ALSA prints its complaints to stderr (no card, no configuration); a program
// without a sound device is no error here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::optional<TWaveClip> ParseWave(std::span<const uint8_t> b)
{
    if (b.size() < 12 || GetLeUint32(&b[0]) != 0x46464952u /*RIFF*/ || GetLeUint32(&b[8]) != 0x45564157u /*WAVE*/)
        return std::nullopt;
    TWaveClip clip;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t id = GetLeUint32(&b[at]);
        const uint64_t size = GetLeUint32(&b[at + 4]);
        const size_t body = at + 8;
        // size is 64-bit and checked against the bytes left after the header, so a declared size
        // past the end rejects the file instead of wrapping.
        if (size > b.size() - body) return std::nullopt;
        if (id == 0x20746D66u /*fmt */) {
            if (size < 16 || GetLeUint16(&b[body]) != 1 /*PCM*/) return std::nullopt;
            clip.Channels = GetLeUint16(&b[body + 2]);
            clip.SampleRate = GetLeUint32(&b[body + 4]);
            clip.BitsPerSample = GetLeUint16(&b[body + 14]);
            haveFormat = true;
        } else if (id == 0x61746164u /*data*/) {
            // A data chunk before any fmt chunk, or a format other than mono or stereo at 8 or 16
            // bits, rejects the file.
            if (!haveFormat || clip.Channels == 0 || clip.Channels > 2 || clip.SampleRate == 0 ||
                (clip.BitsPerSample != 8 && clip.BitsPerSample != 16))
                return std::nullopt;
            clip.Samples.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                                b.begin() + static_cast<std::ptrdiff_t>(body + size));
            return clip;
        }
        // An odd-sized chunk is followed by one pad byte: a 3-byte chunk at 12 puts the next at 12
        // + 8 + 3 + 1 = 24.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

AlsaSoundPlayer::AlsaSoundPlayer(std::string device) : device_(std::move(device))
{
    snd_lib_error_set_handler(&QuietAlsa);
}

AlsaSoundPlayer::~AlsaSoundPlayer() { Wait(); }

void AlsaSoundPlayer::Wait()
{
    if (worker_.joinable()) worker_.join();
}

bool AlsaSoundPlayer::PlayIfIdle(std::span<const uint8_t> waveFile)
{
    if (playing_.load()) return false;
    std::optional<TWaveClip> clip = ParseWave(waveFile);
    if (!clip) return false;
    // playing_ is cleared as the worker's last step, so this join waits at most for that thread to
    // return.
    Wait();  // the last worker has finished; collect it
    playing_ = true;
    worker_ = std::thread([this, c = std::move(*clip)]() mutable {
        Play(std::move(c));
        playing_ = false;
    });
    return true;
}

void AlsaSoundPlayer::Play(TWaveClip clip)
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) return;  // no device: silence
    const snd_pcm_format_t format = clip.BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, clip.Channels, clip.SampleRate, 1,
                           100000) == 0) {
        // Whole frames only: stereo 16-bit is 4 bytes a frame, so 1001 sample bytes play 250
        // frames and drop the last byte.
        const size_t frameBytes = static_cast<size_t>(clip.Channels) * (clip.BitsPerSample / 8);
        const uint8_t* p = clip.Samples.data();
        snd_pcm_uframes_t left = clip.Samples.size() / frameBytes;
        while (left > 0) {
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm, p, left);
            if (n < 0) {
                // Underrun, suspend and interrupt are recovered quietly and the write retried; any
                // other failure stops playback.
                if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
                continue;
            }
            p += static_cast<size_t>(n) * frameBytes;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
        snd_pcm_drain(pcm);
    }
    snd_pcm_close(pcm);
}

}  // namespace velmora
