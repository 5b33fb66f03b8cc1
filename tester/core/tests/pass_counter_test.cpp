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
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_file.h"
#include "platform/tests/child_process.h"
#include "platform/tests/fake_lock_clock.h"
#include "platform/tests/flock_holder.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using test::FakeLockClock;
using test::RunAsNobody;
using test::ScratchFolder;
using test::kNobody;
namespace fs = std::filesystem;

// A counter file in a scratch folder, its saves' lock in a lock folder there.
class PassCounter : public ::testing::Test {
protected:
    void Store(const std::string& text) const { std::ofstream(ini, std::ios::binary | std::ios::trunc) << text; }
    void StoreCount(int32_t count) const { Store("[Total]\r\nTestCount=" + std::to_string(count) + "\r\n"); }
    CounterSave Save(int32_t count, SavedTestCount& saved, LockWaitClock& clock = SteadyLockWaitClock()) const
    {
        return SaveTestCount(ini, count, saved, {lockDir}, clock);
    }
    // Another tester's save under way: it holds the lock until the object goes.
    std::optional<RunLock> OtherSave() const { return RunLock::TakeFile(ini, {lockDir}, 0ms); }

    const ScratchFolder scratch{"counter"};
    const std::string ini = scratch.File("Tandrel.ini");
    const std::string lockDir = scratch.File("locks");
};

TEST_F(PassCounter, IniBesideTheProgram)
{
    EXPECT_EQ(CounterIniPath("/opt/t/Tandrel"), "/opt/t/Tandrel.ini");
    EXPECT_EQ(CounterIniPath("/opt/t/Tandrel.exe"), "/opt/t/Tandrel.ini");
    EXPECT_EQ(CounterIniPath("/opt/t.d/Tandrel"), "/opt/t.d/Tandrel.ini");
}

TEST_F(PassCounter, ReadsZeroUnlessAWholeNumberIsStoredAndKeepsOtherLines)
{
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
        Store(c.text);
        EXPECT_EQ(LoadTestCount(ini), c.count) << c.text;
    }

    Store("; kept\r\n[Total]\r\nTestCount=9\r\n");
    SavedTestCount saved{9, false};
    const CounterSave save = Save(10, saved);
    ASSERT_TRUE(save.written) << save.error;
    EXPECT_EQ(save.lockProblem, "");
    const FileContents file = ReadWholeFile(ini);
    ASSERT_TRUE(file.Read()) << file.reason;
    EXPECT_EQ(std::string(file.bytes.begin(), file.bytes.end()), "; kept\r\n[Total]\r\nTestCount=10\r\n");
    EXPECT_TRUE(fs::is_empty(lockDir)) << "the save left its lock file";

    const std::string missing = scratch.File("no/x.ini");
    const CounterSave failed = SaveTestCount(missing, 1, saved, {lockDir}, SteadyLockWaitClock());
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.error, "Unable to write to " + missing);

    // Read-only to the user: refused with the same message, the file kept.
    ::chmod(ini.c_str(), 0444);
    ASSERT_EQ(::chown(scratch.Path().c_str(), kNobody, kNobody), 0);
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        SavedTestCount before{10, false};
        const CounterSave refused = SaveTestCount(ini, 20, before, {scratch.File("nobody-locks")}, SteadyLockWaitClock());
        if (refused.written) return "replaced a read-only counter file";
        return refused.error == "Unable to write to " + ini ? "" : "error: " + refused.error;
    });
    if (failure) {
        EXPECT_EQ(*failure, "");
        EXPECT_EQ(LoadTestCount(ini), 10);
    }
}

// Testers started from one folder share its counter file: each save adds the
// passes of its run since its last save to what the file holds then,
// whatever order they save and close in. A reset is a save of 0 (the window
// makes it at once), so every pass after it is kept; one not yet written
// makes the run's next save write its count as it is. A save that failed
// keeps its passes for the next.
TEST_F(PassCounter, RunsFromOneFolderLoseNoPassInAnyOrder)
{
    struct Step {
        char run;  // 'A' or 'B'
        char what;  // 'p' passes, 'r' reset (not yet written), 's' save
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
        {"a reset written, then passes in both, A closes first", 100,
         {{'A', 'r'}, {'A', 's'}, {'B', 'p', 10}, {'B', 's'}, {'B', 'p', 3}, {'A', 'p', 2}, {'A', 's'}, {'B', 's'}}, 15},
        {"a reset written, then passes in both, B closes first", 100,
         {{'A', 'r'}, {'A', 's'}, {'B', 'p', 10}, {'B', 's'}, {'B', 'p', 3}, {'A', 'p', 2}, {'B', 's'}, {'A', 's'}}, 15},
        {"passes saved before a reset are gone with it", 20,
         {{'B', 'p', 2}, {'B', 's'}, {'A', 'r'}, {'A', 's'}, {'A', 'p', 1}, {'A', 's'}}, 1},
        {"a reset not yet written, then the other run's save", 20,
         {{'A', 'r'}, {'A', 'p', 1}, {'B', 'p', 2}, {'B', 's'}, {'A', 's'}}, 1},
        {"a reset not yet written, with no pass since", 20, {{'A', 'p', 4}, {'A', 'r'}, {'A', 's'}, {'B', 's'}}, 0},
        {"the count wraps", std::numeric_limits<int32_t>::max(), {{'A', 'p', 1}, {'A', 's'}},
         std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        StoreCount(c.stored);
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
            if (step.what == 's') {
                const CounterSave save = Save(run.count, run.saved);
                ASSERT_TRUE(save.written) << c.name << ": " << save.error;
            }
        }
        EXPECT_EQ(LoadTestCount(ini), c.expected) << c.name;
    }

    // A folder where the file should be: the save fails and the passes wait.
    fs::remove(ini);
    fs::create_directory(ini);
    SavedTestCount saved{0, false};
    const CounterSave failed = Save(3, saved);
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.error, "Unable to write to " + ini);
    fs::remove(ini);
    StoreCount(5);
    ASSERT_TRUE(Save(4, saved).written);
    EXPECT_EQ(LoadTestCount(ini), 9);
}

// The read-modify-write holds the lock, so a save that comes while another
// tester's is under way waits for it, 2 s and no longer, the last try at its
// very end. One that never has its turn writes nothing (a sum written then
// could be lost to the other's) and keeps its passes for the next save.
TEST_F(PassCounter, ASaveWaitsTwoSecondsForAnotherTestersSave)
{
    StoreCount(2);
    std::optional<RunLock> other = OtherSave();
    ASSERT_EQ(other->State(), RunLockState::Held) << other->Reason();
    FakeLockClock clock;
    SavedTestCount saved{0, false};
    const CounterSave timedOut = Save(3, saved, clock);
    EXPECT_EQ(clock.elapsed, 2000ms);
    EXPECT_FALSE(timedOut.written);
    EXPECT_EQ(timedOut.error, "Unable to write to " + ini);
    EXPECT_NE(timedOut.lockProblem.find("is held by another run"), std::string::npos) << timedOut.lockProblem;
    EXPECT_EQ(LoadTestCount(ini), 2);

    FakeLockClock endOfWait;
    endOfWait.onPause = [&](std::chrono::milliseconds elapsed) {
        if (elapsed == 2000ms) other.reset();
    };
    const CounterSave atTheEnd = Save(3, saved, endOfWait);
    EXPECT_TRUE(atTheEnd.written) << atTheEnd.error << " " << atTheEnd.lockProblem;
    EXPECT_EQ(LoadTestCount(ini), 5);

    // On the real clock: the other save writes while ours waits, and ours
    // adds to what it wrote.
    other = OtherSave();
    std::atomic<bool> otherDone{false};
    auto ours = std::async(std::launch::async, [&] {
        SavedTestCount mine{0, false};
        const CounterSave save = Save(1, mine);
        return save.written && otherDone.load();  // not done before the other save ended
    });
    std::this_thread::sleep_for(100ms);
    StoreCount(LoadTestCount(ini) + 10);
    otherDone = true;
    other.reset();
    EXPECT_TRUE(ours.get()) << "saved while the other tester's save held the lock";
    EXPECT_EQ(LoadTestCount(ini), 16);
}

// The lock folders are this user's own, so another account's file where
// the lock beside the counter file would be (a shared sticky program
// folder) neither stalls a save nor lets two saves run at once.
TEST_F(PassCounter, AnotherAccountsLockFileBesideIsNoWayPastTheLock)
{
    if (!test::CanActAsOtherUser()) GTEST_SKIP() << test::kNeedRoot;
    ASSERT_EQ(::chmod(scratch.Path().c_str(), 01777), 0);
    const std::string beside = scratch.File(".Tandrel.ini.lock");
    std::ofstream(beside) << "";
    ASSERT_EQ(::chown(beside.c_str(), test::kOtherUser, test::kOtherUser), 0);
    ASSERT_EQ(::chmod(beside.c_str(), 0666), 0);
    const test::FlockHolder theirs(test::kOtherUser, beside);
    ASSERT_TRUE(theirs.Holds());
    StoreCount(1);
    SavedTestCount saved{0, false};
    const CounterSave save = Save(2, saved);
    EXPECT_TRUE(save.written) << save.error;
    EXPECT_EQ(save.lockProblem, "");
    EXPECT_EQ(LoadTestCount(ini), 3);

    const std::optional<RunLock> other = OtherSave();
    ASSERT_EQ(other->State(), RunLockState::Held) << other->Reason();
    FakeLockClock clock;
    EXPECT_FALSE(Save(3, saved, clock).written);
    EXPECT_EQ(LoadTestCount(ini), 3);
}

// Without any place for the lock (no lock folder, and something else than
// this user's own file beside the counter file) the count is still written:
// nothing there is followed, waited on or written, and the save says it had
// no lock.
TEST_F(PassCounter, WithoutAPlaceForTheLockTheCountIsWrittenAndTheSaveSaysSo)
{
    const std::string beside = scratch.File(".Tandrel.ini.lock");
    const std::string precious = scratch.File("precious.txt");
    struct Case {
        const char* name;
        std::function<bool()> make;
        bool anotherUsers = false;  // held by that user
    };
    const Case cases[] = {
        {"a link to a file", [&] { return ::symlink(precious.c_str(), beside.c_str()) == 0; }},
        {"a dangling link", [&] { return ::symlink(scratch.File("gone").c_str(), beside.c_str()) == 0; }},
        {"a FIFO", [&] { return ::mkfifo(beside.c_str(), 0600) == 0; }},
        {"a folder", [&] { return ::mkdir(beside.c_str(), 0700) == 0; }},
        {"another user's file",
         [&] {
             std::ofstream(beside) << "";
             return ::chown(beside.c_str(), test::kOtherUser, test::kOtherUser) == 0 && ::chmod(beside.c_str(), 0666) == 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.anotherUsers && !test::CanActAsOtherUser()) continue;
        std::ofstream(precious, std::ios::binary | std::ios::trunc) << "mine";
        StoreCount(1);
        std::error_code ec;
        fs::remove_all(beside, ec);
        fs::remove(scratch.File("gone"), ec);
        ASSERT_TRUE(c.make());
        std::optional<test::FlockHolder> theirs;
        if (c.anotherUsers) {
            theirs.emplace(test::kOtherUser, beside);
            ASSERT_TRUE(theirs->Holds());
        }
        FakeLockClock clock;
        SavedTestCount saved{0, false};
        const CounterSave save = SaveTestCount(ini, 2, saved, {}, clock);
        EXPECT_EQ(clock.elapsed, 0ms) << "waited on what is there";
        EXPECT_TRUE(save.written) << save.error;
        EXPECT_NE(save.lockProblem.find("saved without a lock"), std::string::npos) << save.lockProblem;
        EXPECT_NE(save.lockProblem.find(beside), std::string::npos) << save.lockProblem;
        EXPECT_EQ(LoadTestCount(ini), 3);
        const FileContents kept = ReadWholeFile(precious);
        EXPECT_EQ(std::string(kept.bytes.begin(), kept.bytes.end()), "mine");
        EXPECT_FALSE(fs::exists(scratch.File("gone")));
    }
}

}  // namespace
}  // namespace velmora
