// The bases of the end-to-end fixtures: a test is skipped, saying which, while
// the build has not made the programs, and one that runs on the fixture's rig
// fails at once when the rig could not lay out its folders. A fixture's own
// SetUp calls the base's first and returns when it skipped or failed.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/program_rig.h"
#include "platform/bus/bus_contract.h"

namespace velmora::test {

class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = BuiltPrograms::Find().Missing();
        if (!missing.empty()) GTEST_SKIP() << "build the programs first; missing: " << missing;
    }
};

class RigTest : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(rig.SetupError(), "");
    }

    ProgramRig rig;
};

// A rig whose programs run as an ordinary user: run as root, the tests start
// them as nobody, since root ignores the file modes they are about.
class OrdinaryUserRigTest : public RigTest {
protected:
    void SetUp() override
    {
        RigTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (::geteuid() == 0) {
            ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        }
    }
};

// Tandrels that share one program folder, whose layout has one key taught
// `code`: each code sent is a pass. The folder and its counter file are the
// programs' user's own.
class TandrelsInOneFolderTest : public OrdinaryUserRigTest {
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

    // The counter file holding `count`.
    void StoreCount(int count)
    {
        std::ofstream(rig.TandrelIni(), std::ios::binary | std::ios::trunc) << "[Total]\r\nTestCount=" << count << "\r\n";
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(rig.TandrelIni().c_str(), kNobody, kNobody), 0);
        }
    }

    const std::string layout = rig.Root() + "/remote.cod";
    const IrCodeMessage message = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    const std::vector<uint8_t> code{message.begin(), message.end()};
};

}  // namespace velmora::test
