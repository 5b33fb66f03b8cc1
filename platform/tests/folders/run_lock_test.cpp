#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/folders/run_lock.h"
#include "platform/tests/child_process.h"
#include "platform/tests/fake_lock_clock.h"
#include "platform/tests/flock_holder.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class RunLockTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"run-lock"};
    const std::string path = scratch.File(".lock");
};

// flock goes by open file, so a second lock in this process meets the first
// as another run's would. The file is made closed to every other account,
// whatever the umask, and removed by the run that held it.
TEST_F(RunLockTest, OneRunHoldsItUntilItGoes)
{
    const mode_t mask = ::umask(0);
    {
        const RunLock first = RunLock::Take(path);
        ::umask(mask);
        ASSERT_EQ(first.State(), RunLockState::Held) << first.Reason();
        EXPECT_EQ(RunLock::Take(path).State(), RunLockState::TakenByAnother);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(fs::exists(path)) << "the run left its lock file";
    EXPECT_EQ(RunLock::Take(path).State(), RunLockState::Held);
}

TEST_F(RunLockTest, AKilledRunLeavesNoLockBehind)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ForkChild([&] {
        const RunLock lock = RunLock::Take(path);
        (void)!::write(ready[1], lock.State() == RunLockState::Held ? "h" : "x", 1);
        ::pause();
        return 0;
    });
    ::close(ready[1]);
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(state, 'h');
    EXPECT_EQ(RunLock::Take(path).State(), RunLockState::TakenByAnother);
    ::kill(holder, SIGKILL);
    EXPECT_FALSE(WaitChild(holder, 5s));
    EXPECT_EQ(RunLock::Take(path).State(), RunLockState::Held);
}

// As nobody, in each place a lock file is not this user's own regular file
// closed to others: no lock (the reason says why), nothing waited on, and
// what is there is left as it was.
TEST_F(RunLockTest, NoLockOnAnythingButThisUsersOwnClosedFile)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    const auto ours = [](const std::string& file, mode_t mode) {
        std::ofstream(file) << "";
        return ::chown(file.c_str(), kNobody, kNobody) == 0 && ::chmod(file.c_str(), mode) == 0;
    };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, "not a regular file"},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); }, "not a regular file"},
        {"a link to a file of ours",
         [&](const std::string& p) {
             return ours(p + "-target", 0600) && ::symlink((p + "-target").c_str(), p.c_str()) == 0;
         },
         "Too many levels of symbolic links"},
        {"a dangling link", [](const std::string& p) { return ::symlink("/nonexistent/lock", p.c_str()) == 0; },
         "Too many levels of symbolic links"},
        {"a link to /dev/null", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
         "Too many levels of symbolic links"},
        {"a file of another user it may read",
         [](const std::string& p) {
             std::ofstream(p) << "";
             return ::chown(p.c_str(), kOtherUser, kOtherUser) == 0 && ::chmod(p.c_str(), 0644) == 0;
         },
         "belongs to another user (uid 4242)"},
        {"a file of ours open to others", [&](const std::string& p) { return ours(p, 0644); },
         "open to other users (mode 0644)"},
        {"a file of ours it cannot open", [&](const std::string& p) { return ours(p, 0000); }, "Permission denied"},
        {"none in a folder it may not write", [](const std::string&) { return true; }, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = scratch.File(std::string("case-") + std::to_string(&c - cases));
        ASSERT_TRUE(c.make(file));
        const auto before = fs::symlink_status(file).type();
        const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
            const auto start = std::chrono::steady_clock::now();
            const RunLock lock = RunLock::Take(file);
            if (std::chrono::steady_clock::now() - start > 1s) return "it waited";
            if (lock.State() != RunLockState::Unavailable) return "a lock was had";
            if (lock.Reason().find(c.reason) == std::string::npos) return "reason: " + lock.Reason();
            return "";
        });
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, "");
        EXPECT_EQ(fs::symlink_status(file).type(), before);
    }
}

// The lock of a program folder, as nobody (the user) with another account
// beside: a folder of runs is one lock whatever holds the file beside it,
// whatever its spelling and whichever lock folders each run could use.
class FolderLockTest : public RunLockTest {
protected:
    void SetUp() override
    {
        if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
        for (const char* dir : {"run", "tmp", "program", "home"}) fs::create_directory(scratch.File(dir));
        for (const char* dir : {"run", "tmp", "home"}) {
            ASSERT_EQ(::chown(scratch.File(dir).c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chmod(scratch.File(dir).c_str(), 0700), 0);
        }
    }

    // The first run's lock and a second run's state, as nobody: "" when the
    // first holds it and the second meets it.
    static std::string FirstAndSecond(const std::string& folder, const std::vector<std::string>& firstDirs,
                                      const std::string& secondFolder, const std::vector<std::string>& secondDirs)
    {
        const RunLock first = RunLock::TakeFolder(folder, firstDirs, ".velmora-lock");
        if (first.State() != RunLockState::Held) return "the first run has no lock: " + first.Reason();
        const RunLock second = RunLock::TakeFolder(secondFolder, secondDirs, ".velmora-lock");
        if (second.State() != RunLockState::TakenByAnother) return "the second run did not meet the first's lock";
        return "";
    }

    const std::string program = scratch.File("program");
    const std::string lockDir = scratch.File("run/velmora-lock");
    const std::string tmpDir = scratch.File("tmp/velmora-lock");
};

TEST_F(FolderLockTest, AnotherUserHoldingTheFileBesideTheProgramIsNoRunOfOurs)
{
    const std::string beside = program + "/.velmora-lock";
    for (const uid_t owner : {kNobody, kOtherUser}) {
        SCOPED_TRACE(owner);
        std::ofstream(beside) << "";
        ASSERT_EQ(::chown(beside.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(beside.c_str(), 0644), 0);
        const FlockHolder holder(kOtherUser, beside);
        ASSERT_TRUE(holder.Holds());
        EXPECT_EQ(RunAsNobody([&] { return FirstAndSecond(program + "/", {lockDir}, program + "/", {lockDir}); }),
                  "");
        fs::remove(beside);
    }
}

// The program folder read-only to the user (installed by an administrator),
// and one folder by two spellings: the lock lives in the user's lock folder.
TEST_F(FolderLockTest, AReadOnlyProgramFolderAndTwoSpellingsOfOneFolderHaveOneLock)
{
    fs::create_symlink(program, scratch.File("home/program"));
    EXPECT_EQ(RunAsNobody([&] { return FirstAndSecond(program + "/", {lockDir}, program + "/", {lockDir}); }), "");
    EXPECT_EQ(RunAsNobody([&] {
                  return FirstAndSecond(program + "/", {lockDir}, scratch.File("home/program/"), {lockDir});
              }),
              "");
    EXPECT_FALSE(fs::exists(program + "/.velmora-lock"));
    struct stat st {};
    ASSERT_EQ(::lstat(lockDir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A run started without XDG_RUNTIME_DIR meets one started with it in the
// lock folder both use, whichever starts first (no lock file can be had
// beside the program here: a FIFO is in its place).
TEST_F(FolderLockTest, RunsWithDifferentLockFoldersMeetInTheOneTheyShare)
{
    ASSERT_EQ(::mkfifo((program + "/.velmora-lock").c_str(), 0666), 0);
    EXPECT_EQ(RunAsNobody([&] { return FirstAndSecond(program, {lockDir, tmpDir}, program, {tmpDir}); }), "");
    EXPECT_EQ(RunAsNobody([&] { return FirstAndSecond(program, {tmpDir}, program, {lockDir, tmpDir}); }), "");
}

// A lock folder that is not the user's own is not used, and the others
// still are; with no place at all there is no lock and the reason names
// every place.
TEST_F(FolderLockTest, UntrustedLockFoldersAreNotUsedAndNoPlaceAtAllIsSaid)
{
    const std::string link = scratch.File("run/link");
    const std::string foreign = scratch.File("run/foreign");
    const std::string open = scratch.File("run/open");
    fs::create_symlink(scratch.File("home"), link);
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(foreign.c_str(), 0777), 0);
    fs::create_directory(open);
    ASSERT_EQ(::chown(open.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
    const std::vector<std::string> untrusted = {link, foreign, open};

    ASSERT_EQ(::chmod(program.c_str(), 0777), 0);
    EXPECT_EQ(RunAsNobody([&] { return FirstAndSecond(program, untrusted, program, untrusted); }), "");

    EXPECT_FALSE(fs::exists(program + "/.velmora-lock")) << "the run left its lock file";
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    const std::optional<std::string> reason = RunAsNobody([&]() -> std::string {
        const RunLock lock = RunLock::TakeFolder(program, untrusted, ".velmora-lock");
        if (lock.State() != RunLockState::Unavailable) return "a lock was had";
        return lock.Reason();
    });
    ASSERT_TRUE(reason);
    for (const char* said : {"run/link is not a folder", "run/foreign belongs to another user (uid 4242)",
                             "run/open is open to other users (mode 0755)", "program/.velmora-lock: Permission denied"})
        EXPECT_NE(reason->find(said), std::string::npos) << said << " in: " << *reason;
    EXPECT_TRUE(fs::is_empty(scratch.File("home"))) << "a lock was made through the link";
}

// The lock of one file that runs take in turn for its read-modify-write, as
// nobody: in the user's lock folders under a name of the file's folder and
// the file's name, and beside the file, another run's hold waited for until
// the wait given has passed.
class FileLockTest : public FolderLockTest {
protected:
    const std::string file = program + "/Tandrel.ini";
};

TEST_F(FileLockTest, RunsOfOneFileMeetWhereverTheyLockAndOtherFilesAreNotHeldUp)
{
    fs::create_symlink(program, scratch.File("home/program"));
    const std::string longName = program + "/" + std::string(250, 'n');
    EXPECT_EQ(RunAsNobody([&]() -> std::string {
                  // The program folder is the administrator's: no lock beside the file.
                  std::optional<RunLock> first = RunLock::TakeFile(file, {lockDir, tmpDir}, 0ms);
                  if (first->State() != RunLockState::Held) return "the first has no lock: " + first->Reason();
                  // Another session (no runtime folder) by another spelling of the folder.
                  const RunLock second = RunLock::TakeFile(scratch.File("home/program/Tandrel.ini"), {tmpDir}, 0ms);
                  if (second.State() != RunLockState::TakenByAnother) return "the second did not meet the first";
                  if (second.Reason().find(tmpDir + "/") != 0 || second.Reason().find("is held by another run") == std::string::npos)
                      return "reason: " + second.Reason();
                  if (RunLock::TakeFile(program + "/Other.ini", {tmpDir}, 0ms).State() != RunLockState::Held)
                      return "another file in the folder was held up";
                  const RunLock longFirst = RunLock::TakeFile(longName, {tmpDir}, 0ms);
                  if (longFirst.State() != RunLockState::Held) return "a long name has no lock: " + longFirst.Reason();
                  if (RunLock::TakeFile(longName, {tmpDir}, 0ms).State() != RunLockState::TakenByAnother)
                      return "runs of a long name did not meet";
                  first.reset();
                  if (RunLock::TakeFile(file, {tmpDir}, 0ms).State() != RunLockState::Held) return "not free once gone";
                  return "";
              }),
              "");
    EXPECT_TRUE(fs::is_empty(tmpDir)) << "a lock file was left behind";
    EXPECT_TRUE(fs::is_empty(lockDir)) << "a lock file was left behind";
}

TEST_F(FileLockTest, AHeldLockIsWaitedForToTheEndOfTheWaitAndNoLonger)
{
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> releasedAt;  // none: never
        RunLockState state;
        std::chrono::milliseconds waited;
    };
    const Case cases[] = {
        {"never let go", std::nullopt, RunLockState::TakenByAnother, 500ms},
        {"let go at the wait's very end", 500ms, RunLockState::Held, 500ms},
        {"let go early", 100ms, RunLockState::Held, 100ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunAsNobody([&]() -> std::string {
                      std::optional<RunLock> other = RunLock::TakeFile(file, {lockDir}, 0ms);
                      if (other->State() != RunLockState::Held) return "no first lock: " + other->Reason();
                      FakeLockClock clock;
                      clock.onPause = [&](std::chrono::milliseconds elapsed) {
                          if (c.releasedAt && elapsed >= *c.releasedAt) other.reset();
                      };
                      const RunLock lock = RunLock::TakeFile(file, {lockDir}, 500ms, clock);
                      if (lock.State() != c.state) return "state " + std::to_string(static_cast<int>(lock.State()));
                      if (clock.elapsed != c.waited) return "waited " + std::to_string(clock.elapsed.count()) + " ms";
                      return "";
                  }),
                  "");
    }
}

// The program folder shared and sticky, another account's lock file beside
// the file, open to all and held: runs of ours still meet in their lock
// folders; with none of those usable there is no lock, and the reason says
// whose file is in the way.
TEST_F(FileLockTest, AnotherUsersFileBesideTheFileIsNoObstacle)
{
    ASSERT_EQ(::chmod(program.c_str(), 01777), 0);
    const std::string beside = program + "/.Tandrel.ini.lock";
    std::ofstream(beside) << "";
    ASSERT_EQ(::chown(beside.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(beside.c_str(), 0666), 0);
    const FlockHolder holder(kOtherUser, beside);
    ASSERT_TRUE(holder.Holds());
    EXPECT_EQ(RunAsNobody([&]() -> std::string {
                  const auto start = std::chrono::steady_clock::now();
                  const RunLock first = RunLock::TakeFile(file, {lockDir, tmpDir}, 10s);
                  if (first.State() != RunLockState::Held) return "the first has no lock: " + first.Reason();
                  if (RunLock::TakeFile(file, {tmpDir}, 0ms).State() != RunLockState::TakenByAnother)
                      return "the second did not meet the first";
                  const RunLock none = RunLock::TakeFile(file, {}, 10s);
                  if (std::chrono::steady_clock::now() - start > 5s) return "it waited on the other account's lock";
                  if (none.State() != RunLockState::Unavailable) return "a lock without a lock folder";
                  if (none.Reason() != beside + " belongs to another user (uid 4242)") return "reason: " + none.Reason();
                  return "";
              }),
              "");
}

}  // namespace
}  // namespace velmora
