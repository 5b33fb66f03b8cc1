// Two Velmoras started from one program folder: the first holds the folder
// for its run and writes its files at close as ever; the second leaves them
// all as they are, so the first's captures are not lost to the second's
// close. A first that was killed holds nothing; the lock holds where none
// can be made beside the program; another user holding the file beside it
// is no Velmora of this user's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "analyzer/app/core/kept_files.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "platform/tests/flock_holder.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kWait = kProgramWait;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SharedProgramFolder : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
        }
    }


    // A Velmora on the emulator's port: it opened the port once the
    // emulator reports its timing, and takes `count` captures.
    void TakeBoardCaptures(int count)
    {
        const std::optional<std::string> timer = rig.emulator.ReadLine(kWait);
        ASSERT_TRUE(timer && timer->rfind("timer ", 0) == 0) << timer.value_or("(nothing)") << "\n" << rig.Logs();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(rig.emulator.WriteLine("")) << rig.Logs();
            const std::optional<std::string> sent = rig.emulator.ReadLine(kWait);
            ASSERT_TRUE(sent && sent->rfind("sent ", 0) == 0) << sent.value_or("(nothing)") << "\n" << rig.Logs();
        }
        std::this_thread::sleep_for(500ms);  // the last capture's way into the history
    }

    // `count` captures sent to the first Velmora over the bus.
    void SendBusCaptures(int count)
    {
        ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u)))
                << rig.Logs();
    }

    // The program folder made the administrator's, read-only to `user`, its
    // stores and ir.ini links into a folder of the user's own: that folder.
    std::string LinkStoresIntoHome(uid_t user)
    {
        const std::string data = rig.Root() + "/home/velmora-data";
        if (::chown(rig.VelmoraDir().c_str(), 0, 0) != 0 || ::chmod(rig.VelmoraDir().c_str(), 0755) != 0 ||
            !fs::create_directory(data) || ::chown(data.c_str(), user, user) != 0)
            return "";
        for (const char* name : {"history", "lib", "userdef", "ir.ini"})
            fs::create_symlink(data + "/" + name, rig.VelmoraDir() + "/" + name);
        return data;
    }

    // The first takes 3 captures from the bus, the second 2 from the board;
    // the first ends on SIGTERM and its history holds its 3.
    void FirstAndSecondTakeCapturesAndTheFirstEnds()
    {
        ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
        SendBusCaptures(3);
        pty = rig.StartEmulator({"--type", "raw16", "--report"});
        ASSERT_FALSE(pty.empty()) << rig.Logs();
        ASSERT_TRUE(rig.StartSecondVelmora(pty)) << rig.SetupError();
        TakeBoardCaptures(2);
        if (HasFatalFailure()) return;
        EndsOnSigterm(rig.velmora);
        if (HasFatalFailure()) return;
        EXPECT_EQ(rig.HistoryCount(), 3) << rig.Logs();
    }

    std::string pty;  // the board emulator's, once started

    void EndsOnSigterm(ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }

};

TEST_F(SharedProgramFolder, TheSecondVelmoraWritesNoneOfTheFilesAndAKilledFirstHoldsNothing)
{
    FirstAndSecondTakeCapturesAndTheFirstEnds();
    if (HasFatalFailure()) return;
    const std::string history = Read(rig.VelmoraDir() + "/history");
    const std::string ini = Read(rig.VelmoraDir() + "/ir.ini");
    EndsOnSigterm(rig.secondVelmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << "the second Velmora wrote the history\n" << rig.Logs();
    EXPECT_EQ(Read(rig.VelmoraDir() + "/history"), history);
    EXPECT_EQ(Read(rig.VelmoraDir() + "/ir.ini"), ini);

    // A first run killed outright leaves the folder to the next.
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    rig.velmora.Kill();
    ASSERT_TRUE(rig.StartSecondVelmora(pty)) << rig.SetupError();
    TakeBoardCaptures(1);
    EndsOnSigterm(rig.secondVelmora);
    EXPECT_EQ(rig.HistoryCount(), 4) << rig.Logs();
}

// Where no lock file can be had beside the program, the second Velmora
// still keeps its files: an administrator's program folder the user may only
// read, its stores and ir.ini links into a folder of the user's own, or a
// user's own folder with something else in the lock file's place.
struct BesideCase {
    const char* name;
    // Lays the case out; the folder where ir.ini really lies, empty on failure.
    std::string (*make)(class LockFileBesideTheProgram&);
};

void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

class LockFileBesideTheProgram : public SharedProgramFolder, public ::testing::WithParamInterface<BesideCase> {
public:
    std::string LinkedStores() { return LinkStoresIntoHome(kNobody); }
    std::string InPlaceOfTheLock(const std::function<bool(const std::string&)>& make)
    {
        return make(rig.VelmoraDir() + "/" + kFolderLockFileName) ? rig.VelmoraDir() : "";
    }
};

const BesideCase kBesideCases[] = {
    {"ReadOnlyFolderWithLinkedStores", [](LockFileBesideTheProgram& t) { return t.LinkedStores(); }},
    {"DanglingLink",
     [](LockFileBesideTheProgram& t) {
         return t.InPlaceOfTheLock([](const std::string& p) { return ::symlink("/nonexistent/lock", p.c_str()) == 0; });
     }},
    {"LinkToDevNull",
     [](LockFileBesideTheProgram& t) {
         return t.InPlaceOfTheLock([](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; });
     }},
    {"Folder",
     [](LockFileBesideTheProgram& t) {
         return t.InPlaceOfTheLock([](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; });
     }},
    {"Fifo",
     [](LockFileBesideTheProgram& t) {
         return t.InPlaceOfTheLock([](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; });
     }},
    {"FileTheUserCannotOpen",
     [](LockFileBesideTheProgram& t) {
         return t.InPlaceOfTheLock([](const std::string& p) {
             std::ofstream(p) << "";
             return ::chmod(p.c_str(), 0600) == 0;  // root's
         });
     }},
};

TEST_P(LockFileBesideTheProgram, TheSecondVelmoraStillKeepsItsFiles)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    const std::string data = GetParam().make(*this);
    ASSERT_FALSE(data.empty());

    FirstAndSecondTakeCapturesAndTheFirstEnds();
    if (HasFatalFailure()) return;
    const std::string ini = Read(data + "/ir.ini");
    EXPECT_FALSE(ini.empty()) << rig.Logs();
    EndsOnSigterm(rig.secondVelmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << "the second Velmora wrote the history\n" << rig.Logs();
    EXPECT_EQ(Read(data + "/ir.ini"), ini);
    EXPECT_EQ(rig.Logs().find("no lock"), std::string::npos) << rig.Logs();
}

INSTANTIATE_TEST_SUITE_P(Cases, LockFileBesideTheProgram, ::testing::ValuesIn(kBesideCases),
                         [](const ::testing::TestParamInfo<BesideCase>& info) { return info.param.name; });

// No place for a lock at all: the user's lock folders are another user's
// (squatted in /tmp by an account that ran first), and none can be made in
// the read-only program folder. Velmora saves as a first one would and says
// on standard error why there is no lock.
TEST_F(SharedProgramFolder, WithNoPlaceForALockVelmoraSavesAndSaysWhy)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    constexpr uid_t kNewUser = 4243;  // one that never ran Velmora here
    ASSERT_TRUE(rig.RunProgramsAs(kNewUser)) << rig.SetupError();
    const std::string squatted = "/tmp/velmora-lock-" + std::to_string(kNewUser);
    std::error_code ec;
    fs::remove_all(squatted, ec);
    for (const std::string& dir : {squatted, rig.Root() + "/run/velmora-lock"}) {
        ASSERT_TRUE(fs::create_directory(dir)) << dir;
        ASSERT_EQ(::chown(dir.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    }
    struct Unsquat {
        std::string dir;
        ~Unsquat()
        {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } unsquat{squatted};
    ASSERT_FALSE(LinkStoresIntoHome(kNewUser).empty());

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    SendBusCaptures(3);
    EndsOnSigterm(rig.velmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << rig.Logs();
    const std::string logs = rig.Logs();
    for (const std::string& said : std::vector<std::string>{"no lock on the program folder " + rig.VelmoraDir(),
                                    squatted + " belongs to another user (uid 4242)",
                                    "run/velmora-lock belongs to another user (uid 4242)",
                                    "velmora/.velmora-lock: Permission denied"})
        EXPECT_NE(logs.find(said), std::string::npos) << said << " in:\n" << logs;
}

// Another account that can read the program folder opens the lock file an
// earlier Velmora left there (open to others) and holds it: the user's
// Velmora shows no box, takes 5 captures and saves them.
TEST_F(SharedProgramFolder, AnotherUserHoldingTheLockFileBesideTheProgramIsNoSecondVelmora)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    const std::string tool = MissingProgram({"Xvfb", "xdotool"});
    if (!tool.empty()) GTEST_SKIP() << "needs an X display to see the boxes on; not on PATH: " << tool;
    XDisplay x(1024, 768, false);
    ASSERT_EQ(x.Error(), "");
    rig.display = x.Name();
    const std::string lockFile = rig.VelmoraDir() + "/.velmora-lock";
    std::ofstream(lockFile) << "";
    ASSERT_EQ(::chown(lockFile.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(lockFile.c_str(), 0644), 0);
    const FlockHolder other(kOtherUser, lockFile);
    ASSERT_TRUE(other.Holds());

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    std::optional<XWindowPlace> window;
    for (auto deadline = std::chrono::steady_clock::now() + kWait;
         !(window = FindXWindow(x, kAnalyzerTitle)) && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(window) << "no Velmora window on " << x.Name() << "\n" << rig.Logs();
    SendBusCaptures(5);
    // The window and nothing else: a box at start would be a second one titled alike.
    const std::optional<std::string> windows =
        x.Run({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + kAnalyzerTitle + "$"});
    ASSERT_TRUE(windows);
    EXPECT_EQ(std::count(windows->begin(), windows->end(), '\n'), 1) << "a box was shown\n" << rig.Logs();

    EndsOnSigterm(rig.velmora);
    EXPECT_EQ(rig.HistoryCount(), 5) << rig.Logs();
    EXPECT_EQ(rig.Logs().find("no lock"), std::string::npos) << rig.Logs();
}

}  // namespace
}  // namespace velmora
