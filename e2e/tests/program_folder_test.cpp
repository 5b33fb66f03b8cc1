// The program folder is the folder of the executable as the kernel names it,
// its bytes: one named in GBK (unzipped from an archive made on Chinese
// Windows) holds both programs' files like any other. And Velmora writes
// into the folder it started in and holds, never into whatever is put at
// its path while it runs. The programs run as an ordinary user.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/record_store.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/trace_follower.h"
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
// "红外测试" in GBK.
constexpr char kGbkFolder[] = "\xba\xec\xcd\xe2\xb2\xe2\xca\xd4";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int HistoryIn(const std::string& folder)
{
    THistoryStore history;
    history.Assign(ReadStoreFile(folder + "/" + kHistoryFileName).Data);
    return history.Count();
}

// The folder and the files a test made in it handed to `user`; the
// programs are hard links into the build, which stay the builder's.
bool HandOver(const std::string& folder, const std::vector<std::string>& made, uid_t user)
{
    if (::geteuid() != 0) return true;
    if (::chown(folder.c_str(), user, user) != 0) return false;
    for (const std::string& name : made)
        if (::lchown((folder + "/" + name).c_str(), user, user) != 0) return false;
    return true;
}

void EndsOnSigterm(ChildProcess& child, const ProgramRig& rig)
{
    ASSERT_TRUE(child.Signal(SIGTERM));
    const std::optional<int> code = child.Wait(kWait);
    ASSERT_TRUE(code) << "still running after SIGTERM\n" << rig.Logs();
    EXPECT_EQ(*code, 0) << rig.Logs();
}

// `count` captures handed to the Velmora listening on the rig's bus.
void SendBusCaptures(const ProgramRig& rig, int count)
{
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u)))
            << rig.Logs();
}

// Both programs in one folder named in GBK, which is the user's own.
class GbkProgramFolder : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(rig.SetupError(), "");
        if (::geteuid() == 0) {
            ASSERT_TRUE(rig.RunProgramsAs(kNobody)) << rig.SetupError();
        }
        folder = rig.VelmoraDir();
        ASSERT_EQ(folder, rig.Root() + "/" + kGbkFolder);
    }

    ProgramRig rig{RigFolders{kGbkFolder, kGbkFolder}};
    std::string folder;
};

TEST_F(GbkProgramFolder, VelmoraLoadsItsHistoryThereSavesTheNewCaptureAndLocksThatFolder)
{
    THistoryStore history;
    for (uint8_t key = 1; key <= 3; ++key)
        history.AddToHistory(MakeCaptureRecord(Upd6121Durations(0xFF00, key), {2024, 1, 1}, {}));
    ASSERT_TRUE(WriteStoreFile(folder + "/history", history.Contents()));
    ASSERT_TRUE(HandOver(folder, {"history"}, kNobody));

    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    SendBusCaptures(rig, 1);
    if (HasFatalFailure()) return;
    // The lock is this folder's, in the runtime folder, and no other folder's.
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    const std::string locks = rig.Root() + "/run/velmora-lock";
    const std::string lock = "folder-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino);
    std::vector<std::string> held;
    for (const auto& entry : fs::directory_iterator(locks)) held.push_back(entry.path().filename().string());
    EXPECT_EQ(held, std::vector<std::string>{lock}) << rig.Logs();
    EXPECT_TRUE(fs::exists(folder + "/.velmora-lock"));

    EndsOnSigterm(rig.velmora, rig);
    EXPECT_EQ(HistoryIn(folder), 4) << rig.Logs();
    EXPECT_EQ(Read(rig.Root() + "/velmora.log").find("Velmora:"), std::string::npos) << rig.Logs();
    EXPECT_TRUE(fs::exists(folder + "/ir.ini"));
}

// Tandrel counts into its own Tandrel.ini, never into ".ini" where it
// stands, and a layout named in GBK opens from the command line: its one key
// is what makes the pass.
TEST_F(GbkProgramFolder, TandrelCountsIntoItsOwnCounterAndOpensALayoutNamedInGbk)
{
    const std::string layout = folder + "/\xb2\xe2.cod";  // 测.cod
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{0, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    std::ofstream(rig.TandrelIni(), std::ios::binary) << "[Total]\r\nTestCount=7\r\n";
    ASSERT_TRUE(HandOver(folder, {"\xb2\xe2.cod", "Tandrel.ini"}, kNobody));

    ASSERT_TRUE(rig.StartTandrel(layout, "")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    const IrCodeMessage message = EncodeIrCodeMessage({0x12, 0xFF00, "uPD6121G"});
    ASSERT_TRUE(rig.Pass({message.begin(), message.end()}, 1)) << rig.Logs();
    EndsOnSigterm(rig.tandrel, rig);
    EXPECT_EQ(LoadTestCount(rig.TandrelIni()), 8) << rig.Logs();
    for (const std::string& stray : {folder + "/.ini", folder + "/..ini.lock", rig.Root() + "/home/.ini"})
        EXPECT_FALSE(fs::exists(stray)) << stray;
    EXPECT_EQ(Read(rig.Root() + "/tandrel.log").find("Cannot open"), std::string::npos) << rig.Logs();
}

// The file page of a Velmora started in that folder lists its captures
// named in GBK, and one clicked there is decoded and reaches Tandrel (the
// history and library are empty, so nothing else could send a code).
class GbkFilePage : public GbkProgramFolder {
protected:
    void SetUp() override
    {
        GbkProgramFolder::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string tool = MissingProgram({"Xvfb", "xdotool", "xwininfo", "xprop"});
        if (!tool.empty()) GTEST_SKIP() << "needs an X display to click on; not on PATH: " << tool;
        x.emplace(1024, 768, false);
        ASSERT_EQ(x->Error(), "");
        rig.display = x->Name();
    }
    void TearDown() override
    {
        rig.velmora.Kill();  // the programs go before their display
        rig.tandrel.Kill();
        x.reset();
    }
    bool Click(const XWindowPlace& window, int x0, int y0) const
    {
        return x->Run({"xdotool", "mousemove", "--window", window.id, std::to_string(x0), std::to_string(y0),
                       "click", "1"})
            .has_value();
    }

    std::optional<XDisplay> x;
};

TEST_F(GbkFilePage, ACaptureNamedInGbkIsListedAndOpens)
{
    // Enough files to fill the list, so a click anywhere in it finds one.
    std::vector<std::string> made;
    const TWaveRecord record = MakeCaptureRecord(Upd6121Durations(0xFF00, 0x12), {2024, 1, 1}, {});
    for (char n = '0'; n <= '9'; ++n) {
        made.push_back(std::string("\xb2\xe2") + n + ".wir");  // 测0.wir ..
        ASSERT_TRUE(WriteCaptureFile(folder + "/" + made.back(), record));
    }
    const std::string layout = rig.Root() + "/remote.cod";
    std::string error;
    ASSERT_TRUE(WriteLayoutFile(layout, {{3, "uPD6121G", 0xFF00, 0x12}}, &error)) << error;
    ASSERT_TRUE(HandOver(folder, made, kNobody));
    const std::string trace = rig.Root() + "/home/trace";

    ASSERT_TRUE(rig.StartTandrel(layout, trace)) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kTesterTitle, kWait)) << rig.Logs();
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait)) << rig.Logs();
    std::optional<XWindowPlace> main;
    for (auto until = std::chrono::steady_clock::now() + kWait; !main && std::chrono::steady_clock::now() < until;)
        if (!(main = FindXWindow(*x, kAnalyzerTitle))) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(main) << "no Velmora window on " << x->Name() << "\n" << rig.Logs();

    // The right-hand pages start at (523, 408) of the client, which lies one
    // pixel in and three down. A click into the history's list gives the
    // pages the keyboard; Ctrl+Tab turns to the file page.
    const int pagesX = 1 + 523, pagesY = 3 + 408;
    ASSERT_TRUE(Click(*main, pagesX + 120, pagesY + 90));
    ASSERT_TRUE(x->Run({"xdotool", "key", "ctrl+Tab"}));
    // The file list lies 126 to the right of the page's edge, from 20 down.
    ASSERT_TRUE(Click(*main, pagesX + 126 + 60, pagesY + 24 + 20 + 60));
    TraceFollower follower(trace);
    std::optional<TraceEvent> red;
    while (const std::optional<std::string> line = follower.Next(kWait)) {
        red = ParseTraceEvent(*line);
        if (red && red->name == "red") break;
    }
    ASSERT_TRUE(red && red->name == "red") << "no code reached Tandrel\n" << rig.Logs();
    EXPECT_EQ(red->value, 3);
}

// Velmora A runs in its folder and takes captures; the folder is moved
// aside and a fresh copy put at its path, where Velmora B takes its own. B
// closes, then A: A's captures are in the folder it started in, B's history
// is as B left it.
class MovedProgramFolder : public OrdinaryUserRigTest {};

TEST_F(MovedProgramFolder, ARunWritesIntoTheFolderItStartedInNotWhatNowStandsAtItsPath)
{
    ASSERT_TRUE(HandOver(rig.VelmoraDir(), {}, kNobody));
    ASSERT_TRUE(rig.StartVelmora("")) << rig.SetupError();
    SendBusCaptures(rig, 2);
    if (HasFatalFailure()) return;

    const std::string moved = rig.Root() + "/moved";
    ASSERT_EQ(::rename(rig.VelmoraDir().c_str(), moved.c_str()), 0);
    ASSERT_TRUE(rig.InstallVelmora()) << rig.SetupError();
    ASSERT_TRUE(HandOver(rig.VelmoraDir(), {}, kNobody));

    // B in a session of its own, so that it has a bus name of its own.
    ASSERT_TRUE(rig.StartSecondVelmora("", true)) << rig.SetupError();
    ASSERT_TRUE(rig.WaitForBusWindow(kAnalyzerTitle, kWait, rig.SecondBusDir())) << rig.Logs();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x34), 0x5A5AA5A5u),
                             2000, rig.SecondBusDir()))
            << rig.Logs();
    EndsOnSigterm(rig.secondVelmora, rig);
    ASSERT_EQ(HistoryIn(rig.VelmoraDir()), 3) << rig.Logs();
    const std::string bHistory = Read(rig.VelmoraDir() + "/history");

    EndsOnSigterm(rig.velmora, rig);
    EXPECT_EQ(HistoryIn(moved), 2) << rig.Logs();
    EXPECT_TRUE(Read(rig.VelmoraDir() + "/history") == bHistory) << "A wrote into the folder now at its path";
    EXPECT_TRUE(fs::exists(moved + "/ir.ini"));
    // A's lock went with its folder, and is gone with A.
    EXPECT_FALSE(fs::exists(moved + "/.velmora-lock"));
}

}  // namespace
}  // namespace velmora
