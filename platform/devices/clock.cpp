/*
 * Reads the monotonic clock for tick counts, and the real-time clock turned into local calendar
 * fields for the date and time now.
 */
#include "platform/devices/clock.h"

#include <ctime>

namespace velmora {

uint32_t SystemClock::TickCount()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Keeps the low 32 bits of the millisecond count, so it wraps about every 49.7 days.
    return static_cast<uint32_t>(ms);
}

TLocalTime SystemClock::LocalNow()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    const time_t seconds = ts.tv_sec;
    ::localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(ts.tv_nsec / 1000000)};
}

}  // namespace velmora
