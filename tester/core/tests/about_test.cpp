/*
 * Checks the arithmetic of the CPU speed line and the PATH search for a system-information
 * program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/tests/scratch_folder.h"
#include "tester/core/cpu_speed.h"
#include "tester/core/system_info_program.h"

namespace velmora {
namespace {

using test::ScratchFolder;

TEST(CpuSpeedLine, DividesCountsByMillisecondsTimesAThousand)
{
    EXPECT_EQ(CpuSpeedLine({0, 0}, {3000000000ull, 1000}), "CPU speed: 3000.00 MHz");
    // 2993416600 counts over 1000 ms is 2993.4166 MHz, shown rounded to two decimal places.
    EXPECT_EQ(CpuSpeedLine({1000, 5000}, {1000 + 2993416600ull, 6000}), "CPU speed: 2993.42 MHz");
    // Above 2^32 counts in full; tick count wrapping between readings.
    EXPECT_EQ(CpuSpeedLine({0, 0xFFFFFE0Cu}, {5000000000ull, 500}), "CPU speed: 5000.00 MHz");
    // Equal tick counts mean zero milliseconds elapsed, so no line is produced.
    EXPECT_FALSE(CpuSpeedLine({5, 100}, {10, 100}));
}

TEST(SystemInfoProgram, FirstKnownProgramOnThePath)
{
    namespace fs = std::filesystem;
    const ScratchFolder scratch("sysinfo");
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    // With neither folder holding a known program, the result is the literal text NULL.
    EXPECT_EQ(FindSystemInfoProgram((dir / "a").string() + ":" + (dir / "b").string()), "NULL");
    const fs::path program = dir / "b" / "hardinfo";
    std::ofstream(program) << "#!/bin/sh\n";
    EXPECT_EQ(FindSystemInfoProgram((dir / "a").string() + ":" + (dir / "b").string()), "NULL");  // not executable
    ::chmod(program.c_str(), 0755);
    // The leading colon yields an empty entry that is skipped, and folder a is passed over before
    // b matches.
    EXPECT_EQ(FindSystemInfoProgram(":" + (dir / "a").string() + ":" + (dir / "b").string()), program.string());
}

}  // namespace
}  // namespace velmora
