// The About box's processor-speed line from two readings of the time-stamp
// counter and the millisecond tick count.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/devices/clock.h"

namespace velmora {

struct SpeedReading {
    uint64_t tsc = 0;
    uint32_t ticks = 0;
};

// "CPU speed: 2993.42 MHz"; nullopt when no time passed between the readings
// (the Windows version divided by zero there).
std::optional<std::string> CpuSpeedLine(const SpeedReading& previous, const SpeedReading& now);

uint64_t ReadTimeStampCounter();

// Both clocks read back to back, so that two readings span the same interval
// on each: a line from them is as true as the tick count's millisecond allows.
SpeedReading TakeSpeedReading(Clock& clock, const std::function<uint64_t()>& counter);

}  // namespace velmora
