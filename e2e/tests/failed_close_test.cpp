// A program folder made read-only after Velmora started, another user's
// history put in a sticky shared program folder, or the folder of a library
// that the user changed made read-only: the user's close cannot write a
// file, and a box says so in the window's language with what closing now
// loses. Enter (No) keeps the window, and once the folder is writable again
// the next close writes everything; Yes closes without the files named, and
// with what came in while the box was up; a quit signal while the box is up
// ends the program as ever. As an ordinary user (root writes anywhere), on
// an X display of the test's own, clicked and typed at as the user does.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analyzer/app/core/library_store.h"
#include "analyzer/app/core/record_store.h"
#include "analyzer/app/core/wave_record.h"
#include "e2e/program_rig.h"
#include "e2e/rig_fixture.h"
#include "e2e/x_display.h"
#include "platform/bus/bus_contract.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using namespace velmora::test;
using namespace std::chrono_literals;

constexpr auto kWait = kProgramWait;
// The close button of Velmora's own caption bar, inside its window.
constexpr int kCloseX = 764, kCloseY = 12;
// The library page's tab, its list's first line and its delete button.
constexpr int kLibraryTabX = 674, kLibraryTabY = 572;
constexpr int kFirstLibraryLineX = 578, kFirstLibraryLineY = 424;
constexpr int kDeleteRecordX = 621, kDeleteRecordY = 548;

class FailedClose : public ProgramsTest {
protected:
    void SetUp() override
    {
        ProgramsTest::SetUp();
        if (IsSkipped()) return;
        const std::string tool = MissingProgram({"Xvfb", "xdotool", "xwininfo", "xprop"});
        if (!tool.empty()) GTEST_SKIP() << "needs an X display to click on; not on PATH: " << tool;
        x.emplace(1024, 768, false);
        ASSERT_EQ(x->Error(), "");
        rig.emplace();
        ASSERT_EQ(rig->SetupError(), "");
        rig->display = x->Name();
        if (::geteuid() == 0) {
            ASSERT_TRUE(rig->RunProgramsAs(kNobody)) << rig->SetupError();
            if (!sharedFolder) {
                ASSERT_EQ(::chown(rig->VelmoraDir().c_str(), kNobody, kNobody), 0);
            }
        }
        // A folder every user may write to, as a shared install: root's, sticky.
        if (sharedFolder) {
            ASSERT_EQ(::chmod(rig->VelmoraDir().c_str(), 01777), 0);
        }
        if (libraryFolder) PutTheLibraryInAFolderOfItsOwn();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(rig->StartVelmora("")) << rig->SetupError();
        ASSERT_TRUE(rig->WaitForBusWindow(kAnalyzerTitle, kWait)) << rig->Logs();
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(rig->Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x12), 0x5A5AA5A5u)))
                << rig->Logs();
        main = WaitFor([&] { return FindXWindow(*x, kAnalyzerTitle); });
        ASSERT_TRUE(main) << "no Velmora window on " << x->Name() << "\n" << rig->Logs();
        // What changed since the start: the folder is read-only, (as
        // another user) a file of that user took the history's place in the
        // sticky folder, or the user deleted the library's record and its
        // folder turned read-only.
        if (sharedFolder) {
            std::ofstream(rig->VelmoraDir() + "/history") << "theirs";
            ASSERT_TRUE(std::filesystem::exists(rig->VelmoraDir() + "/history"));
        } else if (libraryFolder) {
            for (const auto& [atX, atY] : {std::pair{kLibraryTabX, kLibraryTabY},
                                           std::pair{kFirstLibraryLineX, kFirstLibraryLineY},
                                           std::pair{kDeleteRecordX, kDeleteRecordY}})
                ASSERT_TRUE(x->Run({"xdotool", "mousemove", "--window", main->id, std::to_string(atX),
                                    std::to_string(atY), "click", "1"}));
            // The display hands the window its clicks in order: the record is
            // gone before the close is clicked.
            ASSERT_EQ(::chmod(LibraryFolder().c_str(), 0555), 0);
        } else {
            ASSERT_EQ(::chmod(rig->VelmoraDir().c_str(), 0555), 0);
        }
    }
    void TearDown() override
    {
        if (rig && !sharedFolder) ::chmod(rig->VelmoraDir().c_str(), 0755);
        if (rig && libraryFolder) ::chmod(LibraryFolder().c_str(), 0755);
        rig.reset();  // the programs go before their display
        x.reset();
    }

    std::string LibraryFolder() const { return rig->Root() + "/library"; }
    // `lib` a link into a folder of the user's, with one record in it.
    void PutTheLibraryInAFolderOfItsOwn()
    {
        ASSERT_EQ(::mkdir(LibraryFolder().c_str(), 0755), 0);
        TLibraryStore library;
        const std::vector<int32_t> durations = Upd6121Durations(0xFF00, 0x40);
        library.AddToLibrary(MakeCaptureRecord(durations, TCaptureDate{2024, 1, 2}, TCaptureTime{3, 4, 5, 6}));
        const std::string lib = LibraryFolder() + "/lib";
        ASSERT_TRUE(WriteStoreFile(lib, library.Contents()));
        ASSERT_EQ(::symlink(lib.c_str(), (rig->VelmoraDir() + "/lib").c_str()), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(LibraryFolder().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chown(lib.c_str(), kNobody, kNobody), 0);
        }
    }
    int LibraryCount() const
    {
        TLibraryStore library;
        library.Assign(ReadStoreFile(LibraryFolder() + "/lib").Data);
        return library.Count();
    }

    template <typename Found>
    static auto WaitFor(Found found) -> decltype(found())
    {
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        for (;;) {
            if (auto seen = found()) return seen;
            if (std::chrono::steady_clock::now() >= deadline) return {};
            std::this_thread::sleep_for(50ms);
        }
    }
    // The visible windows titled as Velmora's other than its main window: its boxes.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> ids;
        const auto found = x->Run({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + kAnalyzerTitle + "$"});
        std::istringstream lines(found.value_or(""));
        for (std::string id; std::getline(lines, id);)
            if (!id.empty() && id != main->id) ids.push_back(id);
        return ids;
    }
    // Clicks the close button and returns the box that comes up.
    std::optional<std::string> CloseAndFindTheBox()
    {
        if (!x->Run({"xdotool", "mousemove", "--window", main->id, std::to_string(kCloseX), std::to_string(kCloseY),
                     "click", "1"}))
            return std::nullopt;
        return WaitFor([&]() -> std::optional<std::string> {
            const std::vector<std::string> boxes = Boxes();
            if (boxes.empty()) return std::nullopt;
            return boxes.front();
        });
    }
    bool Type(const std::string& box, const std::string& keys) const
    {
        return x->Run({"xdotool", "windowfocus", "--sync", box}) && x->Run({"xdotool", "key", keys});
    }
    void StaysOnEnter()
    {
        const std::optional<std::string> box = CloseAndFindTheBox();
        ASSERT_TRUE(box) << "no box after the close\n" << rig->Logs();
        ASSERT_TRUE(Type(*box, "Return"));
        ASSERT_TRUE(WaitFor([&] { return Boxes().empty(); })) << "the box stays up";
        // The window still takes captures, so its loop runs and it is there.
        ASSERT_TRUE(rig->Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, 0x13), 0x5A5AA5A5u)))
            << rig->Logs();
        ASSERT_TRUE(FindXWindow(*x, kAnalyzerTitle));
        EXPECT_FALSE(rig->velmora.Wait(0ms)) << rig->Logs();
    }

    // The close asks again; Yes ends Velmora, with exit status 0.
    void ClosesOnYes()
    {
        const std::optional<std::string> box = CloseAndFindTheBox();
        ASSERT_TRUE(box) << "no box on the second close\n" << rig->Logs();
        ASSERT_TRUE(Type(*box, "alt+y"));
        const std::optional<int> code = rig->velmora.Wait(kWait);
        ASSERT_TRUE(code) << "still running after Yes\n" << rig->Logs();
        EXPECT_EQ(*code, 0) << rig->Logs();
    }

    bool sharedFolder = false;   // set by a fixture of its own before SetUp
    bool libraryFolder = false;  // as well
    std::optional<XDisplay> x;
    std::optional<ProgramRig> rig;
    std::optional<XWindowPlace> main;
};

// Another user's history put in a sticky program folder after the start:
// this user cannot even remove it, so closing anyway is the only way out.
class FailedCloseInASharedFolder : public FailedClose {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to play the other user";
        sharedFolder = true;
        FailedClose::SetUp();
    }
};

// The library behind a link into a folder of its own, changed by the user,
// that folder then made read-only: the history can still be written.
class FailedCloseOfTheLibrary : public FailedClose {
protected:
    void SetUp() override
    {
        libraryFolder = true;
        FailedClose::SetUp();
    }
};

TEST_F(FailedCloseInASharedFolder, YesClosesAndTheirFileStays)
{
    StaysOnEnter();
    if (HasFatalFailure()) return;
    ClosesOnYes();
    if (HasFatalFailure()) return;
    std::ifstream in(rig->VelmoraDir() + "/history");
    std::string theirs;
    in >> theirs;
    EXPECT_EQ(theirs, "theirs");
}

// The history was written before the box; what the bus brings while it is
// up joins it, and Yes writes it too. The library stays as it was.
TEST_F(FailedCloseOfTheLibrary, CapturesThatComeWhileTheBoxIsUpAreWrittenOnYes)
{
    const std::optional<std::string> box = CloseAndFindTheBox();
    ASSERT_TRUE(box) << "no box after the close\n" << rig->Logs();
    for (uint8_t key = 0x20; key < 0x24; ++key)
        ASSERT_TRUE(rig->Send(kAnalyzerTitle, 0, BuildCaptureContainer(Upd6121Durations(0xFF00, key), 0x5A5AA5A5u)))
            << rig->Logs();
    ASSERT_TRUE(Type(*box, "alt+y"));
    const std::optional<int> code = rig->velmora.Wait(kWait);
    ASSERT_TRUE(code) << "still running after Yes\n" << rig->Logs();
    EXPECT_EQ(*code, 0) << rig->Logs();
    EXPECT_EQ(rig->HistoryCount(), 6) << rig->Logs();
    EXPECT_EQ(LibraryCount(), 1);
}

TEST_F(FailedClose, EnterStaysAndYesClosesWithoutTheFiles)
{
    StaysOnEnter();
    if (HasFatalFailure()) return;
    ClosesOnYes();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(std::filesystem::exists(rig->VelmoraDir() + "/history"));
}

TEST_F(FailedClose, OnceTheFolderIsWritableAgainTheNextCloseWritesEverything)
{
    StaysOnEnter();
    if (HasFatalFailure()) return;
    ASSERT_EQ(::chmod(rig->VelmoraDir().c_str(), 0755), 0);
    ASSERT_TRUE(x->Run({"xdotool", "mousemove", "--window", main->id, std::to_string(kCloseX),
                        std::to_string(kCloseY), "click", "1"}));
    const std::optional<int> code = rig->velmora.Wait(kWait);
    ASSERT_TRUE(code) << "still running after the close\n" << rig->Logs();
    EXPECT_EQ(*code, 0) << rig->Logs();
    EXPECT_EQ(rig->HistoryCount(), 3) << rig->Logs();
    EXPECT_TRUE(std::filesystem::exists(rig->VelmoraDir() + "/ir.ini"));
}

TEST_F(FailedClose, ASigtermWhileTheBoxIsUpEndsVelmora)
{
    ASSERT_TRUE(CloseAndFindTheBox()) << "no box after the close\n" << rig->Logs();
    ASSERT_TRUE(rig->velmora.Signal(SIGTERM));
    const std::optional<int> code = rig->velmora.Wait(kWait);
    ASSERT_TRUE(code) << "still running after SIGTERM with the box up\n" << rig->Logs();
    EXPECT_EQ(*code, 1) << rig->Logs();
    EXPECT_NE(rig->Logs().find("history was not saved"), std::string::npos) << rig->Logs();
}

}  // namespace
}  // namespace velmora
