// A quit signal ends both programs even when nothing they save can be
// written: each tries its files once, says on stderr what failed, shows no
// box (offscreen no one could close it) and exits with status 1. The program
// folder is read-only to them (Velmora's only once it runs: a folder it
// cannot write at start is left alone from the start); as root the programs
// run as "nobody", since root writes anywhere.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus/bus_contract.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

// Generous for the sanitizer build; a program that waits on a box never ends.
constexpr auto kStart = kProgramWait;
constexpr auto kEnd = kProgramWait;

class SignalOnFailedClose : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Not root: a folder of ours without write permission is closed to us too.
        for (const std::string& dir : {rig.VelmoraDir(), rig.TandrelDir()})
            ASSERT_EQ(::chmod(dir.c_str(), 0555), 0) << dir;
    }
    void TearDown() override
    {
        for (const std::string& dir : {rig.VelmoraDir(), rig.TandrelDir()}) ::chmod(dir.c_str(), 0755);
    }

    std::string Log(const char* name) const
    {
        std::ifstream in(rig.Root() + "/" + name + ".log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    void EndsOnSigterm(ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kEnd);
        ASSERT_TRUE(code) << "still running " << kEnd.count() << " s after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 1) << rig.Logs();
    }

};

TEST_F(SignalOnFailedClose, VelmoraTriesEachFileOnceAndEnds)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(rig.VelmoraDir().c_str(), 0755), 0);
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kStart)) << rig.Logs();
    ASSERT_EQ(::chmod(rig.VelmoraDir().c_str(), 0555), 0);
    EndsOnSigterm(rig.velmora);
    const std::string log = Log("velmora");
    for (const char* file : {"ir.ini was not saved", "history was not saved", "lib was not saved",
                             "userdef was not saved"})
        EXPECT_EQ(Count(log, file), 1u) << file << "\n" << log;
    EXPECT_FALSE(std::filesystem::exists(rig.VelmoraDir() + "/ir.ini"));
}

TEST_F(SignalOnFailedClose, TandrelSaysItsCounterWasNotWrittenAndEnds)
{
    ASSERT_TRUE(rig.StartTandrel("", "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kStart)) << rig.Logs();
    EndsOnSigterm(rig.tandrel);
    EXPECT_EQ(Count(Log("tandrel"), "Unable to write to " + rig.TandrelIni()), 1u) << rig.Logs();
}

// The error box of a bad layout on the command line is up when the signal
// comes; it must not hold the tester either.
TEST_F(SignalOnFailedClose, TandrelEndsWhileTheBoxOfABadLayoutIsUp)
{
    ASSERT_TRUE(rig.StartTandrel(rig.Root() + "/missing.cod", "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kStart)) << rig.Logs();
    EndsOnSigterm(rig.tandrel);
    EXPECT_EQ(Count(Log("tandrel"), "Unable to write to " + rig.TandrelIni()), 1u) << rig.Logs();
}

}  // namespace
}  // namespace velmora
