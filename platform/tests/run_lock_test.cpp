/*
 * Tests RunLock::Take on a lock file in a scratch folder. The cases cover holding the lock until
 * release, the lock disappearing when its holder is killed, a folder the account cannot write, and
 * paths that are not regular files. Each Take returns a lock whose State and Reason are checked,
 * and the lock is released when that value goes out of scope.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/run_lock.h"
#include "platform/tests/child_process.h"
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
// as another run's would. The file is made open to every account.
TEST_F(RunLockTest, OneRunHoldsItUntilItGoes)
{
    // The strict umask is in force only during Take. Because the file still comes out as 0644,
    // Take sets the mode itself rather than relying on the umask.
    const mode_t mask = ::umask(077);
    {
        const RunLock first = RunLock::Take(path);
        ::umask(mask);
        ASSERT_EQ(first.State(), RunLockState::Held) << first.Reason();
        EXPECT_EQ(RunLock::Take(path).State(), RunLockState::TakenByAnother);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
    EXPECT_EQ(RunLock::Take(path).State(), RunLockState::Held);
}

TEST_F(RunLockTest, AKilledRunLeavesNoLockBehind)
{
    // The pipe makes the parent wait until the child reports whether it holds the lock: 'h' means
    // held.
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
    // WaitChild returns nullopt because the child died of SIGKILL. Once it is gone, its lock is
    // free again.
    EXPECT_FALSE(WaitChild(holder, 5s));
    EXPECT_EQ(RunLock::Take(path).State(), RunLockState::Held);
}

// A folder this account may not write: no lock file can be made there, and
// that is no error; one that is there already is locked all the same.
TEST_F(RunLockTest, AReadOnlyFolderGivesNoLockUnlessTheFileIsThere)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    // The lambda returns an empty string on success and a message otherwise. It checks the
    // "Permission denied" reason when no file exists, and a real lock when one does.
    const auto asNobody = [&]() -> std::string {
        const RunLock lock = RunLock::Take(path);
        if (fs::exists(path)) {
            if (lock.State() != RunLockState::Held) return "the file there was not locked: " + lock.Reason();
            if (RunLock::Take(path).State() != RunLockState::TakenByAnother) return "a second lock was had";
            return "";
        }
        if (lock.State() != RunLockState::Unavailable) return "a lock without a file";
        return lock.Reason().find("Permission denied") == std::string::npos ? "reason: " + lock.Reason() : "";
    };
    EXPECT_EQ(RunAsNobody(asNobody), "");
    EXPECT_FALSE(fs::exists(path));
    { const RunLock made = RunLock::Take(path); }
    EXPECT_EQ(RunAsNobody(asNobody), "");
}

TEST_F(RunLockTest, NoLockOnAnythingButARegularFileAndNoWait)
{
    ASSERT_EQ(::mkfifo(scratch.File("fifo").c_str(), 0644), 0);
    fs::create_directory(scratch.File("folder"));
    std::ofstream(scratch.File("file")) << "";
    fs::create_symlink("file", scratch.File("link"));
    // None of these may be locked, the link included even though it points at a regular file, and
    // the FIFO must not block Take, which is expected to return within a second.
    for (const char* name : {"fifo", "folder", "link"}) {
        const auto start = std::chrono::steady_clock::now();
        const RunLock lock = RunLock::Take(scratch.File(name));
        EXPECT_EQ(lock.State(), RunLockState::Unavailable) << name;
        EXPECT_FALSE(lock.Reason().empty()) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << name;
    }
    EXPECT_TRUE(fs::is_fifo(scratch.File("fifo")));
}

}  // namespace
}  // namespace velmora
