#include "analyzer/app/core/board_protocol.h"

#include <algorithm>

#include "platform/encoding/le_bytes.h"

namespace velmora {

void TSamplerLink::DropFront(size_t n)
{
    Head_ += std::min(n, QueuedBytes());
    // Compact once the consumed part outweighs what is left.
    if (Head_ == Queue_.size()) {
        Queue_.clear();
        Sums_.assign(1, 0);
        Head_ = 0;
    } else if (Head_ > 4096 && Head_ > Queue_.size() / 2) {
        const auto consumed = static_cast<std::ptrdiff_t>(Head_);
        Queue_.erase(Queue_.begin(), Queue_.begin() + consumed);
        Sums_.erase(Sums_.begin(), Sums_.begin() + consumed);
        Head_ = 0;
    }
}

void TSamplerLink::Append(std::span<const uint8_t> bytes)
{
    if (bytes.size() >= kSerialQueueLimit) {
        Overflowed_ += QueuedBytes() + (bytes.size() - kSerialQueueLimit);
        Queue_.clear();
        Sums_.assign(1, 0);
        Head_ = 0;
        bytes = bytes.last(kSerialQueueLimit);
    } else if (const size_t total = QueuedBytes() + bytes.size(); total > kSerialQueueLimit) {
        const size_t excess = total - kSerialQueueLimit;
        Overflowed_ += excess;
        DropFront(excess);
    }
    Queue_.insert(Queue_.end(), bytes.begin(), bytes.end());
    uint16_t sum = Sums_.back();
    for (uint8_t b : bytes) {
        sum = static_cast<uint16_t>(sum + b);
        Sums_.push_back(sum);
    }
}

bool TSamplerLink::StartsHeader(size_t at) const
{
    const uint8_t* q = Front();
    return q[at] == kFrameStart && IsSamplerFrameType(q[at + 1]);
}

TSamplerLink::TCandidate TSamplerLink::Examine(size_t at) const
{
    const uint8_t* q = Front() + at;
    const size_t len = GetLeUint16(q + 2);
    // Too short for the keys, the echo and the sum: no frame, whatever follows.
    if (len < kFrameMinPayload) {
        return TCandidate::NotAFrame;
    }
    if (QueuedBytes() - at < kFrameHeaderSize + len) {
        return TCandidate::Incomplete;
    }
    const size_t payload = Head_ + at + kFrameHeaderSize;
    const auto sum = static_cast<uint16_t>(Sums_[payload + len - 2] - Sums_[payload]);
    const uint16_t stated = GetLeUint16(q + kFrameHeaderSize + len - 2);
    return sum == stated ? TCandidate::Verified : TCandidate::NotAFrame;
}

TFrameStep TSamplerLink::Step(const TBoardTiming& timing)
{
    TFrameStep step;
    const size_t queued = QueuedBytes();
    // The front moves up to the first header that may still be a frame:
    // bytes that start none go, and of a complete header whose sum fails only
    // the first byte goes, since a real frame may begin inside it. Nothing is
    // dropped before the end, so a pass costs one look at each byte.
    size_t front = 0;
    for (;;) {
        while (queued - front > 6 && !StartsHeader(front)) {
            ++front;
        }
        if (queued - front < 7 || !StartsHeader(front)) {
            DropFront(front);
            return step;
        }
        const TCandidate candidate = Examine(front);
        if (candidate == TCandidate::Verified) {
            break;
        }
        if (candidate == TCandidate::Incomplete) {
            // The front waits for its bytes; the earliest frame behind it
            // that is complete and verifies is read now, and the bytes
            // before it go.
            size_t at = front + 1;
            while (at + kFrameHeaderSize <= queued && !(StartsHeader(at) && Examine(at) == TCandidate::Verified)) {
                ++at;
            }
            if (at + kFrameHeaderSize > queued) {
                DropFront(front);
                return step;
            }
            front = at;
            break;
        }
        ++front;
    }
    DropFront(front);

    const uint8_t* q = Front();
    const auto type = static_cast<TSamplerFrameType>(q[1]);
    const size_t len = GetLeUint16(q + 2);
    const std::span<const uint8_t> payload(q + kFrameHeaderSize, len);
    step.Drop = DecodeSamplerPayload(type, payload, static_cast<uint16_t>(timing.BoardTimer16), step.Frame);
    step.FrameBytes = kFrameHeaderSize + len;
    DropFront(step.FrameBytes);
    if (step.Drop != TFrameDrop::None) {
        step.Status = TFrameStepStatus::Dropped;
        return step;
    }
    step.Status = TFrameStepStatus::Frame;
    step.Accepted = IsAcceptedCapture(step.Frame.Durations);
    step.ResendTiming = EchoNeedsTimingResend(step.Frame.Echo, timing);
    return step;
}

}  // namespace velmora
