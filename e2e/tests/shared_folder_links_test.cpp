// The programs as an ordinary user whose files lie behind links through a
// folder every account may write (sticky, as /tmp), while another account
// puts a link of its own there, to the user's own ~/precious.txt: where the
// store's link leads, in a program folder that is itself such a folder,
// before the start or while the program runs. No save follows that link:
// the precious file stays byte for byte, and the program says the file was
// not saved (at start, by leaving it as it is: its box names it; at close,
// on standard error).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus/bus_contract.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;
// The other account, who owns nothing here but the links it makes.
constexpr int kAttacker = 4242;
constexpr const char kPrecious[] = "the user's own notes\nnot to be lost\n";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A rig whose programs run as nobody, with the shared folder tmp (root's,
// as /tmp) and the user's precious file in the user's home.
class SharedFolderLinks : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    }

    static void Prepare(ProgramRig& rig)
    {
        ASSERT_EQ(rig.SetupError(), "");
        ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
        ASSERT_TRUE(fs::create_directory(Shared(rig)));
        ASSERT_EQ(::chmod(Shared(rig).c_str(), 01777), 0);
        std::ofstream(Precious(rig), std::ios::binary) << kPrecious;
        ASSERT_EQ(::chown(Precious(rig).c_str(), kNobody, kNobody), 0);
    }
    static std::string Shared(const ProgramRig& rig) { return rig.Root() + "/tmp"; }
    static std::string Precious(const ProgramRig& rig) { return rig.Root() + "/home/precious.txt"; }

    // A link of the user's own, as the user would make it.
    static void UsersLink(const std::string& to, const std::string& at)
    {
        fs::create_symlink(to, at);
        ASSERT_EQ(::lchown(at.c_str(), kNobody, kNobody), 0);
    }

    // The other account's link at `at` to the precious file.
    static void AttackersLink(const ProgramRig& rig, const std::string& at)
    {
        const std::string to = Precious(rig);
        const std::optional<std::string> made = RunAs(kAttacker, [&]() -> std::string {
            return ::symlink(to.c_str(), at.c_str()) == 0 ? "" : std::string(std::strerror(errno));
        });
        ASSERT_TRUE(made) << "cannot act as user " << kAttacker;
        ASSERT_EQ(*made, "") << at;
    }

    // SIGTERM, then the exit status.
    static std::optional<int> EndsOnSigterm(const ProgramRig& rig, ChildProcess& child)
    {
        EXPECT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        EXPECT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        return code;
    }
};

TEST_F(SharedFolderLinks, VelmoraNeverWritesThroughAnotherUsersLink)
{
    struct Case {
        const char* what;
        const char* store;
        bool programFolderShared;  // else the store is a link into the shared folder
        bool whileRunning;         // else the other's link is there before the start
    };
    const Case cases[] = {
        {"history behind a link into /tmp, taken before the start", "history", false, false},
        {"history behind a link into /tmp, taken while it runs", "history", false, true},
        {"lib in a shared program folder, taken before the start", "lib", true, false},
        {"lib in a shared program folder, taken while it runs", "lib", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        Prepare(rig);
        if (HasFatalFailure()) return;
        const std::string folder = c.programFolderShared ? rig.VelmoraDir() : Shared(rig);
        if (c.programFolderShared) {
            ASSERT_EQ(::chmod(rig.VelmoraDir().c_str(), 01777), 0);
        } else {
            UsersLink(Shared(rig) + "/" + c.store, rig.VelmoraDir() + "/" + c.store);
        }
        const std::string taken = folder + "/" + c.store;
        if (!c.whileRunning) AttackersLink(rig, taken);

        struct stat before {};
        ASSERT_EQ(::stat(Precious(rig).c_str(), &before), 0);

        // A capture, so that the history the close would write is new.
        ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
        ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u)))
            << rig.Logs();
        if (c.whileRunning) AttackersLink(rig, taken);
        const std::optional<int> code = EndsOnSigterm(rig, rig.velmora);

        struct stat after {};
        ASSERT_EQ(::stat(Precious(rig).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced through the other's link\n" << rig.Logs();
        EXPECT_TRUE(Read(Precious(rig)) == kPrecious) << "written through the other's link\n" << rig.Logs();
        EXPECT_TRUE(fs::is_symlink(taken));
        const std::string logs = Read(rig.Root() + "/velmora.log");
        if (c.whileRunning) {
            // Found fine at start; the close meets the link and says so.
            EXPECT_EQ(code, std::optional<int>(1)) << logs;
            EXPECT_NE(logs.find(std::string(c.store) + " was not saved: cannot replace " + rig.VelmoraDir() + "/" +
                                c.store + ": another user's link in the sticky folder " + folder +
                                ": Permission denied"),
                      std::string::npos)
                << logs;
        } else {
            // Left as it is from the start (its box says so): the close does
            // not try it.
            EXPECT_EQ(code, std::optional<int>(0)) << logs;
            EXPECT_EQ(logs.find("not saved"), std::string::npos) << logs;
        }
        EXPECT_TRUE(fs::is_regular_file(rig.VelmoraDir() + "/ir.ini")) << "the rest is written\n" << logs;
    }
}

TEST_F(SharedFolderLinks, TandrelNeverWritesItsCounterThroughAnotherUsersLink)
{
    ProgramRig rig;
    Prepare(rig);
    if (HasFatalFailure()) return;
    UsersLink(Shared(rig) + "/Tandrel.ini", rig.TandrelIni());
    AttackersLink(rig, Shared(rig) + "/Tandrel.ini");
    ASSERT_TRUE(rig.StartTandrel("", "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    const std::optional<int> code = EndsOnSigterm(rig, rig.tandrel);
    EXPECT_TRUE(Read(Precious(rig)) == kPrecious) << "written through the other's link\n" << rig.Logs();
    EXPECT_EQ(code, std::optional<int>(1)) << rig.Logs();
    EXPECT_NE(rig.Logs().find("Unable to write to " + rig.TandrelIni()), std::string::npos) << rig.Logs();
}

}  // namespace
}  // namespace velmora
