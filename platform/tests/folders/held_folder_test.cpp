// Files read and written through a held folder: they land in the folder that
// was opened, wherever it has been moved, links in it are followed from where
// it now lies, and messages name it by the bytes of the path it was opened by.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/atomic_file.h"
#include "platform/files/file_names.h"
#include "platform/files/ini_file.h"
#include "platform/folders/held_folder.h"
#include "platform/folders/program_file.h"
#include "platform/folders/run_lock.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

// "红外测试" in GBK: no UTF-8, as a folder unzipped from Chinese Windows is named.
constexpr char kGbkName[] = "\xba\xec\xcd\xe2\xb2\xe2\xca\xd4";

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return in ? out.str() : "<none>";
}

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

class HeldFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::create_directory(start));
        held = HeldFolder::Open(start);
        ASSERT_TRUE(held.IsOpen()) << held.Error();
    }
    // The folder moved aside and a fresh one made at its path.
    void MoveAside() const
    {
        ASSERT_EQ(::rename(start.c_str(), moved.c_str()), 0);
        ASSERT_TRUE(fs::create_directory(start));
    }

    ScratchFolder scratch{"held-folder"};
    const std::string start = scratch.File(kGbkName);
    const std::string moved = scratch.File("moved");
    HeldFolder held;
};

TEST_F(HeldFolderTest, WhatIsLoadedAndSavedStaysInTheFolderMovedAside)
{
    ASSERT_TRUE(WriteFileAtomically(FileAt(held, "history"), Of("before")));
    MoveAside();
    const FileAt history(held, "history");
    EXPECT_EQ(history.Shown(), start + "/history");
    const FileContents read = ReadWholeFile(history);
    ASSERT_TRUE(read.Read()) << read.reason;
    EXPECT_EQ(read.bytes, Of("before"));
    EXPECT_TRUE(MayReplaceFile(history));
    ASSERT_TRUE(WriteFileAtomically(history, Of("after")));
    EXPECT_EQ(Contents(moved + "/history"), "after");
    EXPECT_FALSE(fs::exists(start + "/history"));
    EXPECT_EQ(fs::directory_iterator(start), fs::directory_iterator());

    // An ini file goes the same way, and so does the lock beside the program.
    IniFile ini;
    ASSERT_TRUE(ini.WriteInteger("Total", "TestCount", 8));
    ASSERT_TRUE(ini.Save(FileAt(held, "ir.ini")));
    IniFile again;
    EXPECT_EQ(again.Load(FileAt(held, "ir.ini")), IniFile::LoadResult::Loaded);
    EXPECT_EQ(again.ReadInteger("Total", "TestCount", 0), 8);
    EXPECT_TRUE(fs::exists(moved + "/ir.ini"));
    {
        const RunLock lock = RunLock::TakeFolder(held, {}, ".velmora-lock");
        ASSERT_EQ(lock.State(), RunLockState::Held) << lock.Reason();
        EXPECT_TRUE(fs::exists(moved + "/.velmora-lock"));
        EXPECT_EQ(RunLock::TakeFolder(moved, {}, ".velmora-lock").State(), RunLockState::TakenByAnother);
        EXPECT_EQ(RunLock::TakeFolder(start, {}, ".velmora-lock").State(), RunLockState::Held);
    }
    EXPECT_FALSE(fs::exists(moved + "/.velmora-lock"));  // removed by the run that held it
}

TEST_F(HeldFolderTest, MessagesNameTheFolderByThePathItWasOpenedBy)
{
    MoveAside();
    fs::create_directory(moved + "/lib");  // a folder where the file should be
    FileProblem problem;
    EXPECT_FALSE(WriteFileAtomically(FileAt(held, "lib"), Of("x"), &problem));
    EXPECT_EQ(problem.Text(), "cannot replace " + start + "/lib: Is a directory");
    EXPECT_FALSE(MayReplaceFile(FileAt(held, "lib"), &problem));
    EXPECT_EQ(problem.Text(), "Is a directory");
    const FileContents read = ReadWholeFile(FileAt(held, "lib"));
    EXPECT_EQ(read.outcome, ReadOutcome::Unreadable);
    std::string error;
    IniFile ini;
    EXPECT_EQ(ini.Load(FileAt(held, "lib"), &error), IniFile::LoadResult::Unreadable);
    EXPECT_EQ(error, start + "/lib: Is a directory");
}

// A link in the held folder is followed from where the folder lies now: a
// relative one into its own subfolder or out of it past its parent, an
// absolute one to where it says.
TEST_F(HeldFolderTest, LinksInTheHeldFolderAreFollowedFromWhereItLiesNow)
{
    const std::string outside = scratch.File("outside");
    ASSERT_TRUE(fs::create_directory(outside));
    struct Case {
        const char* name;
        std::string target;    // the link's text
        std::string landsIn;   // where the file lands once the folder moved
    };
    const Case cases[] = {
        {"into-sub", "data/file", moved + "/data/file"},
        {"past-parent", "../outside/file", outside + "/file"},
        {"absolute", outside + "/absolute", outside + "/absolute"},
        {"chain", "into-sub", moved + "/data/file"},
    };
    ASSERT_TRUE(fs::create_directory(start + "/data"));
    for (const Case& c : cases) fs::create_symlink(c.target, start + "/" + c.name);
    MoveAside();
    // The folder now at the old path has the same subfolder, which must not be taken.
    ASSERT_TRUE(fs::create_directory(start + "/data"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileAt file(held, c.name);
        ASSERT_TRUE(MayReplaceFile(file));
        ASSERT_TRUE(WriteFileAtomically(file, Of(c.name)));
        EXPECT_EQ(Contents(c.landsIn), c.name);
        EXPECT_TRUE(fs::is_symlink(moved + "/" + c.name));
        const FileContents read = ReadWholeFile(file);
        EXPECT_EQ(read.bytes, Of(c.name));
    }
    EXPECT_FALSE(fs::exists(start + "/data/file"));
}

// A program folder that did not open (removed before the run could hold it)
// is no folder to fall back from: nothing is written where the process
// happens to stand, and the files read as missing.
TEST_F(HeldFolderTest, AFolderThatDidNotOpenTakesNoFileAnywhere)
{
    const HeldFolder gone = HeldFolder::Open(scratch.File("gone/"));
    ASSERT_FALSE(gone.IsOpen());
    EXPECT_EQ(gone.Error(), ENOENT);
    EXPECT_EQ(gone.Path(), scratch.File("gone"));
    const std::string here = fs::current_path();
    fs::current_path(start);
    const FileAt file(gone, "history");
    EXPECT_EQ(ReadWholeFile(file).outcome, ReadOutcome::Missing);
    FileProblem problem;
    EXPECT_FALSE(MayReplaceFile(file, &problem));
    EXPECT_FALSE(WriteFileAtomically(file, Of("x"), &problem));
    EXPECT_EQ(problem.Text(), "cannot replace " + scratch.File("gone/history") + ": No such file or directory");
    const RunLock lock = RunLock::TakeFolder(gone, {}, ".velmora-lock");
    EXPECT_EQ(lock.State(), RunLockState::Unavailable);
    EXPECT_NE(lock.Reason().find(scratch.File("gone")), std::string::npos) << lock.Reason();
    fs::current_path(here);
    EXPECT_EQ(fs::directory_iterator(start), fs::directory_iterator());
}

TEST(ProgramFile, IsTheKernelsNameOfTheExecutableAndItsFolder)
{
    std::string error;
    const std::string self = ProgramFile(&error);
    ASSERT_FALSE(self.empty()) << error;
    EXPECT_EQ(fs::canonical(self), fs::canonical("/proc/self/exe"));
    struct Case {
        const char* file;
        const char* folder;
    };
    for (const Case& c : {Case{"/a/b/Velmora", "/a/b"}, Case{"/Velmora", "/"}, Case{"Velmora", "."},
                          Case{"/a/\xba\xec/Tandrel", "/a/\xba\xec"}})
        EXPECT_EQ(FolderOf(c.file), c.folder) << c.file;
}

}  // namespace
}  // namespace velmora
