// Programs built in a folder other accounts cannot enter (a clone in root's
// home, or in any folder mktemp -d made) still start as an ordinary account:
// the rig runs each from its copy in the rig's own folders, which it opens to
// that account.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus/bus_contract.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

class PrivateBuildFolder : public ProgramsTest {};

// A hard link where the file systems allow it, else a copy; the program's
// name stays, so the rig finds its files as it finds them beside the build.
std::string Placed(const std::string& program, const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path to = dir / fs::path(program).filename();
    fs::create_hard_link(program, to, ec);
    if (ec) fs::copy_file(program, to, fs::copy_options::overwrite_existing, ec);
    return ec ? std::string() : to.string();
}

TEST_F(PrivateBuildFolder, EveryProgramStartsAsAnOrdinaryAccount)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    const ScratchFolder closed("velmora-private-build", 0700);
    ASSERT_FALSE(closed.Path().empty());
    const BuiltPrograms built = BuiltPrograms::Find();
    const fs::path root = closed.Path();
    const BuiltPrograms hidden{Placed(built.velmora, root / "analyzer"), Placed(built.tandrel, root / "tester"),
                               Placed(built.emulator, root / "tools")};
    ASSERT_EQ(hidden.Missing(), "");

    ProgramRig rig(RigFolders{}, hidden);
    ASSERT_EQ(rig.SetupError(), "");
    ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
    const std::string pty = rig.StartEmulator({"--type", "raw16"});
    ASSERT_FALSE(pty.empty()) << rig.Logs();
    ASSERT_TRUE(rig.StartTandrel("", "")) << rig.SetupError();
    ASSERT_TRUE(rig.StartVelmora(pty)) << rig.SetupError();
    EXPECT_TRUE(rig.WaitForBusWindow(kTesterTitle, kProgramWait)) << rig.Logs();
    EXPECT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kProgramWait)) << rig.Logs();
}

}  // namespace
}  // namespace velmora
