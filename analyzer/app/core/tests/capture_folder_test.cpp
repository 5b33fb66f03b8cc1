/*
 * Covers folder path handling: CleanFolderPath normalizes a path by its text alone, WayDownTo
 * lists each folder from the root down to it, and LastName gives its final name. InSameFolder
 * instead compares where a file and a folder really are on disk, following links.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "analyzer/app/core/capture_folder.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(CaptureFolder, PathsAreCleanedByTheirTextAndWalkedDownFromTheRoot)
{
    struct Case {
        const char* path;
        const char* clean;
        std::vector<std::string> way;
        const char* last;
    };
    // ".." at the root stays at the root, and non-ASCII bytes pass through unchanged.
    const Case cases[] = {
        {"/", "/", {"/"}, "/"},
        {"//a///b/", "/a/b", {"/", "/a", "/a/b"}, "b"},
        {"/a/./b/../c", "/a/c", {"/", "/a", "/a/c"}, "c"},
        {"/../..", "/", {"/"}, "/"},
        {"/\xba\xec/\xcd\xe2", "/\xba\xec/\xcd\xe2", {"/", "/\xba\xec", "/\xba\xec/\xcd\xe2"}, "\xcd\xe2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string clean = CleanFolderPath(c.path);
        EXPECT_EQ(clean, c.clean);
        EXPECT_EQ(WayDownTo(clean), c.way);
        EXPECT_EQ(LastName(clean), c.last);
    }
    // A relative path starts in the working folder.
    velmora::test::ScratchFolder scratch{"capture-folder"};
    // The working folder is restored at the end so later tests run where they started.
    const std::string here = fs::current_path();
    fs::current_path(scratch.Path());
    EXPECT_EQ(CleanFolderPath("sub/.."), fs::current_path().string());
    fs::current_path(here);
}

TEST(CaptureFolder, AFileLiesInTheFolderHoweverEitherIsSpelled)
{
    velmora::test::ScratchFolder scratch{"capture-folder"};
    const std::string folder = scratch.File("\xba\xec");
    ASSERT_TRUE(fs::create_directory(folder));
    fs::create_symlink(folder, scratch.File("link"));
    // A symbolic link to the folder counts as the folder, and so does a path that goes through the
    // link and back up with "..".
    EXPECT_TRUE(InSameFolder(folder + "/x.wir", scratch.File("link")));
    EXPECT_TRUE(InSameFolder(scratch.File("link/../\xba\xec/x.wir"), folder));
    EXPECT_FALSE(InSameFolder(scratch.File("x.wir"), folder));
    // A folder that does not exist matches nothing, not even a path spelled inside it.
    EXPECT_FALSE(InSameFolder(scratch.File("gone/x.wir"), scratch.File("gone")));
}

}  // namespace
}  // namespace velmora
