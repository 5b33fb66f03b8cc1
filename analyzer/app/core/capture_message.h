// The analyzer's bus handler: what another program sends to the "Velmora"
// window on the message bus. A copy-data frame carrying a "KemLZH1.00"
// container is a capture; the window hands its durations on as it does a
// capture from the board.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/bus/message_bus.h"

namespace velmora {

// The container is decompressed and unmasked, and its durations go to
// `addSamplerCapture` (also none, when the container held 4 to 7 bytes).
// Everything else is dropped silently. The answer is always 0.
int64_t HandleCaptureMessage(const BusFrame& frame,
                             const std::function<void(std::span<const int32_t>)>& addSamplerCapture);

}  // namespace velmora
