// The analyzer's half of the sampler link without the port: the byte queue
// that survives closing and reopening the port, frame synchronisation and the
// echo check. The window's 10 ms timer reads at most kSerialReadChunk waiting
// bytes, hands them to Append and calls Step once; Step handles at most one
// frame. For a Frame the window first passes an Accepted capture to
// AddSamplerCapture, then sends the timing again when ResendTiming is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analyzer/app/core/sampler_frame.h"
#include "analyzer/app/core/separation_time.h"

namespace velmora {

// Bytes one timer tick reads from the port at most.
inline constexpr size_t kSerialReadChunk = 999;

// The queue never holds more than this, far more than the longest frame
// (4 + kMaxDeltaPayload bytes); beyond the limit the oldest bytes go, so a
// board that babbles faster than one frame per tick costs bounded memory and
// the newest captures win.
inline constexpr size_t kSerialQueueLimit = 128 * 1024;

enum class TFrameStepStatus : uint8_t {
    Waiting,  // no complete frame at the front yet
    Dropped,  // a malformed frame was removed; see Drop
    Frame,    // a frame was read; see Frame, Accepted and ResendTiming
};

struct TFrameStep {
    TFrameStepStatus Status = TFrameStepStatus::Waiting;
    TFrameDrop Drop = TFrameDrop::None;
    TSamplerFrame Frame;
    bool Accepted = false;      // pass Frame.Durations to AddSamplerCapture
    bool ResendTiming = false;  // the echo matches neither timer: SendBoardTiming
};

// Step 11: the board reports a timer value the analyzer did not set.
inline bool EchoNeedsTimingResend(uint16_t echo, const TBoardTiming& timing)
{
    const uint32_t e = echo;
    return e != timing.BoardTimer16 && e != timing.BoardTimer24;
}

class TSamplerLink {
public:
    void Append(std::span<const uint8_t> bytes);

    // Synchronises on the queue and handles at most one frame. The timing is
    // the window's current one (the echo check and frNibble's echo).
    TFrameStep Step(const TBoardTiming& timing);

    size_t QueuedBytes() const { return Queue_.size() - Head_; }
    // Bytes thrown away because the queue was full, since construction.
    uint64_t OverflowedBytes() const { return Overflowed_; }

private:
    const uint8_t* Front() const { return Queue_.data() + Head_; }
    void DropFront(size_t n);

    std::vector<uint8_t> Queue_;
    size_t Head_ = 0;  // bytes before Head_ are consumed
    uint64_t Overflowed_ = 0;
};

}  // namespace velmora
