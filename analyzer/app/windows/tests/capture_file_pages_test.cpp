/*
 * Exercises the main window's capture-file features through the RecordPages fixture. These are
 * saving a lane to a .wir file, opening files into lanes from the tool-bar menus, the refusal of
 * bad files, and saving the lane picture. It also covers the file browser page, which lists a
 * folder's capture files and subfolders, opens clicked files and saves lanes dropped onto it.
 * services.chosenPath is the path the file dialog returns, a reset chosenPath acts as a cancelled
 * dialog, and Told() counts what was reported to the user.
 */
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/windows/capture_file_menus.h"
#include "analyzer/app/windows/file_browser_page.h"
#include "analyzer/app/windows/my_label.h"
#include "platform/files/atomic_file.h"
#include "platform/files/file_names.h"
#include "record_pages_fixture.h"

namespace velmora {
namespace {

using namespace velmora::test;

using CaptureFileMenus = RecordPages;

// By the path's bytes: a QFile would lose a name that is not UTF-8.
Bytes FileBytes(const std::string& path) { return ReadWholeFile(path).bytes; }

void PutFile(const std::string& path, const Bytes& bytes) { ASSERT_TRUE(WriteFileAtomically(path, bytes)); }

TEST_F(CaptureFileMenus, ASavedLaneOpensIntoAnotherLaneInFileMode)
{
    FillLane(0, NecRecord(0x12));
    services.chosenPath = dir.filePath("lane one.wir");
    // The lane 0 save item asks for a path once; the size and the leading bytes checked below are
    // fixed by the file format.
    main.SaveLaneItems[0]->trigger();

    const Bytes saved = FileBytes(Path("lane one.wir"));
    ASSERT_EQ(saved.size(), 4417u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 5), (Bytes{0x57, 0x00, 0x04, 0x00, 0x00}));
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    EXPECT_EQ(services.fileDialogs[0].Filter, "波形文件(*.wir)|*.wir");
    EXPECT_EQ(services.fileDialogs[0].DefaultExt, "wir");

    // Opening into lane 2 puts that lane in file mode with the same record and decodes it into
    // ListBox2, and it leaves lane 1 and the history as they were.
    main.OpenLaneItems[2]->trigger();
    EXPECT_EQ(main.Channels[2].SourceMode, TChannelMode::cmFile);
    EXPECT_EQ(main.Channels[2].Raw, main.Channels[0].Raw);
    EXPECT_EQ(main.Channels[2].RawResult, "00 FF 12 ED");
    EXPECT_EQ(main.Channels[1].Raw.LevelCount, 0);  // still a sampler lane
    EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
    EXPECT_EQ(main.FHistory.size(), 0u);  // files do not join the history
    EXPECT_EQ(Told(), 0);
}

TEST_F(CaptureFileMenus, EveryLaneInFileModeTakesTheOpenedFile)
{
    FillLane(0, NecRecord(0x12));
    services.chosenPath = dir.filePath("a.wir");
    // N18Click saves lane 0 to a.wir, and lane 0 is then reset so the open has to fill it again.
    main.CaptureFiles->N18Click(0);
    main.Channels[0] = MakeChannels()[0];
    SetModes({TChannelMode::cmFile, TChannelMode::cmSampler, TChannelMode::cmHistory, TChannelMode::cmSampler});
    // Opening for lane 3 also fills lane 0, the other lane in file mode, but fills neither the
    // sampler lane nor the history lane.
    main.CaptureFiles->N14Click(3);
    EXPECT_EQ(main.Channels[0].Raw, NecRecord(0x12));
    EXPECT_EQ(main.Channels[3].Raw, NecRecord(0x12));
    EXPECT_EQ(main.Channels[1].Raw.LevelCount, 0);
    EXPECT_EQ(main.Channels[2].Raw.LevelCount, 0);
}

TEST_F(CaptureFileMenus, DurationsReadBackWithBit31Cleared)
{
    TWaveRecord marked = NecRecord(1);
    // Bit 31 is set on every even duration within LevelCount, and reading must clear it, so a
    // stored 9080 | INT32_MIN comes back as 9080.
    for (int i = 0; i < marked.LevelCount; i += 2) marked.Durations[i] |= INT32_MIN;
    marked.Durations[kMaxLevels - 1] = INT32_MIN;  // beyond LevelCount: kept as it is
    PutFile(Path("marked.wir"), EncodeCaptureFile(marked));
    services.chosenPath = dir.filePath("marked.wir");
    main.CaptureFiles->N14Click(1);
    EXPECT_EQ(main.Channels[1].Raw.Durations[0], 9080);
    EXPECT_EQ(main.Channels[1].Raw.Durations[2], 640);
    EXPECT_EQ(main.Channels[1].Raw.Durations[kMaxLevels - 1], INT32_MIN);
}

// A refused file is told once (a missing one not at all) and changes nothing.
TEST_F(CaptureFileMenus, AnInvalidFileIsToldOnceAndChangesNothing)
{
    const Bytes good = EncodeCaptureFile(NecRecord(1));
    Bytes tooMany = good, negative = good;
    tooMany[5 + kOffLevelCount] = 0x01;  // 1025
    tooMany[5 + kOffLevelCount + 1] = 0x04;
    // Four 0xFF bytes make the stored level count negative.
    for (int i = 0; i < 4; ++i) negative[5 + kOffLevelCount + i] = 0xFF;
    struct Case {
        const char* name;
        std::optional<Bytes> contents;  // nullopt: no such file
        int told;
    };
    const Case cases[] = {
        {"one byte short", Bytes(good.begin(), good.end() - 1), 1},
        {"empty", Bytes{}, 1},
        {"1025 levels", tooMany, 1},
        {"negative count", negative, 1},
        {"missing", std::nullopt, 0},
    };
    // Each case starts from empty message lists. A refused or missing file must leave lane 2 a
    // sampler lane, with every lane empty and ListBox2 empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        services.errors.clear();
        const std::string path = Path(QString::fromLatin1(c.name) + ".wir");
        if (c.contents) PutFile(path, *c.contents);
        services.chosenPath = QFile::decodeName(path.c_str());
        main.CaptureFiles->N14Click(2);
        EXPECT_EQ(Told(), c.told) << services.messages.join("|").toStdString();
        EXPECT_EQ(main.Channels[2].SourceMode, TChannelMode::cmSampler);
        for (const TChannel& lane : main.Channels) EXPECT_EQ(lane.Raw.LevelCount, 0);
        EXPECT_TRUE(main.ListBox2->Lines().empty());
    }
}

TEST_F(CaptureFileMenus, CancelledDialogsAndFailedSaves)
{
    FillLane(1, NecRecord(1));
    // With no chosen path both dialogs act as cancelled, so no file is written and nothing is
    // reported.
    services.chosenPath.reset();
    main.CaptureFiles->N14Click(1);
    main.CaptureFiles->N18Click(1);
    EXPECT_EQ(main.Channels[1].SourceMode, TChannelMode::cmSampler);
    EXPECT_EQ(Told(), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.wir"}).isEmpty());

    // A path inside a folder that does not exist makes the save fail with exactly one message.
    services.chosenPath = dir.filePath("no such folder/x.wir");
    main.CaptureFiles->N18Click(1);
    EXPECT_EQ(services.messages, QStringList{QString::fromUtf8("存盘失败！")});
}

TEST_F(CaptureFileMenus, OnlyLanesWithLevelsCanBeSaved)
{
    FillLane(0, NecRecord(1));
    FillLane(2, NecRecord(2));
    // PreparePopupMenu3 enables a save item only for a lane that has levels, here lanes 0 and 2,
    // while every open item stays enabled.
    main.CaptureFiles->PreparePopupMenu3();
    const bool expected[4] = {true, false, true, false};
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(main.SaveLaneItems[static_cast<size_t>(lane)]->isEnabled(), expected[lane]) << lane;
        EXPECT_TRUE(main.OpenLaneItems[static_cast<size_t>(lane)]->isEnabled()) << lane;
        // Each item's Tag property carries its lane index.
        EXPECT_EQ(main.SaveLaneItems[static_cast<size_t>(lane)]->property("Tag").toInt(), lane);
    }
    EXPECT_EQ(main.SaveLaneItems[3]->objectName(), "N41");
    EXPECT_EQ(main.OpenLaneItems[3]->objectName(), "N17");
}

TEST_F(CaptureFileMenus, TheToolButtonsOpenTheirMenusBelowTheirLeftCorner)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    FillLane(3, NecRecord(1));
    const std::pair<QToolButton*, QMenu*> buttons[] = {{main.ToolButton11, main.PopupMenu2},
                                                       {main.ToolButton2, main.PopupMenu3}};
    for (const auto& [button, menu] : buttons) {
        button->click();
        EXPECT_TRUE(menu->isVisible());
        // The menu's top-left corner sits at the button's bottom-left corner, in global
        // coordinates.
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
        menu->hide();
    }
    // Opening PopupMenu3 through its button ran the same preparation, so only the filled lane 3
    // can be saved.
    EXPECT_TRUE(main.SaveLaneItems[3]->isEnabled());
    EXPECT_FALSE(main.SaveLaneItems[0]->isEnabled());
}

TEST_F(CaptureFileMenus, TheLanePictureIsSavedWhereTheDialogSays)
{
    services.chosenPath = dir.filePath("picture");
    main.WaveView->BMP1Click();
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    EXPECT_EQ(services.fileDialogs[0].Filter, "Bitmaps (*.bmp)|*.bmp");
    // The name given by the dialog gets the .BMP extension added.
    EXPECT_TRUE(QFile::exists(dir.filePath("picture.BMP")));
    services.chosenPath.reset();
    main.WaveView->BMPS1Click();
    // The cancelled second dialog writes no other picture file.
    EXPECT_EQ(QDir(dir.path()).entryList({"picture*"}).size(), 1);
    EXPECT_EQ(Told(), 0);
}

class FileBrowser : public RecordPages {
protected:
    void SetUp() override
    {
        // The folder gets a subfolder, a folder named like a capture file, capture files in both
        // letter cases, a text file, a hidden capture file and a five-byte file.
        folder = dir.filePath("captures");
        ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
        ASSERT_TRUE(QDir().mkpath(folder + "/folder.wir"));
        PutFile(In("b.wir"), EncodeCaptureFile(NecRecord(0x12)));
        PutFile(In("A.WIR"), EncodeCaptureFile(NecRecord(0x34)));
        PutFile(In("note.txt"), {1, 2, 3});
        PutFile(In(".hidden.wir"), EncodeCaptureFile(NecRecord(1)));
        PutFile(In("short.wir"), {0x57, 0, 4, 0, 0});
        ASSERT_TRUE(main.FileBrowser->SetFolder(folder.toStdString()));
    }
    // Paths are built with QFile::encodeName so they carry the file system's bytes.
    std::string In(const QString& name) const { return QFile::encodeName(folder + "/" + name).toStdString(); }
    QStringList Files() const
    {
        QStringList names;
        for (int i = 0; i < main.FileListBox1->count(); ++i) names << main.FileListBox1->item(i)->text();
        return names;
    }
    void Click(const QString& name)
    {
        const auto items = main.FileListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // Click makes the item current and then calls FileListBox1Click directly, without a mouse
        // event.
        main.FileListBox1->setCurrentItem(items[0]);
        main.FileBrowser->FileListBox1Click();
    }

    QString folder;
};

TEST_F(FileBrowser, ListsTheFoldersCaptureFilesAndItsSubfolders)
{
    // The hidden file, the folder named folder.wir and note.txt are left out, while short.wir is
    // listed even though it cannot be opened.
    EXPECT_EQ(Files(), (QStringList{"A.WIR", "b.wir", "short.wir"}));
    EXPECT_EQ(main.FindLabel("Label1")->Caption(), QDir::cleanPath(folder));
    const QListWidget& folders = *main.DirectoryListBox1;
    ASSERT_GE(folders.count(), 3);
    // The folder list starts at the root, ends with the subfolders and marks the listed folder as
    // current; entries are trimmed before they are compared.
    EXPECT_EQ(folders.item(0)->text(), "/");
    EXPECT_EQ(folders.item(folders.count() - 2)->text().trimmed(), "folder.wir");
    EXPECT_EQ(folders.item(folders.count() - 1)->text().trimmed(), "sub");
    EXPECT_EQ(folders.currentItem()->text().trimmed(), "captures");

    // Into a subfolder and back up by the way down.
    emit main.DirectoryListBox1->itemActivated(folders.item(folders.count() - 1));
    EXPECT_EQ(main.FileBrowser->Folder(), QDir::cleanPath(folder + "/sub").toStdString());
    EXPECT_TRUE(Files().isEmpty());
    // After entering sub, the second-to-last entry is captures on the way down, so activating it
    // goes back up.
    emit main.DirectoryListBox1->itemActivated(folders.item(folders.count() - 2));
    EXPECT_EQ(main.FileBrowser->Folder(), QDir::cleanPath(folder).toStdString());
    // A file is not a folder: SetFolder refuses it and the listed folder stays the same.
    EXPECT_FALSE(main.FileBrowser->SetFolder((folder + "/note.txt").toStdString()));
    EXPECT_EQ(main.FileBrowser->Folder(), QDir::cleanPath(folder).toStdString());
}

// Names are bytes: a folder and a file named in GBK (unzipped from Chinese
// Windows) and one in Latin-1 are listed, shown as well as they decode, and
// opened by their bytes.
TEST_F(FileBrowser, NamesThatAreNotUtf8AreListedShownAndOpened)
{
    const std::string bytes = In("bytes");
    const std::string gbkFolder = bytes + "/\xba\xec\xcd\xe2\xb2\xe2\xca\xd4";  // 红外测试
    ASSERT_TRUE(std::filesystem::create_directories(gbkFolder));
    PutFile(bytes + "/\xb2\xe2.wir", EncodeCaptureFile(NecRecord(0x56)));  // 测.wir
    PutFile(bytes + "/caf\xe9.wir", EncodeCaptureFile(NecRecord(0x78)));
    PutFile(gbkFolder + "/inner.wir", EncodeCaptureFile(NecRecord(0x9A)));
    ASSERT_TRUE(main.FileBrowser->SetFolder(bytes));
    // A name byte that is not valid UTF-8 shows as U+FFFD, while a click still opens the file by
    // its real bytes.
    EXPECT_EQ(Files(), (QStringList{QString::fromUtf8("caf\uFFFD.wir"), QString::fromUtf8("测.wir")}));

    SetModes({TChannelMode::cmFile, TChannelMode::cmSampler, TChannelMode::cmSampler, TChannelMode::cmSampler});
    Click(QString::fromUtf8("测.wir"));
    EXPECT_EQ(main.Channels[0].Raw, NecRecord(0x56));
    Click(QString::fromUtf8("caf\uFFFD.wir"));
    EXPECT_EQ(main.Channels[0].Raw, NecRecord(0x78));

    const QListWidget& folders = *main.DirectoryListBox1;
    QListWidgetItem* sub = folders.item(folders.count() - 1);
    ASSERT_EQ(sub->text().trimmed(), QString::fromUtf8("红外测试"));
    emit main.DirectoryListBox1->itemActivated(sub);
    // Folder() returns the raw bytes, while Label1 shows the text ShownFileName decodes from them.
    EXPECT_EQ(main.FileBrowser->Folder(), gbkFolder);
    EXPECT_EQ(main.FindLabel("Label1")->Caption(), QString::fromStdString(ShownFileName(gbkFolder)));
    EXPECT_TRUE(main.FindLabel("Label1")->Caption().endsWith(QString::fromUtf8("/红外测试")));
    EXPECT_EQ(Files(), QStringList{"inner.wir"});
    Click("inner.wir");
    EXPECT_EQ(main.Channels[0].Raw, NecRecord(0x9A));
    // Back up through the way down, which holds the bytes too.
    emit main.DirectoryListBox1->itemActivated(folders.item(folders.count() - 2));
    EXPECT_EQ(main.FileBrowser->Folder(), bytes);
    EXPECT_EQ(Told(), 0);
}

TEST_F(FileBrowser, AClickedFileReachesOnlyTheLanesAlreadyInFileMode)
{
    SetModes({TChannelMode::cmSampler, TChannelMode::cmFile, TChannelMode::cmHistory, TChannelMode::cmFile});
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.PageControl2->setCurrentWidget(main.TabSheet6);
    QListWidget* list = main.FileListBox1;
    // A real mouse click on row 1, which holds b.wir, reaches only the two lanes in file mode.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(main.Channels[1].Raw, NecRecord(0x12));
    EXPECT_EQ(main.Channels[3].Raw, NecRecord(0x12));
    EXPECT_EQ(main.Channels[0].Raw.LevelCount, 0);
    EXPECT_EQ(main.Channels[2].Raw.LevelCount, 0);
    EXPECT_EQ(main.Channels[0].SourceMode, TChannelMode::cmSampler);
    // Decoded and listed even with no lane in file mode.
    SetModes({TChannelMode::cmSampler, TChannelMode::cmSampler, TChannelMode::cmSampler, TChannelMode::cmSampler});
    Click("A.WIR");
    // A.WIR's decode is added to ListBox2 after b.wir's, even though no lane takes it.
    EXPECT_EQ(main.ListBox2->Lines(),
              (std::vector<std::string>{"uPD6121G: 00 FF 12 ED", "uPD6121G: 00 FF 34 CB"}));
    EXPECT_EQ(Told(), 0);
}

TEST_F(FileBrowser, ABadOrVanishedFileChangesNothing)
{
    SetModes({TChannelMode::cmFile, TChannelMode::cmFile, TChannelMode::cmFile, TChannelMode::cmFile});
    Click("short.wir");
    // short.wir is refused with the TooShort text.
    EXPECT_EQ(services.messages, QStringList{QString::fromStdString(CaptureFileErrorText(CaptureFileError::TooShort))});
    ASSERT_TRUE(QFile::remove(folder + "/b.wir"));
    Click("b.wir");
    // The vanished b.wir adds no second message, just as a missing file chosen from a dialog adds
    // none.
    EXPECT_EQ(Told(), 1);
    for (const TChannel& lane : main.Channels) EXPECT_EQ(lane.Raw.LevelCount, 0);
    EXPECT_TRUE(main.ListBox2->Lines().empty());
}

TEST_F(FileBrowser, ADroppedLaneIsSavedUnderANewNameEachTime)
{
    // FillLane's extra arguments give the lane a name and two numbers, and these make up the saved
    // file's name.
    FillLane(1, NecRecord(0x1A), " uPD6121G ", 0x00FF, 0x1A);
    FillLane(3, NecRecord(2), "", -1, 0);
    struct Drop {
        int lane;
        const char* name;
    };
    // The name is trimmed, the first number is printed as eight hex digits and the second as two,
    // and a counter ends the name. The same lane dropped twice gives _0 and then _1, and lane 3
    // with -1 and 0 gives FFFFFFFF and 00 after its empty name.
    const Drop drops[] = {
        {1, "uPD6121G 000000FF 1A_0.wir"},
        {1, "uPD6121G 000000FF 1A_1.wir"},
        {3, " FFFFFFFF 00_0.wir"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        MakeCurrent(d.lane);
        EXPECT_TRUE(DropOn(main.FileListBox1->viewport(), kLaneDragMime));
        EXPECT_EQ(FileBytes(In(d.name)), EncodeCaptureFile(main.Channels[static_cast<size_t>(d.lane)].Raw));
        EXPECT_TRUE(Files().contains(d.name));
    }
    // A drop of another MIME type is refused, so the list holds the three files from SetUp plus
    // the three saved here.
    EXPECT_FALSE(DropOn(main.FileListBox1->viewport(), "text/uri-list"));
    EXPECT_EQ(Files().size(), 6);
    EXPECT_EQ(Told(), 0);
}

// A lane saved through the tool bar shows in the list at once when it went
// into the listed folder (also named by another spelling of the path); a file
// saved elsewhere leaves the list as it was.
TEST_F(FileBrowser, ALaneSavedThroughTheToolBarIntoTheListedFolderIsListed)
{
    FillLane(2, NecRecord(7));
    struct Save {
        QString path;
        QStringList listed;
    };
    // folder/sub/../Z.wir names the listed folder by another spelling and so is listed, while
    // elsewhere.wir and sub/deeper.wir leave the list unchanged.
    const Save saves[] = {
        {folder + "/new.wir", {"A.WIR", "b.wir", "new.wir", "short.wir"}},
        {folder + "/sub/../Z.wir", {"A.WIR", "b.wir", "new.wir", "short.wir", "Z.wir"}},
        {dir.filePath("elsewhere.wir"), {"A.WIR", "b.wir", "new.wir", "short.wir", "Z.wir"}},
        {folder + "/sub/deeper.wir", {"A.WIR", "b.wir", "new.wir", "short.wir", "Z.wir"}},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.path.toStdString());
        services.chosenPath = s.path;
        main.CaptureFiles->N18Click(2);
        EXPECT_TRUE(QFile::exists(s.path));
        EXPECT_EQ(Files(), s.listed);
    }
    EXPECT_EQ(Told(), 0);
}

TEST_F(FileBrowser, ADropIntoAFolderThatIsGoneFailsOnceAndEmptiesTheList)
{
    FillLane(0, NecRecord(1), "uPD6121G", 0x00FF, 0x01);
    MakeCurrent(0);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The drop handler is called directly after its target folder is removed; it shows one message
    // and empties the list.
    main.FileBrowser->FileListBox1DragDrop();
    EXPECT_EQ(services.messages, QStringList{QString::fromUtf8("存盘失败！")});
    EXPECT_TRUE(Files().isEmpty());
}

}  // namespace
}  // namespace velmora
