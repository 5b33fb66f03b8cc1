#include "analyzer/app/core/board_protocol.h"

#include <algorithm>

namespace velmora {

void TSamplerLink::DropFront(size_t n)
{
    Head_ += std::min(n, QueuedBytes());
    // Compact once the consumed part outweighs what is left.
    if (Head_ == Queue_.size()) {
        Queue_.clear();
        Head_ = 0;
    } else if (Head_ > 4096 && Head_ > Queue_.size() / 2) {
        Queue_.erase(Queue_.begin(), Queue_.begin() + static_cast<std::ptrdiff_t>(Head_));
        Head_ = 0;
    }
}

void TSamplerLink::Append(std::span<const uint8_t> bytes)
{
    if (bytes.size() >= kSerialQueueLimit) {
        Overflowed_ += QueuedBytes() + (bytes.size() - kSerialQueueLimit);
        Queue_.assign(bytes.end() - static_cast<std::ptrdiff_t>(kSerialQueueLimit), bytes.end());
        Head_ = 0;
        return;
    }
    const size_t total = QueuedBytes() + bytes.size();
    if (total > kSerialQueueLimit) {
        const size_t excess = total - kSerialQueueLimit;
        Overflowed_ += excess;
        DropFront(excess);
    }
    Queue_.insert(Queue_.end(), bytes.begin(), bytes.end());
}

TFrameStep TSamplerLink::Step(const TBoardTiming& timing)
{
    TFrameStep step;
    // A start pair whose length no capture can have is noise as well: waiting
    // for it would swallow the good frames behind it.
    auto startsFrame = [this] {
        const uint8_t* q = Front();
        return q[0] == kFrameStart && IsSamplerFrameType(q[1]) &&
               q[2] + 256u * q[3] <= MaxSamplerPayload(static_cast<TSamplerFrameType>(q[1]));
    };
    while (QueuedBytes() > 6 && !startsFrame()) {
        DropFront(1);
    }
    if (QueuedBytes() < 7 || !startsFrame()) {
        return step;
    }
    const uint8_t* q = Front();
    const auto type = static_cast<TSamplerFrameType>(q[1]);
    const size_t len = q[2] + 256u * q[3];
    if (QueuedBytes() < kFrameHeaderSize + len) {
        return step;
    }
    const std::span<const uint8_t> payload(q + kFrameHeaderSize, len);
    step.Drop = DecodeSamplerPayload(type, payload, static_cast<uint16_t>(timing.BoardTimer16), step.Frame);
    DropFront(kFrameHeaderSize + len);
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
