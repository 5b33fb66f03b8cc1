#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/folders/own_folder.h"
#include "platform/folders/ownership.h"
#include "platform/folders/run_lock.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

// The one rule for "this user's own", bit by bit, as its users apply it for
// an ordinary user: a lock file (RunLock::Take) and a folder
// (CheckOwnFolder). Any bit of group or others makes it open to other
// users; the owner's bits and the special ones do not, though a folder of
// ours needs all three of its owner's (without the read bit it cannot even
// be opened).
TEST(Ownership, EachBitOfGroupOrOthersOpensAFileOrFolderToOthers)
{
    struct Case {
        mode_t bit;
        const char* fileReason;  // RunLock::Take's of a lock file of mode 0400 | bit; empty: held
        // CheckOwnFolder's of a folder of mode 0700 | bit, or 0700 without an owner's bit.
        OwnFolderFault folderFault;
    };
    const Case cases[] = {
        {04000, "", OwnFolderFault::kNone},
        {02000, "", OwnFolderFault::kNone},
        {01000, "", OwnFolderFault::kNone},
        {0400, "", OwnFolderFault::kCannotOpen},
        {0200, "", OwnFolderFault::kMode},
        {0100, "", OwnFolderFault::kMode},
        {040, "is open to other users (mode 0440)", OwnFolderFault::kOpenToOthers},
        {020, "is open to other users (mode 0420)", OwnFolderFault::kOpenToOthers},
        {010, "is open to other users (mode 0410)", OwnFolderFault::kOpenToOthers},
        {04, "is open to other users (mode 0404)", OwnFolderFault::kOpenToOthers},
        {02, "is open to other users (mode 0402)", OwnFolderFault::kOpenToOthers},
        {01, "is open to other users (mode 0401)", OwnFolderFault::kOpenToOthers},
    };
    const ScratchFolder scratch("ownership");
    const auto give = [](const std::string& path, mode_t mode) {
        // Owner first: chown clears the set-id bits.
        return (!CanActAsOtherUser() || ::chown(path.c_str(), kNobody, kNobody) == 0) &&
               ::chmod(path.c_str(), mode) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeText(c.bit) + (c.bit > 0777 ? " (a special bit)" : ""));
        const std::string file = scratch.File("file-" + std::to_string(c.bit));
        const std::string folder = scratch.File("folder-" + std::to_string(c.bit));
        std::ofstream(file) << "";
        fs::create_directory(folder);
        const bool ownersBit = (c.bit & 0700) != 0;
        const mode_t folderMode = ownersBit ? 0700 & ~c.bit : 0700 | c.bit;
        ASSERT_TRUE(give(file, 0400 | c.bit));
        ASSERT_TRUE(give(folder, folderMode));
        const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
            std::string said;
            const RunLock lock = RunLock::Take(file);
            if (*c.fileReason == '\0' && lock.State() != RunLockState::Held) said += "file not held: " + lock.Reason() + "; ";
            if (*c.fileReason != '\0' &&
                (lock.State() != RunLockState::Unavailable || lock.Reason() != file + " " + c.fileReason))
                said += "file: " + lock.Reason() + "; ";
            const OwnFolderCheck check = CheckOwnFolder(folder);
            if (check.fault != c.folderFault) said += "folder: " + OwnFolderFaultText(check, folder);
            if ((check.fault == OwnFolderFault::kMode || check.fault == OwnFolderFault::kOpenToOthers) &&
                check.number != (folderMode & 0777))
                said += "folder's mode " + ModeText(check.number);
            return said;
        });
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, "");
    }
}

}  // namespace
}  // namespace velmora
