// The bus frame decoder on arbitrary bytes: whatever it answers, it never
// reads past the input, and a complete frame re-encodes to the same bytes.
#include <cstdlib>
#include <cstring>

#include "platform/bus/message_bus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::BusFrame frame;
    size_t used = 0;
    const auto status = velmora::DecodeBusFrame(std::span(data, size), &frame, &used);
    if (status == velmora::BusFrameStatus::kComplete) {
        if (used > size) std::abort();
        const auto again = velmora::EncodeBusFrame(frame);
        if (!again || again->size() != used || std::memcmp(again->data(), data, used) != 0) std::abort();
    }
    return 0;
}
