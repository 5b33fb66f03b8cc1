// The analyzer's half of the sampler link without the port: the byte queue
// that survives closing and reopening the port, frame synchronisation and the
// echo check. The window's 10 ms timer reads at most kSerialReadChunk waiting
// bytes, hands them to Append and calls Step once; Step handles at most one
// frame. For a Frame the window first passes an Accepted capture to
// AddSamplerCapture, then sends the timing again when ResendTiming is set.
//
// A line glitch may look like a frame header with any length. So a header
// is only a candidate until its bytes are in and its sum verifies: while the
// first one waits for its bytes, a frame behind it that is complete and
// verifies is read (the bytes before it go), and a complete candidate whose
// sum fails gives up only its first byte. A glitch so costs at most the frame
// it lands in.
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

// The queue never holds more than this, room for the longest frame
// (4 + 65535 bytes) and a read; beyond the limit the oldest bytes go, so a
// board that babbles faster than one frame per tick costs bounded memory and
// the newest captures win.
inline constexpr size_t kSerialQueueLimit = 128 * 1024;
static_assert(kSerialQueueLimit >= kFrameHeaderSize + kMaxSamplerPayload + kSerialReadChunk);

enum class TFrameStepStatus : uint8_t {
    Waiting,  // no complete frame whose sum verifies yet
    Dropped,  // a frame whose sum verified but too short for what it declares was removed; see Drop
    Frame,    // a frame was read; see Frame, Accepted and ResendTiming
};

struct TFrameStep {
    TFrameStepStatus Status = TFrameStepStatus::Waiting;
    TFrameDrop Drop = TFrameDrop::None;
    size_t FrameBytes = 0;  // header and payload of the frame read or dropped
    TSamplerFrame Frame;
    bool Accepted = false;      // pass Frame.Durations to AddSamplerCapture
    bool ResendTiming = false;  // the echo matches neither timer: SendBoardTiming
};

// The board reports a timer value the analyzer did not set.
inline bool EchoNeedsTimingResend(uint16_t echo, const TBoardTiming& timing)
{
    const uint32_t e = echo;
    return e != timing.BoardTimer16 && e != timing.BoardTimer24;
}

class TSamplerLink {
public:
    void Append(std::span<const uint8_t> bytes);

    // Synchronises on the queue and handles at most one frame, the earliest
    // whose bytes are in and whose sum verifies. The timing is the window's
    // current one (the echo check and frNibble's echo). Costs one pass over
    // the queue at most.
    TFrameStep Step(const TBoardTiming& timing);

    size_t QueuedBytes() const { return Queue_.size() - Head_; }
    // Bytes thrown away because the queue was full, since construction.
    uint64_t OverflowedBytes() const { return Overflowed_; }

private:
    enum class TCandidate : uint8_t { NotAFrame, Incomplete, Verified };

    const uint8_t* Front() const { return Queue_.data() + Head_; }
    bool StartsHeader(size_t at) const;
    TCandidate Examine(size_t at) const;
    void DropFront(size_t n);

    std::vector<uint8_t> Queue_;
    // Sums_[k]: the sum of Queue_[0 .. k) modulo 65536, one entry more than
    // Queue_, so a candidate's sum check costs the same whatever its length.
    std::vector<uint16_t> Sums_ = {0};
    size_t Head_ = 0;  // bytes before Head_ are consumed
    uint64_t Overflowed_ = 0;
};

}  // namespace velmora
