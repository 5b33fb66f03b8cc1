// The programs as processes against odd files in their folders: FIFOs where
// files should be, stores they may not read or write, a store behind a
// symlink, a file-size limit. Each run must start, answer on the bus and end
// on SIGTERM, and leave what it could not read as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/files/atomic_file.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;
constexpr const char* kPrlimit = "/usr/bin/prlimit";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// `count` records of 4412 bytes, each filled with its own byte.
std::string Records(int count, char first)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += std::string(4412, static_cast<char>(first + i));
    return bytes;
}

std::vector<std::string> Temporaries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(".velmora-tmp-", 0) == 0) names.push_back(entry.path().string());
    return names;
}

class FileLayer : public ProgramsTest {
protected:
    // An empty message answered: the window thread is not stuck.
    static void ExpectAnswers(const ProgramRig& rig, const std::string& title)
    {
        ASSERT_TRUE(rig.WaitForBusWindow(title, kWait)) << rig.Logs();
        EXPECT_TRUE(rig.Send(title, 0, {}, 5000)) << title << " does not answer\n"
                                                                                    << rig.Logs();
    }

    static void ExpectEndsOnSigterm(ProgramRig& rig, ChildProcess& child)
    {
        ASSERT_TRUE(child.Signal(SIGTERM));
        const std::optional<int> code = child.Wait(kWait);
        ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
        EXPECT_EQ(*code, 0) << rig.Logs();
    }
};

TEST_F(FileLayer, VelmoraRunsWithAFifoInPlaceOfAnyOfItsFiles)
{
    for (const char* name : {"history", "lib", "userdef", "ir.ini", "language.ini"}) {
        SCOPED_TRACE(name);
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        const std::string path = rig.VelmoraDir() + "/" + name;
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
        ExpectAnswers(rig, kAnalyzerTitle);
        ExpectEndsOnSigterm(rig, rig.velmora);
        EXPECT_TRUE(fs::is_fifo(path));
        for (const char* other : {"history", "lib", "userdef", "ir.ini"}) {
            const bool written = fs::is_regular_file(rig.VelmoraDir() + "/" + other);
            EXPECT_TRUE(std::string(other) == name || written) << other;
        }
    }
}

TEST_F(FileLayer, TandrelRunsWithAFifoLayoutOnItsCommandLine)
{
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    const std::string layout = rig.Root() + "/remote.cod";
    ASSERT_EQ(::mkfifo(layout.c_str(), 0644), 0);
    ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
    ExpectAnswers(rig, kTesterTitle);
    ExpectEndsOnSigterm(rig, rig.tandrel);
    EXPECT_TRUE(fs::is_fifo(layout));
}

// As a user who may not read history and lib, nor write userdef: all three
// stay byte for byte as they were, and the close still writes ir.ini.
TEST_F(FileLayer, VelmoraAsAnOrdinaryUserLeavesStoresItCannotReadOrWrite)
{
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    if (::geteuid() == 0) {
        ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        // Its program folder becomes nobody's, so that the close can write
        // ir.ini there; the program and the files of the build stay as they are.
        ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
    }
    struct Store {
        const char* name;
        std::string bytes;
        mode_t mode;
    };
    const Store stores[] = {
        {"history", Records(20, 'a'), 0},
        {"lib", Records(7, 'A'), 0},
        {"userdef", std::string(3 * 184, 'u'), 0444},
    };
    for (const Store& s : stores) {
        const std::string path = rig.VelmoraDir() + "/" + s.name;
        Write(path, s.bytes);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), s.mode), 0);
    }

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ExpectAnswers(rig, kAnalyzerTitle);
    ExpectEndsOnSigterm(rig, rig.velmora);
    for (const Store& s : stores) {
        const std::string path = rig.VelmoraDir() + "/" + s.name;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << s.name;
        EXPECT_EQ(st.st_mode & 07777, s.mode) << s.name;
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(Read(path), s.bytes) << s.name << " was written over";
    }
    struct stat ini {};
    ASSERT_EQ(::stat((rig.VelmoraDir() + "/ir.ini").c_str(), &ini), 0) << rig.Logs();
    EXPECT_EQ(ini.st_uid, ::geteuid() == 0 ? kNobody : ::geteuid()) << "written by the user it ran as";
    EXPECT_TRUE(Temporaries(rig.VelmoraDir()).empty());
}

// Another user's history, open to everyone (0666), in the user's own
// program folder: the close replaces it with one of the user's in the usual
// mode under the umask (027 here), which others may not write.
TEST_F(FileLayer, VelmoraNeverGivesASavedFileAnotherOwnersMode)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
    ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
    rig.launcher = {"/bin/sh", "-c", "umask 027 && exec \"$0\" \"$@\""};
    const std::string history = rig.VelmoraDir() + "/history";
    Write(history, Records(2, 'h'));
    ASSERT_EQ(::chown(history.c_str(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(history.c_str(), 0666), 0);

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ExpectAnswers(rig, kAnalyzerTitle);
    ExpectEndsOnSigterm(rig, rig.velmora);
    struct stat st {};
    ASSERT_EQ(::stat(history.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << rig.Logs();
    EXPECT_EQ(Read(history), Records(2, 'h'));
}

// A program folder whose default ACL keeps new files to their owner
// (d:u::rwx,d:g::---,d:o::---), under the umask 022: every file the close
// makes there is made as any new file there is, so another account may not
// read it. The user's own file keeps its mode; another user's, replaced, is
// made as a new one.
TEST_F(FileLayer, VelmoraMakesItsNewFilesAsTheFoldersDefaultAclSays)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
    ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
    rig.launcher = {"/bin/sh", "-c", "umask 022 && exec \"$0\" \"$@\""};

    ChildProcess setfacl;
    SpawnOptions options;
    options.argv = {"/bin/sh", "-c", "exec setfacl -m d:u::rwx,d:g::---,d:o::--- \"$0\"", rig.VelmoraDir()};
    options.env = EnvironmentWith({});
    options.stderrPath = rig.Root() + "/setfacl.log";
    std::string error;
    ASSERT_TRUE(setfacl.Start(options, &error)) << error;
    const std::optional<int> status = setfacl.Wait(kWait);
    ASSERT_TRUE(status) << "setfacl did not end";
    if (*status == 127) GTEST_SKIP() << "needs setfacl (Debian package acl), not on PATH";
    if (*status != 0) GTEST_SKIP() << "the file system takes no default ACL here: " << Read(rig.Root() + "/setfacl.log");
    // What any new file there gets: the folder's ACL, not the umask.
    const std::string touched = rig.VelmoraDir() + "/touched";
    const std::optional<std::string> made = RunAs(kNobody, [&] {
        ::umask(022);
        const int fd = ::open(touched.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return std::string(std::strerror(errno));
        ::close(fd);
        return std::string();
    });
    ASSERT_EQ(made, std::optional<std::string>("")) << "cannot create " << touched;
    struct stat probe {};
    ASSERT_EQ(::stat(touched.c_str(), &probe), 0);
    if ((probe.st_mode & 07777) != 0600)
        GTEST_SKIP() << "the file system does not apply a default ACL here: a new file got "
                     << std::oct << (probe.st_mode & 07777);

    struct File {
        const char* name;
        uid_t owner;  // of the file there before the start; 0 and no mode: none
        mode_t before;
        mode_t after;
    };
    const File files[] = {
        {"history", 0, 0, 0600},
        {"ir.ini", 0, 0, 0600},
        {"lib", kNobody, 0644, 0644},
        {"userdef", 4242, 0666, 0600},
    };
    for (const File& f : files) {
        if (f.before == 0) continue;
        const std::string path = rig.VelmoraDir() + "/" + f.name;
        Write(path, f.name == std::string("lib") ? Records(1, 'l') : std::string(184, 'u'));
        ASSERT_EQ(::chown(path.c_str(), f.owner, f.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), f.before), 0);
    }

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ExpectAnswers(rig, kAnalyzerTitle);
    ExpectEndsOnSigterm(rig, rig.velmora);
    for (const File& f : files) {
        struct stat st {};
        ASSERT_EQ(::stat((rig.VelmoraDir() + "/" + f.name).c_str(), &st), 0) << f.name << "\n" << rig.Logs();
        EXPECT_EQ(st.st_uid, kNobody) << f.name;
        EXPECT_EQ(st.st_mode & 07777, f.after) << f.name;
    }
    const std::string history = rig.VelmoraDir() + "/history";
    EXPECT_EQ(RunAs(4242, [&] { return ::access(history.c_str(), R_OK) == 0 ? "read" : "refused"; }),
              std::optional<std::string>("refused"));
}

// What this user cannot save is found at start, as an unreadable file is:
// a program folder it may read but not write (installed under root's
// folder), and stores behind links into a folder it may not write, to
// another user's file in a sticky folder, or into a folder that is not
// there. The files load, and the close leaves them as they are, reports
// nothing and ends as a clean close does; the rest is written.
TEST_F(FileLayer, VelmoraAsAnOrdinaryUserFindsWhatItCannotSaveAtStartAndCloses)
{
    if (::geteuid() != 0) GTEST_SKIP() << kNeedRoot;
    struct Link {
        const char* name;
        const char* folder;  // under the rig's root
        mode_t folderMode;
        uid_t fileOwner;  // no file when the folder is not made
    };
    struct Case {
        const char* what;
        bool folderOurs;  // the program folder is nobody's
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"a program folder of root's", false, {}},
        {"stores behind links",
         true,
         {{"history", "closed", 0755, kNobody}, {"lib", "sticky", 01777, 0}, {"userdef", "gone", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRig rig;
        ASSERT_EQ(rig.SetupError(), "");
        ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        if (c.folderOurs) {
            ASSERT_EQ(::chown(rig.VelmoraDir().c_str(), kNobody, kNobody), 0);
        }
        std::vector<std::pair<std::string, std::string>> kept;  // path, bytes
        for (const char* name : {"history", "lib"}) {
            const std::string path = rig.VelmoraDir() + "/" + name;
            Write(path, Records(3, name[0]));
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
            if (!c.folderOurs) kept.emplace_back(path, Records(3, name[0]));
        }
        for (const Link& link : c.links) {
            const std::string folder = rig.Root() + "/" + link.folder;
            const std::string target = folder + "/" + link.name;
            const std::string path = rig.VelmoraDir() + "/" + link.name;
            fs::remove(path);
            if (link.folderMode != 0) {
                fs::create_directory(folder);
                ASSERT_EQ(::chmod(folder.c_str(), link.folderMode), 0);
                Write(target, Records(2, link.name[0]));
                ASSERT_EQ(::chown(target.c_str(), link.fileOwner, link.fileOwner), 0);
                ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
                kept.emplace_back(target, Records(2, link.name[0]));
            }
            fs::create_symlink(target, path);
        }

        ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
        ExpectAnswers(rig, kAnalyzerTitle);
        ExpectEndsOnSigterm(rig, rig.velmora);
        EXPECT_EQ(rig.Logs().find("not saved"), std::string::npos) << rig.Logs();
        for (const auto& [path, bytes] : kept) EXPECT_EQ(Read(path), bytes) << path;
        EXPECT_FALSE(fs::exists(rig.Root() + "/gone"));
        EXPECT_EQ(fs::exists(rig.VelmoraDir() + "/ir.ini"), c.folderOurs) << "written only where it can be";
        for (const auto& entry : fs::recursive_directory_iterator(rig.Root()))
            EXPECT_NE(entry.path().filename().string().rfind(".velmora-tmp-", 0), 0u) << entry.path();
    }
}

// A history shared through a symlink: the close replaces the link's target
// (a new file there), the link stays a link; a temporary an earlier killed
// save left in the program folder is gone.
TEST_F(FileLayer, VelmoraWritesAStoreBehindASymlinkAndSweepsStaleTemporaries)
{
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    fs::create_directories(rig.Root() + "/shared");
    const std::string target = rig.Root() + "/shared/history";
    Write(target, Records(2, 'h'));
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    fs::create_symlink("../shared/history", rig.VelmoraDir() + "/history");
    Write(rig.VelmoraDir() + "/.velmora-tmp-Kill3d", std::string(100000, 'x'));

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ExpectAnswers(rig, kAnalyzerTitle);
    ExpectEndsOnSigterm(rig, rig.velmora);
    EXPECT_TRUE(fs::is_symlink(rig.VelmoraDir() + "/history"));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the target was not replaced";
    EXPECT_EQ(Read(target), Records(2, 'h'));
    EXPECT_TRUE(Temporaries(rig.VelmoraDir()).empty());
    EXPECT_TRUE(Temporaries(rig.Root() + "/shared").empty());
}

// Under a file-size limit the store's write fails; the process is not
// killed by SIGXFSZ and the old file stays whole.
TEST_F(FileLayer, AFileSizeLimitFailsTheSaveWithoutKillingVelmora)
{
    if (::access(kPrlimit, X_OK) != 0) GTEST_SKIP() << "no " << kPrlimit << " to set a file-size limit";
    ProgramRig rig;
    ASSERT_EQ(rig.SetupError(), "");
    rig.launcher = {kPrlimit, "--fsize=16384:16384", "--"};
    const std::string history = rig.VelmoraDir() + "/history";
    Write(history, Records(20, 'a'));

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ExpectAnswers(rig, kAnalyzerTitle);
    ASSERT_TRUE(rig.velmora.Signal(SIGTERM));
    // The failed close either reports and stays open (its error box waits
    // for the user) or, on a signal, reports and ends; never SIGXFSZ.
    const std::optional<int> code = rig.velmora.Wait(5s);
    if (code) {
        EXPECT_LT(*code, 128) << "ended by signal " << *code - 128 << "\n" << rig.Logs();
    }
    rig.velmora.Kill();
    EXPECT_EQ(Read(history), Records(20, 'a'));
    EXPECT_TRUE(Temporaries(rig.VelmoraDir()).empty());
}

}  // namespace
}  // namespace velmora
