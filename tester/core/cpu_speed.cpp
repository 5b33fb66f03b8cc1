/*
 * Estimates processor speed from two readings, each pairing a cycle counter with the millisecond
 * tick count. TakeSpeedReading takes a reading and CpuSpeedLine turns a pair into text.
 */
#include "tester/core/cpu_speed.h"

#include <charconv>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif
#include <chrono>

namespace velmora {

std::optional<std::string> CpuSpeedLine(const SpeedReading& previous, const SpeedReading& now)
{
    const uint64_t counts = now.tsc - previous.tsc;
    // The int32 cast keeps the interval right across the 32-bit tick wrap. Counts per ms / 1000 is
    // MHz: 2,993,420,000 counts over 1000 ms gives 2993.42.
    const auto millis = static_cast<int32_t>(now.ticks - previous.ticks);
    if (millis == 0) return std::nullopt;
    const double mhz = static_cast<double>(counts) / (static_cast<double>(millis) * 1000.0);
    char number[64];
    // Fixed notation with two decimals; a conversion error yields no line.
    const auto r = std::to_chars(number, number + sizeof number, mhz, std::chars_format::fixed, 2);
    if (r.ec != std::errc()) return std::nullopt;
    return "CPU speed: " + std::string(number, r.ptr) + " MHz";
}

uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    // No time-stamp counter: nanoseconds stand in, so the line shows 1000 MHz.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
#endif
}

SpeedReading TakeSpeedReading(Clock& clock, const std::function<uint64_t()>& counter)
{
    SpeedReading reading;
    reading.ticks = clock.TickCount();
    reading.tsc = counter();
    return reading;
}

}  // namespace velmora
