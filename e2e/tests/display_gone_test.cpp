// The display going away (a logout that ends the X server before the
// programs, an X server that dies) ends the session as SIGTERM does: both
// programs write what their signal close writes, once, and end by
// themselves. They run as an ordinary user on an Xvfb of the test's own,
// which the test ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "tester/core/pass_counter.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

constexpr auto kWait = kProgramWait;

class DisplayGone : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string tool = MissingProgram({"Xvfb"});
        if (!tool.empty()) GTEST_SKIP() << "needs an X server to end; not on PATH: " << tool << " (scripts/packages.sh)";
        if (::geteuid() == 0) {
            for (const std::string& dir : {rig.VelmoraDir(), rig.TandrelDir()})
                ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0) << dir;
        }
        x = std::make_unique<XDisplay>(1024, 768, false);
        ASSERT_EQ(x->Error(), "");
        rig.display = x->Name();
    }

    // Ends the display and waits for `program` to end by itself.
    void EndTheDisplay(ChildProcess& program)
    {
        ASSERT_TRUE(x->End());
        const std::optional<int> code = program.Wait(kWait);
        ASSERT_TRUE(code) << "still running with its display gone\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
        EXPECT_NE(rig.Logs().find("The X11 connection broke"), std::string::npos) << rig.Logs();
    }

    std::unique_ptr<XDisplay> x;
};

TEST_F(DisplayGone, VelmoraWritesItsFilesAndEnds)
{
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    for (uint8_t key : {0x10, 0x11, 0x12})
        ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, key), 0x5A5AA5A5u)))
            << rig.Logs();
    EndTheDisplay(rig.velmora);
    EXPECT_EQ(rig.HistoryCount(), 3) << rig.Logs();
    for (const char* file : {"ir.ini", "lib", "userdef"})
        EXPECT_TRUE(fs::is_regular_file(rig.VelmoraDir() + "/" + file)) << file << "\n" << rig.Logs();
    // A run that ends removes its lock; this one ended without unwinding.
    EXPECT_FALSE(fs::exists(rig.VelmoraDir() + "/.velmora-lock")) << rig.Logs();
}

TEST_F(DisplayGone, TandrelWritesItsPassesAndEnds)
{
    std::ofstream(rig.TandrelIni(), std::ios::binary) << "[Total]\r\nTestCount=20\r\n";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(rig.TandrelIni().c_str(), kNobody, kNobody), 0);
    }
    const std::string layout = rig.Root() + "/remote.cod";
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    const IrCodeMessage code = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    ASSERT_TRUE(rig.Pass({code.begin(), code.end()}, 3)) << rig.Logs();
    EndTheDisplay(rig.tandrel);
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 23) << rig.Logs();
}

}  // namespace
}  // namespace velmora
