// Board bytes in ticks of arbitrary size: the link must never read outside
// what it holds, never keep more than its limit and never yield more than
// 1024 levels.
#include <cstdlib>

#include "analyzer/app/core/board_protocol.h"

using namespace velmora;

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

    TSamplerLink link;
    for (size_t at = 0; at < size; at += chunk) {
        link.Append(std::span<const uint8_t>(data + at, std::min(chunk, size - at)));
        const TFrameStep step = link.Step(timing);
        if (step.Frame.Durations.size() > kMaxCaptureLevels || link.QueuedBytes() > kSerialQueueLimit) {
            abort();
        }
    }
    while (link.Step(timing).Status != TFrameStepStatus::Waiting) {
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
