// Two Tandrels started from one program folder count into its one counter
// file; whatever order they close in, no pass of either is lost. The second
// runs in another session of the same user (a runtime folder, so a bus, of
// its own), so that it takes codes too. The programs run as an ordinary user.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus_contract.h"
#include "platform/message_bus.h"
#include "tester/core/pass_counter.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;

class SecondTandrel : public OrdinaryUserRigTest {
protected:
    void SetUp() override
    {
        OrdinaryUserRigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(rig.TandrelDir().c_str(), kNobody, kNobody), 0);
        }
        std::string error;
        ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    }

    void EndsOnSigterm(ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }

    const std::string layout = rig.Root() + "/remote.cod";
    const IrCodeMessage message = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    const std::vector<uint8_t> code{message.begin(), message.end()};
};

TEST_F(SecondTandrel, NoPassIsLostWhateverOrderTheyCloseIn)
{
    struct Case {
        const char* name;
        int firstPasses;
        int secondPasses;
        bool firstClosesFirst;
    };
    const Case cases[] = {
        {"the first counts, then closes first", 3, 0, true},
        {"the first counts, the second closes first", 3, 0, false},
        {"both count, the first closes first", 3, 2, true},
        {"both count, the second closes first", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(rig.TandrelIni());
        ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
        ASSERT_TRUE(rig.Pass(code, c.firstPasses)) << rig.Logs();
        ASSERT_TRUE(rig.StartSecondTandrel(layout, "")) << rig.SetupError();
        ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait, rig.SecondBusDir())) << rig.Logs();
        ASSERT_TRUE(rig.Pass(code, c.secondPasses, rig.SecondBusDir())) << rig.Logs();

        EndsOnSigterm(c.firstClosesFirst ? rig.tandrel : rig.secondTandrel);
        EndsOnSigterm(c.firstClosesFirst ? rig.secondTandrel : rig.tandrel);
        EXPECT_EQ(LoadTestCount(rig.TandrelIni()), c.firstPasses + c.secondPasses) << rig.Logs();
    }
}

}  // namespace
}  // namespace velmora
