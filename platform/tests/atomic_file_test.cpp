/*
 * Checks WriteFileAtomically and ReadWholeFile in a fresh folder per test. A write replaces the
 * whole file and leaves nothing else behind, and a failed write keeps what was there and fills the
 * error. A read refuses what is missing, what is not a file, and what is over a size limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/atomic_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs and tests apart; anything left by an earlier
        // run is removed first.
        dir = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary)
{
    const std::string path = (dir / "store").string();
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{1, 2, 3}));
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{9}));
    EXPECT_EQ(ReadWholeFile(path), Bytes{9});
    // Only one entry remains, so no temporary file was left beside the store.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, FailureKeepsTheOldFileAndSaysWhy)
{
    const std::string path = (dir / "sub").string();
    fs::create_directories(path);  // a folder where the file should go: rename fails
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, Bytes{1}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A missing parent folder is not made, so the write fails.
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x").string(), Bytes{1}, &error));
}

TEST_F(AtomicFile, ReadRefusesMissingFoldersAndOversizedFiles)
{
    EXPECT_FALSE(ReadWholeFile((dir / "none").string()).has_value());
    EXPECT_FALSE(ReadWholeFile(dir.string()).has_value());
    const std::string path = (dir / "big").string();
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 7)));
    // The limit is inclusive: 100 bytes fail at 99 and are read at 100.
    EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
    EXPECT_EQ(ReadWholeFile(path, 100)->size(), 100u);
}

}  // namespace
}  // namespace velmora
