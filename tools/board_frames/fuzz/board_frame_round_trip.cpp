// Any capture the emulator sends must read back as the durations it promises.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analyzer/app/core/board_protocol.h"
#include "tools/board_frames/board_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    // Five header bytes are needed: the type selector, the echo (low byte first) and the two keys.
    if (size < 5) return 0;
    // data[0] mod 3 selects one of three values 0x11 apart, starting at frRaw16.
    const auto type = static_cast<TSamplerFrameType>(frRaw16 + 0x11 * (data[0] % 3));
    const uint16_t echo = static_cast<uint16_t>(data[1] | data[2] << 8);
    const uint8_t key1 = data[3], key2 = data[4];
    std::vector<int32_t> durations;
    for (size_t i = 5; i + 3 <= size; i += 3) {
        // The top bit of the third byte is dropped, so each duration is 0..0x7FFFFF and never
        // negative; one or two trailing bytes are ignored.
        durations.push_back(static_cast<int32_t>(data[i] | data[i + 1] << 8 | (data[i + 2] & 0x7F) << 16));
    }
    const TBoardFrame frame = EncodeBoardFrame(type, durations, echo, key1, key2);
    TSamplerLink link;
    link.Append(frame.Wire);
    TBoardTiming timing;
    // The board timer is set equal to the echo, as the tests do.
    timing.BoardTimer16 = echo;
    const TFrameStep step = link.Step(timing);
    // Aborts unless a single step yields the whole frame exactly as promised, asks for no timing
    // resend and leaves no byte queued.
    if (step.Status != TFrameStepStatus::Frame || step.Frame.Durations != frame.Expected || step.ResendTiming ||
        link.QueuedBytes() != 0) {
        std::abort();
    }
    return 0;
}
