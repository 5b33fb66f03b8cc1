// A window thread that never comes back to the event loop cannot take a quit
// request; a signal seconds later must end the program all the same. Here the
// thread is held by opening a language.ini that is a FIFO no one writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e/program_rig.h"
#include "platform/bus_contract.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

TEST(StuckWindowThread, ASecondSigtermSecondsLaterEndsVelmora)
{
    const std::string missing = BuiltPrograms::Find().Missing();
    if (!missing.empty()) GTEST_SKIP() << "build the programs first; missing: " << missing;
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    const std::string language = rig.VelmoraDir() + "/language.ini";
    std::filesystem::remove(language);
    ASSERT_EQ(::mkfifo(language.c_str(), 0644), 0);
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, 20s)) << rig.Logs();

    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    // Past the three seconds after which an untaken request counts as stuck.
    std::optional<int> code = rig.velmora.Wait(4s);
    if (!code) {
        ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
        code = rig.velmora.Wait(5s);
    }
    ASSERT_TRUE(code) << "still running after two SIGTERMs\n" << rig.Logs();
}

}  // namespace
}  // namespace velmora
