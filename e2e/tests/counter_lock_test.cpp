// Three Tandrels started from one program folder count into its one counter
// file and are ended at once, as a session's end ends them. Each save takes
// its turn under a lock that lives where only this user can make it, waits
// out another's save as long as a save may take, and one that cannot have
// its turn writes nothing and says so. The programs run as an ordinary user.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/folders/run_lock.h"
#include "platform/tests/flock_holder.h"
#include "tester/core/code_reception.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;

// Another Tandrel's save under way, as the programs' user: it holds the
// counter's lock, taken as a save takes it, until the object goes.
class SaveUnderWay {
public:
    SaveUnderWay(const ProgramRig& rig, int user)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        const std::vector<std::string> lockDirs = {rig.Root() + "/run/velmora-lock",
                                                   "/tmp/velmora-lock-" + std::to_string(user < 0 ? ::geteuid() : user)};
        pid_ = ForkChild([&] {
            ::close(ready[0]);
            ::close(release_[1]);
            if (user >= 0 && !BecomeUser(user)) return 1;
            const RunLock lock = RunLock::TakeFile(rig.TandrelIni(), lockDirs, 0ms);
            if (lock.State() != RunLockState::Held) return 1;
            (void)!::write(ready[1], "h", 1);
            char byte = 0;
            (void)!::read(release_[0], &byte, 1);  // until the parent writes or goes
            return 0;
        });
        ::close(ready[1]);
        ::close(release_[0]);
        holds_ = pid_ > 0 && WaitForByte(ready[0], 10000);
        ::close(ready[0]);
    }
    ~SaveUnderWay() { Release(); }
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    bool Holds() const { return holds_; }
    // The save ends: the lock goes as a save lets it go.
    void Release()
    {
        if (release_[1] >= 0) ::close(release_[1]);
        release_[1] = -1;
        if (pid_ > 0) WaitChild(pid_, 10s);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holds_ = false;
};

class ThreeTandrels : public TandrelsInOneFolderTest {
protected:
    // From 100, 13 passes in each, taken in turns: a round reaches each
    // Tandrel once, the next round after the pass hold. The tenth passes
    // have written 130.
    void ThreeCount13From100()
    {
        StoreCount(100);
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.StartSecondTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.StartThirdTandrel(layout, "")) << rig.SetupError();
        for (const std::string& bus : buses) ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait, bus)) << rig.Logs();
        for (int round = 0; round < 13; ++round) {
            if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kPassHoldMs + 100));
            for (const std::string& bus : buses) ASSERT_TRUE(rig.Pass(code, 1, bus)) << round << "\n" << rig.Logs();
        }
        ASSERT_EQ(LoadTestCount(rig.TandrelIni()), 130) << rig.Logs();
    }

    // SIGTERM to all three at once.
    void EndAllAtOnce()
    {
        for (ChildProcess* t : tandrels) ASSERT_TRUE(t->Signal(SIGTERM));
    }
    // Each one's exit status, once all have ended.
    std::vector<int> ExitStatuses()
    {
        std::vector<int> statuses;
        for (ChildProcess* t : tandrels) statuses.push_back(t->Wait(kWait).value_or(-1));
        return statuses;
    }

    const std::vector<std::string> buses = {rig.BusDir(), rig.SecondBusDir(), rig.ThirdBusDir()};
    ChildProcess* const tandrels[3] = {&rig.tandrel, &rig.secondTandrel, &rig.thirdTandrel};
    const std::vector<int> allZero = {0, 0, 0};
};

// The program folder shared and sticky, as /tmp is, and another account's
// file where the lock beside the counter file would be: the saves take
// their turns in the lock folders of this user's own.
TEST_F(ThreeTandrels, AnotherAccountsFileBesideTheCounterCostsNoPass)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    ASSERT_EQ(::chown(rig.TandrelDir().c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(rig.TandrelDir().c_str(), 01777), 0);
    const std::string beside = rig.TandrelDir() + "/.Tandrel.ini.lock";
    std::ofstream(beside) << "";
    ASSERT_EQ(::chown(beside.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(beside.c_str(), 0666), 0);
    const FlockHolder theirs(kOtherUser, beside);
    ASSERT_TRUE(theirs.Holds());

    ThreeCount13From100();
    if (HasFatalFailure()) return;
    EndAllAtOnce();
    EXPECT_EQ(ExitStatuses(), allZero) << rig.Logs();
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 139) << rig.Logs();
    EXPECT_EQ(rig.Logs().find("pass counter"), std::string::npos) << rig.Logs();
}

// Another Tandrel's save that holds the lock for longer than a second (a
// slow disk) is waited out: every pass of the three is written.
TEST_F(ThreeTandrels, ASaveWaitsOutAnotherSaveOfMoreThanASecond)
{
    ThreeCount13From100();
    if (HasFatalFailure()) return;
    SaveUnderWay other(rig, ::geteuid() == 0 ? static_cast<int>(kNobody) : -1);
    ASSERT_TRUE(other.Holds());
    EndAllAtOnce();
    std::this_thread::sleep_for(1300ms);
    other.Release();
    EXPECT_EQ(ExitStatuses(), allZero) << rig.Logs();
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 139) << rig.Logs();
    EXPECT_EQ(rig.Logs().find("pass counter"), std::string::npos) << rig.Logs();
}

// A save that never has its turn writes nothing rather than a sum another
// save would overwrite, says so and ends with status 1.
TEST_F(ThreeTandrels, ASaveThatNeverHasItsTurnSaysSo)
{
    ThreeCount13From100();
    if (HasFatalFailure()) return;
    SaveUnderWay stuck(rig, ::geteuid() == 0 ? static_cast<int>(kNobody) : -1);
    ASSERT_TRUE(stuck.Holds());
    EndAllAtOnce();
    EXPECT_EQ(ExitStatuses(), (std::vector<int>{1, 1, 1})) << rig.Logs();
    stuck.Release();
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 130) << rig.Logs();
    const std::string logs = rig.Logs();
    size_t said = 0;
    for (size_t at = 0; (at = logs.find("Unable to write to " + rig.TandrelIni() + ": ", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 3u) << logs;
    EXPECT_NE(logs.find("is held by another run"), std::string::npos) << logs;
}

}  // namespace
}  // namespace velmora
