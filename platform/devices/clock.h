// The system's clocks behind one interface, so tests pin the time: the
// tester times its key presses with the tick count, the analyzer stamps its
// captures with the local time.
#pragma once

#include <cstdint>

namespace velmora {

// A local date and time of day, as the calendar reads it.
struct TLocalTime {
    int Year = 0;
    int Month = 0;   // 1..12
    int Day = 0;     // 1..31
    int Hour = 0;    // 0..23
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, as a wrapping unsigned 32-bit count.
    virtual uint32_t TickCount() = 0;
    // The local date and time now.
    virtual TLocalTime LocalNow() = 0;
};

// The system's monotonic clock and its local time.
class SystemClock : public Clock {
public:
    uint32_t TickCount() override;
    TLocalTime LocalNow() override;
};

}  // namespace velmora
