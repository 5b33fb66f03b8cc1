// The millisecond tick count, behind an interface so tests drive time.
#pragma once

#include <cstdint>

namespace velmora {

class TickClock {
public:
    virtual ~TickClock() = default;
    // Milliseconds since an arbitrary start, as a wrapping unsigned 32-bit count.
    virtual uint32_t TickCount() = 0;
};

// The monotonic clock of the system.
class SystemTickClock : public TickClock {
public:
    uint32_t TickCount() override;
};

}  // namespace velmora
