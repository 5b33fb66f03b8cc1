// Board bytes in ticks of arbitrary size: the link must never read outside
// what it holds, never keep more than its limit and never yield more than
// 1024 levels; and a well-formed frame behind those bytes is read, unless a
// frame read (or dropped) before it overlaps it.
#include <cstdlib>

#include "analyzer/app/core/board_protocol.h"

using namespace velmora;

namespace {

struct Taken {
    uint64_t start;
    uint64_t end;
    TFrameStep step;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    // The first byte sets the tick size, the second the timing.
    const size_t chunk = 1 + data[0] % 64;
    const TBoardTiming timing = BoardTimingFromMs(data[1] % 80);
    data += 2;
    size -= 2;

    static const Bytes kFrame = [] {
        const Bytes values = {0xE6, 0x00, 0xE6, 0x00, 0xE6, 0x00};  // 3 levels of 499 us
        return BuildSamplerFrame(frRaw16, CountedBody(0, values), 0x3C, 0xA5);
    }();
    Bytes stream(data, data + size);
    stream.insert(stream.end(), kFrame.begin(), kFrame.end());

    // The queue holds the last QueuedBytes() bytes of the stream, so a frame
    // taken ends where the queue now begins.
    TSamplerLink link;
    uint64_t appended = 0;
    std::vector<Taken> taken;
    auto step = [&] {
        TFrameStep s = link.Step(timing);
        if (s.Frame.Durations.size() > kMaxCaptureLevels || link.QueuedBytes() > kSerialQueueLimit) {
            abort();
        }
        const TFrameStepStatus status = s.Status;
        if (status != TFrameStepStatus::Waiting) {
            const uint64_t end = appended - link.QueuedBytes();
            taken.push_back({end - s.FrameBytes, end, std::move(s)});
        }
        return status;
    };
    for (size_t at = 0; at < stream.size(); at += chunk) {
        const size_t n = std::min(chunk, stream.size() - at);
        link.Append(std::span<const uint8_t>(stream.data() + at, n));
        appended += n;
        step();
    }
    while (step() != TFrameStepStatus::Waiting) {
    }
    const uint64_t frameStart = size;
    const uint64_t frameEnd = stream.size();
    bool read = false;
    bool overlapped = false;
    for (const Taken& t : taken) {
        if (t.start == frameStart && t.end == frameEnd) {
            read = t.step.Status == TFrameStepStatus::Frame && t.step.Frame.Durations.size() == 3;
        } else if (t.start < frameEnd && t.end > frameStart) {
            overlapped = true;
        }
    }
    if (!read && !overlapped && link.OverflowedBytes() == 0) {
        abort();
    }

    // The payload decoder on its own, for each frame type, also with the sum
    // made right so the decodings are reached.
    Bytes summed(data, data + size);
    if (summed.size() >= 3) {
        uint32_t sum = 0;
        for (size_t i = 0; i + 2 < summed.size(); ++i) {
            sum += summed[i];
        }
        summed[summed.size() - 2] = static_cast<uint8_t>(sum);
        summed[summed.size() - 1] = static_cast<uint8_t>(sum >> 8);
    }
    for (TSamplerFrameType type : {frRaw16, frDelta, frNibble}) {
        for (std::span<const uint8_t> payload : {std::span<const uint8_t>(data, size), std::span<const uint8_t>(summed)}) {
            TSamplerFrame frame;
            if (DecodeSamplerPayload(type, payload, 0, frame) == TFrameDrop::None &&
                frame.Durations.size() > kMaxCaptureLevels) {
                abort();
            }
        }
    }
    return 0;
}
