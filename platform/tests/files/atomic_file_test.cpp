/*
 * Tests the atomic file routines. WriteFileAtomically replaces a file's whole content through a
 * temporary in the target's folder, leaving the old file on failure. ReadWholeFile separates
 * missing files from unreadable ones and gives a reason. MayReplaceFile answers in advance what a
 * save would do. The AtomicFile fixture gives each test a scratch folder, with helpers to write,
 * read and list it. Several tests hand files to other owners and then check as nobody through
 * RunAsNobody; it returns the collected failures, or nothing when no such account exists. Tests
 * that must chown skip without root.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files/atomic_file.h"
#include "platform/process/write_signals.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    std::string Get(const std::string& name) const
    {
        const FileContents file = ReadWholeFile(Path(name));
        // Gives the content, or the read's reason in angle brackets, so a mismatch prints why.
        return file.Read() ? std::string(file.bytes.begin(), file.bytes.end()) : "<" + file.reason + ">";
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Sorted, so comparisons do not depend on the order the directory lists its entries in.
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The folder handed to nobody, for the parts that run as nobody.
    void GiveToNobody() const { ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0); }

    ScratchFolder scratch{"atomic"};
    const fs::path dir{scratch.Path()};
};

TEST_F(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary)
{
    const std::string path = Path("store");
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{1, 2, 3}));
    // The second save replaces the first outright, and "store" is the only name left, so no
    // temporary stays behind.
    ASSERT_TRUE(WriteFileAtomically(path, Bytes{9}));
    EXPECT_EQ(ReadWholeFile(path).bytes, Bytes{9});
    EXPECT_EQ(Names(), std::vector<std::string>{"store"});
}

TEST_F(AtomicFile, FailureKeepsTheOldFileAndSaysWhy)
{
    const std::string path = Path("sub");
    fs::create_directories(path);  // a folder where the file should go
    std::string error;
    // A directory sits at the target path. The save fails with a reason, the directory survives,
    // and no temporary is left.
    EXPECT_FALSE(WriteFileAtomically(path, Bytes{1}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"sub"});
    // A missing parent folder makes the save fail as well.
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x").string(), Bytes{1}, &error));
}

// Every kind of path a reader meets; none of them may block.
TEST_F(AtomicFile, ReadTellsMissingFromUnreadable)
{
    Put("plain", "abc");
    // A fifo would block a plain read until some writer opened it, so the reader has to recognise
    // it as no regular file.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink("plain", dir / "link");
    fs::create_symlink("nowhere", dir / "dangling");
    ASSERT_TRUE(WriteFileAtomically(Path("big"), Bytes(100, 7)));

    struct Case {
        std::string path;
        size_t limit;
        ReadOutcome outcome;
        const char* reason;  // a part of it; empty: none
    };
    // A link to a file is read through, and a dangling link counts as missing, like an absent
    // name. A file of exactly 100 bytes reads with a limit of 100, but a limit of 99 makes it
    // unreadable. A path through a plain file fails with ENOTDIR's text and is unreadable, not
    // missing.
    const Case cases[] = {
        {Path("plain"), 100, ReadOutcome::Read, ""},
        {Path("link"), 100, ReadOutcome::Read, ""},
        {Path("big"), 100, ReadOutcome::Read, ""},
        {Path("none"), 100, ReadOutcome::Missing, ""},
        {Path("dangling"), 100, ReadOutcome::Missing, ""},
        {Path("big"), 99, ReadOutcome::Unreadable, "larger than 99 bytes"},
        {Path("folder"), 100, ReadOutcome::Unreadable, "directory"},
        {Path("fifo"), 100, ReadOutcome::Unreadable, "not a regular file"},
        {"/dev/null", 100, ReadOutcome::Unreadable, "not a regular file"},
        {Path("plain/x"), 100, ReadOutcome::Unreadable, "Not a directory"},
    };
    for (const Case& c : cases) {
        const FileContents file = ReadWholeFile(c.path, c.limit);
        EXPECT_EQ(file.outcome, c.outcome) << c.path;
        // Each expected reason need only appear within the actual one.
        EXPECT_NE(file.reason.find(c.reason), std::string::npos) << c.path << ": " << file.reason;
        if (!file.Read()) {
            // A read that did not succeed carries no bytes.
            EXPECT_TRUE(file.bytes.empty()) << c.path;
        }
    }
    EXPECT_EQ(Get("plain"), "abc");
}

TEST_F(AtomicFile, AFileWeMayNotReadIsUnreadableNotMissing)
{
    GiveToNobody();
    Put("store", "records");
    ::chmod(Path("store").c_str(), 0);
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        const FileContents file = ReadWholeFile(Path("store"));
        // A permission failure must be reported as Unreadable; only a file that is not there is
        // Missing.
        if (file.outcome != ReadOutcome::Unreadable) return "not unreadable";
        return file.reason.find("Permission denied") == std::string::npos ? "reason: " + file.reason : "";
    });
    // RunAsNobody gives nullopt when the unprivileged account cannot be used.
    if (!failure) GTEST_SKIP() << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
}

// A link is followed to its end, and the end replaced in its own folder.
TEST_F(AtomicFile, ASymlinkKeepsPointingAtTheReplacedTarget)
{
    fs::create_directories(dir / "shared");
    Put("shared/layout", "old");
    // chain points to relative, which points to shared/layout. dangling points at shared/new,
    // which does not exist yet.
    fs::create_symlink("shared/layout", dir / "relative");
    fs::create_symlink(dir / "relative", dir / "chain");
    fs::create_symlink(dir / "shared" / "new", dir / "dangling");

    // The save follows both links and replaces shared/layout in its own folder, leaving chain and
    // relative as links.
    ASSERT_TRUE(WriteFileAtomically(Path("chain"), Bytes{'n', 'e', 'w'}));
    EXPECT_TRUE(fs::is_symlink(dir / "chain"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative"));
    EXPECT_EQ(Get("shared/layout"), "new");
    // A save through a dangling link creates the file the link names.
    ASSERT_TRUE(WriteFileAtomically(Path("dangling"), Bytes{'x'}));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(Get("shared/new"), "x");

    // A link that names itself, so resolving it fails with ELOOP, whose text is "Too many levels
    // of symbolic links".
    fs::create_symlink("loop", dir / "loop");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(Path("loop"), Bytes{1}, &error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    // Nothing new appears beside the links, and shared holds only layout and new, so none of the
    // saves left a temporary.
    EXPECT_EQ(Names(), (std::vector<std::string>{"chain", "dangling", "loop", "relative", "shared"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "shared"), fs::directory_iterator()), 2);
}

// The kernel follows 40 links on the way to a file; so do we, and no more.
TEST_F(AtomicFile, AChainOfFortyLinksIsFollowedAndOneMoreIsALoop)
{
    Put("end", "old");
    std::string previous = "end";
    // link1 points at end and each later link at the one before, so link40 is 40 links from the
    // file and link41 is 41.
    for (int n = 1; n <= 41; ++n) {
        const std::string name = "link" + std::to_string(n);
        fs::create_symlink(previous, dir / name);
        previous = name;
    }
    EXPECT_TRUE(MayReplaceFile(Path("link40")));
    ASSERT_TRUE(WriteFileAtomically(Path("link40"), Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(Get("link40"), "new");
    // link1 is still a link, so only "end" itself was replaced.
    EXPECT_TRUE(fs::is_symlink(dir / "link1"));

    std::string reason;
    EXPECT_FALSE(MayReplaceFile(Path("link41"), &reason));
    EXPECT_NE(reason.find("symbolic links"), std::string::npos) << reason;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(Path("link41"), Bytes{'x'}, &error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
    // Reading through 41 links fails as unreadable, not missing.
    EXPECT_EQ(ReadWholeFile(Path("link41")).outcome, ReadOutcome::Unreadable);
    EXPECT_EQ(Get("end"), "new");
    // 42 names, end and the 41 links; a temporary left by the refused save would make 43.
    EXPECT_EQ(Names().size(), 42u) << "a temporary was left";
}

// Whether a save could replace the file is asked where the save goes: the
// target's own folder must take a new file, and a sticky folder lets only
// the owner replace it. The answer is the save's own, and asking leaves
// nothing behind.
TEST_F(AtomicFile, MayReplaceFileAnswersAsTheSaveWould)
{
    const auto made = [&](const std::string& sub, mode_t mode, uid_t owner) {
        fs::create_directories(dir / sub);
        ASSERT_EQ(::chown(Path(sub).c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(Path(sub).c_str(), mode), 0);
    };
    const auto file = [&](const std::string& name, uid_t owner) {
        Put(name, "old");
        ASSERT_EQ(::chown(Path(name).c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(Path(name).c_str(), 0666), 0);
    };
    // Handing folders and files to other owners needs root; without it the test is skipped.
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    made("own", 0755, kNobody);
    made("closed", 0755, 0);  // an install folder of root's
    made("sticky", 01777, 0);
    // Mode 0600 has no search bit, so nothing inside can be reached even by the folder's owner.
    made("unsearchable", 0600, kNobody);
    file("own/store", kNobody);
    file("closed/store", kNobody);
    file("sticky/roots", 0);
    file("sticky/ours", kNobody);
    // Links from nobody's folder into root's closed folder, to root's file in the sticky folder,
    // into a folder that does not exist, and a relative link to a name not yet made.
    fs::create_symlink(dir / "closed" / "store", dir / "own" / "to-closed");
    fs::create_symlink(dir / "sticky" / "roots", dir / "own" / "to-sticky");
    fs::create_symlink(dir / "gone" / "store", dir / "own" / "to-missing-folder");
    fs::create_symlink("new", dir / "own" / "to-new");

    struct Case {
        std::string path;
        bool may;
        std::string reason;  // a part of it when refused
    };
    // nobody owns closed/store, but root's 0755 folder takes no new file, and the save needs one
    // for its temporary. A link into that folder is refused with the folder's name in the reason.
    // Root's file in the sticky folder is refused directly and through a link. A missing folder
    // gives ENOENT, and the unsearchable folder gives EACCES.
    const Case cases[] = {
        {Path("own/store"), true, ""},
        {Path("own/missing"), true, ""},
        {Path("own/to-new"), true, ""},
        {Path("sticky/ours"), true, ""},
        {Path("closed/store"), false, "cannot create a file in"},
        {Path("closed/missing"), false, "Permission denied"},
        {Path("own/to-closed"), false, "cannot create a file in " + Path("closed")},
        {Path("sticky/roots"), false, "Operation not permitted"},
        {Path("own/to-sticky"), false, "sticky"},
        {Path("own/to-missing-folder"), false, "No such file or directory"},
        {Path("unsearchable/store"), false, "Permission denied"},
    };
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        std::string failures;
        for (const Case& c : cases) {
            std::string reason;
            const bool may = MayReplaceFile(c.path, &reason);
            // For each case the answer is checked first. Then no temporary may remain anywhere
            // after the asking. Last, the save itself must agree with the answer.
            if (may != c.may || (!may && reason.find(c.reason) == std::string::npos))
                failures += c.path + ": may " + std::to_string(may) + ", " + reason + "\n";
            // skip_permission_denied lets the walk go on past unsearchable, which nobody cannot
            // open.
            for (const auto& entry : fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied))
                if (entry.path().filename().string().rfind(".velmora-tmp-", 0) == 0)
                    failures += c.path + ": left " + entry.path().string() + "\n";
            std::string error;
            if (WriteFileAtomically(c.path, Bytes{'n'}, &error) != c.may)
                failures += c.path + ": the save says " + (error.empty() ? "yes" : error) + "\n";
        }
        return failures;
    });
    ASSERT_TRUE(failure) << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
    // The refused targets keep their old content.
    for (const char* kept : {"closed/store", "sticky/roots"}) EXPECT_EQ(Get(kept), "old") << kept;
    // Refusing the link into a missing folder creates no folder.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// Another user, who owns only what a test gives them.
constexpr uid_t kOtherUser = 4242;

// The sticky-folder rules at their boundaries, as nobody: a link there is
// followed only when it is ours or the folder owner's, and only in a folder
// both sticky and open to everyone (the kernel's protection of links, held
// whatever the system sets); a file there is replaced only when it or the
// folder is ours (sticky alone is enough). Anywhere on the way: in a folder
// name, behind a link of our own, in a program folder that is itself shared.
// A link that is refused leaves the file it points at as it was.
TEST_F(AtomicFile, TheStickyFolderRulesHoldAtTheirBoundaries)
{
    // Giving links and files to root and to another uid needs root.
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    struct Folder {
        const char* name;
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    const Folder folders[] = {
        {"own", 0755, kNobody, kNobody},        // where the links lead: the user's own files
        {"shared", 01777, 0, 0},                // /tmp
        {"mine", 01777, kNobody, kNobody},      // a shared folder of the user's (a program folder)
        {"sticky", 01770, 0, kNobody},          // sticky, the user writes by group, not open to all
        {"open", 0777, 0, 0},                   // open to all, not sticky
    };
    // Each folder gets its owner and group first, then its exact mode.
    for (const Folder& f : folders) {
        fs::create_directories(dir / f.name);
        ASSERT_EQ(::chown(Path(f.name).c_str(), f.owner, f.group), 0);
        ASSERT_EQ(::chmod(Path(f.name).c_str(), f.mode), 0);
    }
    // lchown sets the owner of the link itself, which the kernel's link rule looks at; chown would
    // change the target's owner instead.
    const auto link = [&](const std::string& name, const std::string& to, uid_t owner) {
        fs::create_symlink(to, dir / name);
        ASSERT_EQ(::lchown(Path(name).c_str(), owner, owner), 0);
    };
    const auto file = [&](const std::string& name, uid_t owner) {
        Put(name, "old");
        ASSERT_EQ(::chown(Path(name).c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(Path(name).c_str(), 0666), 0);
    };
    file("own/precious", kNobody);
    const std::string precious = Path("own/precious");
    link("shared/ours", Path("own/a"), kNobody);
    link("shared/owners", Path("own/b"), 0);
    link("shared/others", precious, kOtherUser);
    link("mine/others", precious, kOtherUser);
    link("mine/roots", precious, 0);  // root's, but not the folder's owner
    link("mine/ours", Path("own/c"), kNobody);
    link("sticky/others", Path("own/d"), kOtherUser);
    link("open/others", Path("own/e"), kOtherUser);
    link("own/first", "../shared/others", kNobody);
    link("shared/folder", Path("own"), kOtherUser);
    link("own/folder", "../shared/folder/precious", kNobody);
    file("shared/ours-file", kNobody);
    file("shared/owners-file", 0);
    file("shared/others-file", kOtherUser);
    file("mine/others-file", kOtherUser);
    file("sticky/ours-file", kNobody);
    file("sticky/others-file", kOtherUser);
    file("open/others-file", kOtherUser);

    // A refused link gives EACCES text and a refused file EPERM text, each after the folder where
    // the rule applied.
    const std::string linkRefused = "another user's link in the sticky folder ";
    const std::string fileRefused = "another user's file in the sticky folder ";
    struct Case {
        std::string path;
        std::string reason;  // empty: replaced; else the whole reason
    };
    // shared/ours and shared/owners are followed because the link is nobody's or the folder
    // owner's. mine/roots is refused, since root does not own mine. sticky/others is followed
    // because 01770 is not open to everyone, and open/others because open is not sticky. own/first
    // is refused one hop on, and the reason names the folder as reached, own/../shared, without
    // normalising it. Files: mine/others-file is replaced because the folder is nobody's.
    // sticky/others-file is refused, because sticky alone is enough.
    const Case cases[] = {
        {Path("shared/ours"), ""},
        {Path("shared/owners"), ""},
        {Path("shared/others"), linkRefused + Path("shared") + ": Permission denied"},
        {Path("mine/others"), linkRefused + Path("mine") + ": Permission denied"},
        {Path("mine/roots"), linkRefused + Path("mine") + ": Permission denied"},
        {Path("mine/ours"), ""},
        {Path("sticky/others"), ""},
        {Path("open/others"), ""},
        {Path("own/first"), linkRefused + Path("own") + "/../shared: Permission denied"},
        {Path("shared/folder/precious"), linkRefused + Path("shared") + ": Permission denied"},
        {Path("own/folder"), linkRefused + Path("own") + "/../shared: Permission denied"},
        {Path("shared/ours-file"), ""},
        {Path("shared/owners-file"), fileRefused + Path("shared") + ": Operation not permitted"},
        {Path("shared/others-file"), fileRefused + Path("shared") + ": Operation not permitted"},
        {Path("mine/others-file"), ""},
        {Path("sticky/ours-file"), ""},
        {Path("sticky/others-file"), fileRefused + Path("sticky") + ": Operation not permitted"},
        {Path("open/others-file"), ""},
    };
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        std::string failures;
        for (const Case& c : cases) {
            std::string reason;
            const bool may = MayReplaceFile(c.path, &reason);
            // Here the reason must match exactly, not just contain a part.
            if (may != c.reason.empty() || (!may && reason != c.reason))
                failures += c.path + ": may " + std::to_string(may) + ", " + reason + "\n";
            std::string error;
            const bool saved = WriteFileAtomically(c.path, Bytes{'n', 'e', 'w'}, &error);
            // A refused save's error is "cannot replace <path>: " followed by exactly the reason
            // MayReplaceFile gave.
            if (saved != c.reason.empty() || (!saved && error != "cannot replace " + c.path + ": " + c.reason))
                failures += c.path + ": the save says " + (saved ? "yes" : error) + "\n";
            // Get takes a name relative to dir, so the case path loses dir and the slash after it.
            if (saved && Get(c.path.substr(dir.string().size() + 1)) != "new")
                failures += c.path + ": reads " + Get(c.path.substr(dir.string().size() + 1)) + "\n";
        }
        return failures;
    });
    ASSERT_TRUE(failure) << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
    // precious, the target of every refused link, still reads "old".
    EXPECT_EQ(Get("own/precious"), "old");
    for (const char* kept : {"shared/owners-file", "shared/others-file", "sticky/others-file"})
        EXPECT_EQ(Get(kept), "old") << kept;
    // The refused links were not replaced and are still links.
    for (const char* link : {"shared/others", "mine/others", "own/first", "shared/folder"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;

    // The kernel holds root to the rule for links as well.
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(Path("shared/others"), Bytes{'r'}, &error));
    EXPECT_EQ(error, "cannot replace " + Path("shared/others") + ": " + linkRefused + Path("shared") +
                         ": Permission denied");
    EXPECT_EQ(Get("own/precious"), "old");
}

TEST_F(AtomicFile, AFileThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    std::string error;
    // The save fails, naming the file's type, and returns even though no reader ever opens the
    // fifo.
    EXPECT_FALSE(WriteFileAtomically(Path("fifo"), Bytes{1}, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(MayReplaceFile(Path("fifo")));
    // The fifo is untouched and no temporary was made.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

TEST_F(AtomicFile, AReadOnlyFileIsRefusedAndStaysAsItWas)
{
    // nobody owns the folder, so it can create the file and its temporaries there.
    GiveToNobody();
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        if (!WriteFileAtomically(Path("layout"), Bytes{'o', 'l', 'd'})) return "cannot write the first time";
        ::chmod(Path("layout").c_str(), 0444);
        std::string reason;
        if (MayReplaceFile(Path("layout"), &reason)) return "MayReplaceFile says yes";
        std::string error;
        if (WriteFileAtomically(Path("layout"), Bytes{'n', 'e', 'w'}, &error)) return "replaced a read-only file";
        if (error.find("Permission denied") == std::string::npos) return "error: " + error;
        if (Get("layout") != "old") return "content: " + Get("layout");
        if (Names() != std::vector<std::string>{"layout"}) return "a temporary was left";
        ::chmod(Path("layout").c_str(), 0644);
        // With 0644 back, both the existing name and a missing one may be replaced.
        if (!MayReplaceFile(Path("layout")) || !MayReplaceFile(Path("missing"))) return "writable refused";
        return "";
    });
    if (!failure) GTEST_SKIP() << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
}

// A save killed half-way leaves its temporary; the next write into that
// folder removes it, unless a writer still holds it.
TEST_F(AtomicFile, StaleTemporariesGoButHeldAndForeignOnesStay)
{
    Put(".velmora-tmp-AbC123", std::string(1000, 'x'));  // left by a killed save
    // These names have six characters after the prefix; ".velmora-tmp-short" has five and must be
    // kept.
    Put(".velmora-tmp-held00", "being written");
    Put(".velmora-tmp-short", "not ours");
    Put(".tmp-abc123", "another program's");
    fs::create_directories(dir / ".velmora-tmp-dir000");
    const int held = ::open(Path(".velmora-tmp-held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock marks a temporary as still being written, so the cleanup has to leave it.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(WriteFileAtomically(Path("history"), Bytes{1}));
    // After the first save only the stale AbC123 is gone; the held temporary, the short name, the
    // foreign prefix and the directory all stay.
    EXPECT_EQ(Names(), (std::vector<std::string>{".tmp-abc123", ".velmora-tmp-dir000", ".velmora-tmp-held00",
                                                 ".velmora-tmp-short", "history"}));
    ::close(held);
    // Once the lock is released, the next save removes held00 as well.
    ASSERT_TRUE(WriteFileAtomically(Path("history"), Bytes{2}));
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".tmp-abc123", ".velmora-tmp-dir000", ".velmora-tmp-short", "history"}));
}

// Our own file keeps its mode; a new file, or another user's replaced in our
// folder, gets the usual mode under the umask: never the other's 0666.
TEST_F(AtomicFile, ASavedFileKeepsOnlyItsOwnModeAndNeverAnotherOwners)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    GiveToNobody();
    struct Case {
        const char* name;
        uid_t owner;  // of the old file
        mode_t before;  // 0: no old file
        mode_t after;  // under the umask 027
    };
    // Under umask 027 a file nobody already owned keeps its mode, even 0666 or 0600, with no umask
    // applied. Another user's file, root's file and a new file all get 0666 & ~027 = 0640.
    const Case cases[] = {
        {"counter", kNobody, 0640, 0640},
        {"open", kNobody, 0666, 0666},
        {"private", kNobody, 0600, 0600},
        {"others", kOtherUser, 0666, 0640},
        {"roots", 0, 0622, 0640},
        {"new", kNobody, 0, 0640},
    };
    for (const Case& c : cases) {
        // "new" has no old file, so nothing is made for it.
        if (c.before == 0) continue;
        Put(c.name, "1");
        ASSERT_EQ(::chown(Path(c.name).c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(Path(c.name).c_str(), c.before), 0);
    }
    const std::optional<std::string> failure = RunAsNobody([&]() -> std::string {
        ::umask(027);
        std::string failures;
        for (const Case& c : cases) {
            std::string error;
            if (!WriteFileAtomically(Path(c.name), Bytes{'2'}, &error)) failures += error + "\n";
        }
        return failures;
    });
    ASSERT_TRUE(failure) << "no unprivileged account (uid 65534) to test as";
    EXPECT_EQ(*failure, "");
    for (const Case& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat(Path(c.name).c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.name;
        // Every result is owned by nobody, whoever owned the old file.
        EXPECT_EQ(st.st_uid, kNobody) << c.name;
        EXPECT_EQ(Get(c.name), "2") << c.name;
    }
}

// Under a file-size limit the write fails like a full disk, in a child so
// the limit stays there.
TEST_F(AtomicFile, AFileSizeLimitFailsTheWriteInsteadOfKillingTheProcess)
{
    Put("lib", "old");
    const pid_t pid = ForkChild([&] {
        // With the file-size signal caught, writing past the limit makes the write fail with
        // EFBIG, "File too large", instead of ending the child.
        CatchFileSizeSignal();
        const rlimit limit{4096, 4096};
        // Exit codes 3, 4 and 5 each name the step that went wrong; 0 means the save failed with
        // the expected error.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        std::string error;
        if (WriteFileAtomically(Path("lib"), Bytes(100000, 1), &error)) return 4;
        return error.find("File too large") != std::string::npos ? 0 : 5;
    });
    ASSERT_GE(pid, 0);
    const std::optional<int> code = WaitChild(pid, std::chrono::seconds(10));
    ASSERT_TRUE(code) << "the child was ended by a signal, or did not end";
    EXPECT_EQ(*code, 0);
    // The old content survives and no temporary is left.
    EXPECT_EQ(Get("lib"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"lib"});
}

// A failure in parts, for a window to word: the step, the path it names, the
// cause and the system's error, and the same line the string forms give.
TEST_F(AtomicFile, AFailureIsGivenInPartsThatMakeItsLine)
{
    using Step = FileProblem::Step;
    using Cause = FileProblem::Cause;
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    fs::create_symlink("loop", dir / "loop");
    struct Case {
        std::string path;
        Step step;
        std::string named;
        Cause cause;
        int error;
    };
    // A folder at the path gives EISDIR. A fifo gives NotRegularFile with no system error. A
    // self-link gives ELOOP and a missing folder ENOENT. Each fails at the Replace step and names
    // the path it was given.
    const Case cases[] = {
        {Path("folder"), Step::Replace, Path("folder"), Cause::SystemError, EISDIR},
        {Path("fifo"), Step::Replace, Path("fifo"), Cause::NotRegularFile, 0},
        {Path("loop"), Step::Replace, Path("loop"), Cause::SystemError, ELOOP},
        {Path("gone/store"), Step::Replace, Path("gone/store"), Cause::SystemError, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileProblem problem;
        EXPECT_FALSE(WriteFileAtomically(c.path, Bytes{1}, &problem));
        EXPECT_EQ(problem.step, c.step);
        EXPECT_EQ(problem.path, c.named);
        EXPECT_EQ(problem.cause, c.cause);
        EXPECT_EQ(problem.error, c.error);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, Bytes{1}, &error));
        // The string form of the error is exactly problem.Text().
        EXPECT_EQ(error, problem.Text());

        // The start's check says the same, without the step where the save
        // would refuse the file itself.
        FileProblem asked;
        EXPECT_FALSE(MayReplaceFile(c.path, &asked));
        FileProblem expected = problem;
        // MayReplaceFile reports the same problem without a step or path. The comma operator sets
        // both fields in one statement.
        if (c.step == Step::Replace) expected.step = Step::None, expected.path.clear();
        EXPECT_EQ(asked, expected) << asked.Text();
        std::string reason;
        EXPECT_FALSE(MayReplaceFile(c.path, &reason));
        EXPECT_EQ(reason, asked.Text());
    }

    const FileContents fifo = ReadWholeFile(Path("fifo"));
    // ReadWholeFile fills a problem as well; its reason is that problem's text.
    EXPECT_EQ(fifo.problem.cause, Cause::NotRegularFile);
    EXPECT_EQ(fifo.reason, "not a regular file");
    Put("big", "12345");
    // 5 bytes against a limit of 4 give TooLarge, with the limit 4 kept in the problem.
    const FileContents big = ReadWholeFile(Path("big"), 4);
    EXPECT_EQ(big.problem.cause, Cause::TooLarge);
    EXPECT_EQ(big.problem.limit, 4u);
    EXPECT_EQ(big.reason, big.problem.Text());
    EXPECT_EQ(big.reason, "larger than 4 bytes");
}

}  // namespace
}  // namespace velmora
