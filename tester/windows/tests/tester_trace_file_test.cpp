/*
 * Checks that TesterTraceFile adds to a file that already has content instead of replacing it. It
 * checks that two writers on one file interleave their lines in call order, and that each event
 * line reads as a name, a value and a nanosecond stamp. It also checks that a path that cannot be
 * opened makes Open fail with the path in the error, and that events after that write nothing.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/tests/scratch_folder.h"
#include "tester/windows/tester_trace_file.h"

namespace velmora {
namespace {

using test::ScratchFolder;
namespace fs = std::filesystem;

// The stamps in the trace are required to lie on this clock (CLOCK_MONOTONIC in nanoseconds), so
// before and after bracket every line written in between.
long long NowNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

TEST(TesterTraceFile, AppendsOneStampedLinePerEventAfterWhatIsThere)
{
    const ScratchFolder scratch("tandrel-trace");
    const fs::path path = scratch.File("trace");
    { std::ofstream(path) << "earlier line\n"; }
    const long long before = NowNs();
    {
        TesterTraceFile first;
        TesterTraceFile second;  // another writer of the same file
        std::string error;
        ASSERT_TRUE(first.Open(path.string(), &error)) << error;
        ASSERT_TRUE(second.Open(path.string(), &error)) << error;
        first.KeyTurnedRed(0);
        second.KeyTurnedRed(79);
        first.Passed(12345);
        first.Passed(-1);  // a wrapped counter stays readable
    }
    const long long after = NowNs();

    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "earlier line");
    const struct {
        const char* name;
        long long value;
    } expected[] = {{"red", 0}, {"red", 79}, {"pass", 12345}, {"pass", -1}};
    // Each stamp must be no earlier than the previous one, starting from before, and no later than
    // after, so lines from both writers appear in the order the events were called.
    long long last = before;
    for (const auto& e : expected) {
        ASSERT_TRUE(std::getline(in, line)) << e.name << " " << e.value;
        std::istringstream fields(line);
        std::string name;
        long long value = 0;
        long long ns = 0;
        fields >> name >> value >> ns;
        EXPECT_EQ(name, e.name) << line;
        EXPECT_EQ(value, e.value) << line;
        EXPECT_GE(ns, last) << line;
        EXPECT_LE(ns, after) << line;
        last = ns;
    }
    // Four events give exactly four lines after the earlier one; any extra line fails and is
    // printed.
    EXPECT_FALSE(std::getline(in, line)) << line;
}

TEST(TesterTraceFile, AFileThatCannotBeOpenedIsReportedAndNothingIsWritten)
{
    TesterTraceFile trace;
    std::string error;
    EXPECT_FALSE(trace.Open("/nonexistent-folder/trace", &error));
    EXPECT_NE(error.find("/nonexistent-folder/trace"), std::string::npos) << error;
    trace.KeyTurnedRed(1);  // no file: quietly nothing
}

}  // namespace
}  // namespace velmora
