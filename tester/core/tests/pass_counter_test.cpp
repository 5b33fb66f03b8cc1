#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using test::RunAsNobody;
using test::ScratchFolder;
using test::kNobody;
namespace fs = std::filesystem;

TEST(PassCounter, IniBesideTheProgram)
{
    EXPECT_EQ(CounterIniPath("/opt/t/Tandrel"), "/opt/t/Tandrel.ini");
    EXPECT_EQ(CounterIniPath("/opt/t/Tandrel.exe"), "/opt/t/Tandrel.ini");
    EXPECT_EQ(CounterIniPath("/opt/t.d/Tandrel"), "/opt/t.d/Tandrel.ini");
}

TEST(PassCounter, ReadsZeroUnlessAWholeNumberIsStoredAndKeepsOtherLines)
{
    const ScratchFolder scratch("counter");
    const fs::path dir = scratch.Path();
    const std::string ini = (dir / "Tandrel.ini").string();
    EXPECT_EQ(LoadTestCount(ini), 0);  // no file

    struct Case {
        const char* text;
        int32_t count;
    };
    const Case cases[] = {
        {"[Total]\r\nTestCount=42\r\n", 42},
        {"[total]\r\ntestcount = 7\r\n", 7},
        {"[Total]\r\nTestCount=12abc\r\n", 0},
        {"[Total]\r\nTestCount=\r\n", 0},
        {"[Other]\r\nTestCount=5\r\n", 0},
    };
    for (const Case& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(LoadTestCount(ini), c.count) << c.text;
    }

    std::ofstream(ini, std::ios::binary | std::ios::trunc) << "; kept\r\n[Total]\r\nTestCount=9\r\n";
    std::string error;
    ASSERT_TRUE(SaveTestCount(ini, 10, &error)) << error;
    const FileContents file = ReadWholeFile(ini);
    ASSERT_TRUE(file.Read()) << file.reason;
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "; kept\r\n[Total]\r\nTestCount=10\r\n");

    EXPECT_FALSE(SaveTestCount((dir / "no" / "x.ini").string(), 1, &error));
    EXPECT_EQ(error, "Unable to write to " + (dir / "no" / "x.ini").string());

    // Read-only to the user: refused with the same message, the file kept.
    ::chmod(ini.c_str(), 0444);
    ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        std::string why;
        if (SaveTestCount(ini, 20, &why)) return "replaced a read-only counter file";
        return why == "Unable to write to " + ini ? "" : "error: " + why;
    });
    if (failure) {
        EXPECT_EQ(*failure, "");
        EXPECT_EQ(LoadTestCount(ini), 10);
    }
}

}  // namespace
}  // namespace velmora
