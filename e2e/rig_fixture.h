// The bases of the end-to-end fixtures: a test is skipped, saying which, while
// the build has not made the programs, and one that runs on the fixture's rig
// fails at once when the rig could not lay out its folders. A fixture's own
// SetUp calls the base's first and returns when it skipped or failed.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "e2e/program_rig.h"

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

}  // namespace velmora::test
