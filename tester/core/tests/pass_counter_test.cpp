#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

// Two testers started from one folder share its counter file: each save adds
// the passes of its run since its last save to what the file holds then,
// whatever order they save and close in; a restart in a run writes that run's
// count as it is. A save that failed keeps its passes for the next.
TEST(PassCounter, TwoRunsFromOneFolderLoseNoPassInAnyOrder)
{
    struct Step {
        char run;  // 'A' or 'B'
        char what;  // 'p' passes, 'r' restart, 's' save
        int passes = 0;
    };
    struct Case {
        const char* name;
        int32_t stored;
        std::vector<Step> steps;
        int32_t expected;
    };
    const Case cases[] = {
        {"A closes first", 20, {{'A', 'p', 3}, {'A', 's'}, {'B', 's'}}, 23},
        {"B closes first", 20, {{'A', 'p', 3}, {'B', 's'}, {'A', 's'}}, 23},
        {"passes in both", 20, {{'A', 'p', 3}, {'B', 'p', 2}, {'B', 's'}, {'A', 's'}}, 25},
        {"a tenth-pass save before the close", 0,
         {{'A', 'p', 10}, {'A', 's'}, {'B', 'p', 2}, {'B', 's'}, {'A', 'p', 1}, {'A', 's'}}, 13},
        {"a restart, then the other run's save", 20, {{'A', 'r'}, {'A', 'p', 1}, {'A', 's'}, {'B', 'p', 2}, {'B', 's'}},
         3},
        {"the other run's save, then a restart", 20,
         {{'B', 'p', 2}, {'B', 's'}, {'A', 'r'}, {'A', 'p', 1}, {'A', 's'}}, 1},
        {"a restart with no pass since", 20, {{'A', 'p', 4}, {'A', 'r'}, {'A', 's'}, {'B', 's'}}, 0},
        {"the count wraps", std::numeric_limits<int32_t>::max(), {{'A', 'p', 1}, {'A', 's'}},
         std::numeric_limits<int32_t>::min()},
    };
    const ScratchFolder scratch("counter");
    const std::string ini = scratch.File("Tandrel.ini");
    for (const Case& c : cases) {
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[Total]\r\nTestCount=" << c.stored << "\r\n";
        struct Run {
            int32_t count;
            SavedTestCount saved;
        };
        Run runs[2];
        for (Run& run : runs) {
            run.count = LoadTestCount(ini);
            run.saved = {run.count, false};
        }
        for (const Step& step : c.steps) {
            Run& run = runs[step.run - 'A'];
            if (step.what == 'p') run.count = static_cast<int32_t>(static_cast<uint32_t>(run.count) + step.passes);
            if (step.what == 'r') {
                run.count = 0;
                run.saved.restarted = true;
            }
            std::string error;
            if (step.what == 's') {
                ASSERT_TRUE(SaveTestCount(ini, run.count, run.saved, &error)) << c.name << ": " << error;
            }
        }
        EXPECT_EQ(LoadTestCount(ini), c.expected) << c.name;
    }

    // A folder where the file should be: the save fails and the passes wait.
    fs::remove(ini);
    fs::create_directory(ini);
    SavedTestCount saved{0, false};
    std::string error;
    EXPECT_FALSE(SaveTestCount(ini, 3, saved, &error));
    EXPECT_EQ(error, "Unable to write to " + ini);
    fs::remove(ini);
    std::ofstream(ini, std::ios::binary) << "[Total]\r\nTestCount=5\r\n";
    ASSERT_TRUE(SaveTestCount(ini, 4, saved, &error)) << error;
    EXPECT_EQ(LoadTestCount(ini), 9);
}

// The read-modify-write holds the lock beside the file, so a save that comes
// while another tester's is under way waits for it and adds to what it wrote;
// a lock held too long is given up, the count still saved.
TEST(PassCounter, ASaveWaitsForTheOtherTestersSaveAndNeverForever)
{
    const ScratchFolder scratch("counter");
    const std::string ini = scratch.File("Tandrel.ini");
    std::ofstream(ini, std::ios::binary) << "[Total]\r\nTestCount=2\r\n";
    EXPECT_EQ(CounterLockPath(ini), scratch.File(".Tandrel.ini.lock"));
    const int held = ::open(CounterLockPath(ini).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    std::atomic<bool> released{false};
    auto save = std::async(std::launch::async, [&] {
        SavedTestCount saved{0, false};
        std::string error;
        const bool ok = SaveTestCount(ini, 3, saved, &error, std::chrono::seconds(20));
        return ok && released.load();  // not done before the other save ended
    });
    // The other tester's save, under way while ours waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string error;
    ASSERT_TRUE(SaveTestCount(ini, 5, &error)) << error;
    released = true;
    ::flock(held, LOCK_UN);
    EXPECT_TRUE(save.get()) << "saved while the other tester's save held the lock";
    EXPECT_EQ(LoadTestCount(ini), 8);

    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    SavedTestCount saved{8, false};
    ASSERT_TRUE(SaveTestCount(ini, 9, saved, &error, std::chrono::milliseconds(50))) << error;
    EXPECT_EQ(LoadTestCount(ini), 9);
    ::close(held);
}

// Whatever lies at the lock's name, the save neither follows it nor waits on
// it nor fails for it: a link (its target is not made or touched), a FIFO, a
// folder, or another user's file, which that user could hold to stall us.
TEST(PassCounter, NothingAtTheLocksNameStallsOrRedirectsTheSave)
{
    const ScratchFolder scratch("counter");
    const std::string ini = scratch.File("Tandrel.ini");
    const std::string lock = CounterLockPath(ini);
    const std::string precious = scratch.File("precious.txt");
    struct Case {
        const char* name;
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a link to a file", [&] { return ::symlink(precious.c_str(), lock.c_str()) == 0; }},
        {"a dangling link", [&] { return ::symlink(scratch.File("gone").c_str(), lock.c_str()) == 0; }},
        {"a FIFO", [&] { return ::mkfifo(lock.c_str(), 0600) == 0; }},
        {"a folder", [&] { return ::mkdir(lock.c_str(), 0700) == 0; }},
    };
    for (const Case& c : cases) {
        std::ofstream(precious, std::ios::binary | std::ios::trunc) << "mine";
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[Total]\r\nTestCount=1\r\n";
        std::error_code ec;
        fs::remove_all(lock, ec);
        fs::remove(scratch.File("gone"), ec);
        ASSERT_TRUE(c.make()) << c.name;
        SavedTestCount saved{0, false};
        std::string error;
        EXPECT_TRUE(SaveTestCount(ini, 2, saved, &error, std::chrono::seconds(20))) << c.name << ": " << error;
        EXPECT_EQ(LoadTestCount(ini), 3) << c.name;
        const FileContents kept = ReadWholeFile(precious);
        EXPECT_EQ(std::string(kept.bytes.begin(), kept.bytes.end()), "mine") << c.name;
        EXPECT_FALSE(fs::exists(scratch.File("gone"))) << c.name;
    }

    // Another user's lock file, open to all and held by that user.
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedRoot;
    fs::remove_all(lock);
    const int theirs = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(theirs, 0);
    ASSERT_EQ(::fchown(theirs, kNobody, kNobody), 0);
    ASSERT_EQ(::fchmod(theirs, 0666), 0);
    ASSERT_EQ(::flock(theirs, LOCK_EX), 0);
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << "[Total]\r\nTestCount=1\r\n";
    const auto start = std::chrono::steady_clock::now();
    SavedTestCount saved{0, false};
    std::string error;
    EXPECT_TRUE(SaveTestCount(ini, 2, saved, &error, std::chrono::seconds(20))) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "waited on another user's lock";
    EXPECT_EQ(LoadTestCount(ini), 3);
    ::close(theirs);
}

}  // namespace
}  // namespace velmora
