/*
 * Tests the lane menu, lane drag and drop, and picture saving of the waveform view over the
 * fixture's four lanes. A right press picks the lane under the pointer and opens the menu with
 * that lane's state, and the menu's commands then act on that current lane. A left press starts a
 * drag that a drop on another lane copies. The save commands ask the fixture's dialog for a path
 * and write the view's bitmap.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include "analyzer/app/windows/lane_menu.h"
#include "analyzer/app/windows/tests/wave_view_widget_fixture.h"

namespace velmora {
namespace {

using test::Fill;
using test::WaveViewFixture;

// Maps a mode to its menu action through the index that kModeItems and ModeActions share, and
// returns null when the mode has no item.
QAction* ModeAction(TLaneMenu& menu, TChannelMode mode)
{
    for (size_t i = 0; i < kModeItems.size(); ++i)
        if (kModeItems[i].Mode == mode) return menu.ModeActions[i];
    return nullptr;
}

TEST(LaneMenu, StateOfTheLane)
{
    TChannels lanes = MakeChannels();
    // The caption is the given prefix plus the one-based lane number, so lane 2 reads as 3.
    TLaneMenuState s = LaneMenuStateFor(lanes, 2, "通道");
    EXPECT_EQ(s.Caption, "通道3");
    EXPECT_EQ(s.CheckedMode, TChannelMode::cmSampler);
    EXPECT_FALSE(s.AddToLibraryEnabled || s.ClearEnabled || s.ClearAllEnabled || s.ShowAverageChecked);

    Fill(lanes[0], {9000, 4500});
    lanes[2].SourceMode = TChannelMode::cmScroll;
    lanes[2].ShowAverage = true;
    s = LaneMenuStateFor(lanes, 2, "Channel");
    EXPECT_EQ(s.Caption, "Channel3");
    EXPECT_EQ(s.CheckedMode, TChannelMode::cmScroll);
    EXPECT_FALSE(s.AddToLibraryEnabled);
    EXPECT_FALSE(s.ClearEnabled);
    // Clear-all looks at every lane, while library and clear look only at the chosen lane, which
    // is still empty.
    EXPECT_TRUE(s.ClearAllEnabled);  // lane 1 has levels
    EXPECT_TRUE(s.ShowAverageChecked);
    s = LaneMenuStateFor(lanes, 0, "通道");
    EXPECT_TRUE(s.AddToLibraryEnabled && s.ClearEnabled);

    // A mode from an edited settings file checks no item.
    lanes[1].SourceMode = static_cast<TChannelMode>(9);
    // A mode value that no item carries gives no checked mode.
    EXPECT_EQ(LaneMenuStateFor(lanes, 1, "通道").CheckedMode, std::nullopt);
}

TEST(LaneMenu, RightPressShowsTheLaneState)
{
    WaveViewFixture f;
    Fill(f.lanes[1], {9000, 4500, 560});
    f.lanes[1].SourceMode = TChannelMode::cmHistory;
    // y 100 falls in the second lane, which becomes current; the later press at y 10 picks the
    // first lane.
    f.view.Image1MouseDown(TPressButton::mbRight, 200, 100, QPoint(300, 300));
    TLaneMenu& menu = *f.view.PopupMenu1;
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(f.view.CurrentChannel(), 1);
    EXPECT_EQ(menu.Caption1->text(), "通道2");
    for (const TModeItem& item : kModeItems)
        EXPECT_EQ(ModeAction(menu, item.Mode)->isChecked(), item.Mode == TChannelMode::cmHistory) << item.Name;
    EXPECT_TRUE(menu.N12->isEnabled());
    EXPECT_TRUE(menu.C1->isEnabled());
    EXPECT_TRUE(menu.N26->isEnabled());
    EXPECT_FALSE(menu.N13->isChecked());
    menu.hide();

    // An empty lane: library and clear off, clear-all still on.
    f.view.Image1MouseDown(TPressButton::mbRight, 200, 10, QPoint(300, 300));
    EXPECT_EQ(menu.Caption1->text(), "通道1");
    EXPECT_FALSE(menu.N12->isEnabled());
    EXPECT_FALSE(menu.C1->isEnabled());
    EXPECT_TRUE(menu.N26->isEnabled());
    // Refresh and both picture saves stay enabled whatever the lane holds.
    EXPECT_TRUE(menu.N24->isEnabled() && menu.BMP1->isEnabled() && menu.BMPS1->isEnabled());
    EXPECT_TRUE(ModeAction(menu, TChannelMode::cmSampler)->isChecked());
    menu.hide();
}

TEST(LaneMenu, CommandsActOnTheCurrentLane)
{
    WaveViewFixture f;
    Fill(f.lanes[0], {9000, 4500});
    Fill(f.lanes[1], {9000, 4500, 560, 600, 580});
    f.lanes[1].FormatName = "NEC";
    f.lanes[1].CustomCode = 0x10;
    // x 10, y 90 makes lane 1 current; the menu's actions can still be triggered after it is
    // hidden.
    f.view.Image1MouseDown(TPressButton::mbRight, 10, 90, {});
    f.view.PopupMenu1->hide();

    // A mode item sets the mode and keeps the records.
    ModeAction(*f.view.PopupMenu1, TChannelMode::cmFile)->trigger();
    EXPECT_EQ(f.lanes[1].SourceMode, TChannelMode::cmFile);
    EXPECT_EQ(f.lanes[1].Raw.LevelCount, 5);

    // Show average toggles and refreshes the display copy only.
    f.view.PopupMenu1->N13->trigger();
    EXPECT_TRUE(f.lanes[1].ShowAverage);
    // 580 is the mean of 560, 600 and 580 at indices 2 to 4; Display takes it while Raw keeps 560.
    EXPECT_EQ(f.lanes[1].Display.Durations[2], 580);
    EXPECT_EQ(f.lanes[1].Raw.Durations[2], 560);
    EXPECT_EQ(f.lanes[1].FormatName, "NEC");

    // Refresh after Raw changed under it: every lane's Display follows.
    f.lanes[0].Raw.Durations[0] = 8000;
    f.view.PopupMenu1->N24->trigger();
    EXPECT_EQ(f.lanes[0].Display.Durations[0], 8000);

    f.view.PopupMenu1->N12->trigger();
    EXPECT_EQ(f.addedToLibrary, std::vector<int>{1});

    // Clear empties Raw, Display and the format name of lane 1 only; its mode and lane 0 stay as
    // they were.
    f.view.PopupMenu1->C1->trigger();
    EXPECT_EQ(f.lanes[1].Raw.LevelCount, 0);
    EXPECT_EQ(f.lanes[1].Display.LevelCount, 0);
    EXPECT_EQ(f.lanes[1].FormatName, "");
    EXPECT_EQ(f.lanes[1].SourceMode, TChannelMode::cmFile);
    EXPECT_EQ(f.lanes[0].Raw.LevelCount, 2);

    f.view.PopupMenu1->N26->trigger();
    EXPECT_EQ(f.lanes[0].Raw.LevelCount, 0);
    EXPECT_TRUE(f.decoded.empty());  // none of these decodes again
}

TEST(LaneMenu, BadToleranceIsReportedOnceForRefresh)
{
    TChannels lanes = MakeChannels();
    std::vector<std::string> bad;
    std::string tolerance = "abc";
    TWaveViewServices s;
    s.ToleranceText = [&] { return tolerance; };
    s.OnBadTolerance = [&](const std::string& m) {
        bad.push_back(m);
        // Handing back the default text gives the rest of the refresh a good value to read; the
        // test expects one report for the whole refresh.
        tolerance = kDefaultAverageToleranceText;
    };
    TWaveViewWidget view(lanes, s);
    view.N24Click();
    EXPECT_EQ(bad, std::vector<std::string>{kBadAverageToleranceText});
}

TEST(LaneDrop, CopiesRawToTheTargetAndDecodesIt)
{
    WaveViewFixture f;
    Fill(f.lanes[0], {9000, 4500, 560, 560});
    // This is changed after Fill, so lane 0's Display still holds 560 here and only Raw carries
    // 1690.
    f.lanes[0].Raw.Durations[3] = 1690;  // Raw and Display differ in the source lane
    f.lanes[2].SourceMode = TChannelMode::cmLibrary;
    f.lanes[2].ShowAverage = true;
    f.view.Image1MouseDown(TPressButton::mbLeft, 10, 40, {});
    ASSERT_TRUE(f.view.DragPending());

    // y 185 lies in lane 2: Raw is copied, the target keeps its mode and average flag, and only
    // the target is decoded.
    f.view.Image1DragDrop(185);
    EXPECT_EQ(f.lanes[2].Raw, f.lanes[0].Raw);
    EXPECT_EQ(f.lanes[2].Display.LevelCount, 4);  // refreshed from the new Raw
    EXPECT_EQ(f.lanes[2].Display.Durations[3], 1690);
    EXPECT_EQ(f.lanes[2].SourceMode, TChannelMode::cmLibrary);
    EXPECT_TRUE(f.lanes[2].ShowAverage);
    EXPECT_EQ(f.decoded, std::vector<int>{2});
    EXPECT_EQ(f.lanes[0].Raw.LevelCount, 4);  // the dragged lane stays

    // Onto itself, below the lanes or above the picture: nothing.
    const TChannels before = f.lanes;
    // 10 and 79 lie in the dragged lane 0, 320 and 400 lie below the last lane, and -1 lies above
    // the picture.
    for (int y : {10, 79, 320, 400, -1}) f.view.Image1DragDrop(y);
    EXPECT_EQ(f.decoded.size(), 1u);
    EXPECT_EQ(f.lanes[1].Raw, before[1].Raw);
    EXPECT_EQ(f.lanes[3].Raw, before[3].Raw);
}

std::vector<uint8_t> ReadBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives no bytes, which the size checks then reject.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    // The bytes are little-endian; the top byte is widened first so that shifting it by 24 cannot
    // overflow a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(PictureSave, WritesTheImageAsBmpAndJpeg)
{
    WaveViewFixture f;
    Fill(f.lanes[0], {9000, 4500, 560});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    f.chosenPath = dir.filePath("wave").toStdString();  // typed without extension
    f.view.BMP1Click();
    ASSERT_EQ(f.dialogs.size(), 1u);
    EXPECT_EQ(f.dialogs[0].Filter, kBmpFilter);
    EXPECT_EQ(f.dialogs[0].DefaultExt, "BMP");
    const std::vector<uint8_t> bmp = ReadBytes(dir.filePath("wave.BMP"));
    // 54 header bytes come first, then each row as 24-bit pixels padded to 2256 bytes, a multiple
    // of four.
    ASSERT_EQ(bmp.size(), 54u + 2256u * kWaveHeight);  // rows padded to 4 bytes
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(Le32(bmp, 18), static_cast<uint32_t>(kWaveWidth));
    EXPECT_EQ(Le32(bmp, 22), static_cast<uint32_t>(kWaveHeight));
    // Bottom-up BGR: the last pixel row of the picture comes first, black background.
    const QRgb corner = f.view.Bitmap().pixel(1, kWaveHeight - 2);
    // Skips the header, the first stored row (the picture's bottom row) and one pixel, landing on
    // row kWaveHeight - 2, column 1.
    const size_t at = 54 + 2256 + 3;
    EXPECT_EQ(bmp[at], qBlue(corner));
    EXPECT_EQ(bmp[at + 1], qGreen(corner));
    EXPECT_EQ(bmp[at + 2], qRed(corner));

    f.chosenPath = dir.filePath("wave").toStdString();  // JPEG: used as typed
    f.view.BMPS1Click();
    EXPECT_EQ(f.dialogs.back().Filter, kJpegFilter);
    EXPECT_EQ(f.dialogs.back().DefaultExt, "");
    // An empty default extension leaves the typed name alone; FF D8 opens every JPEG stream.
    const std::vector<uint8_t> jpg = ReadBytes(dir.filePath("wave"));
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    EXPECT_TRUE(f.messages.empty());

    // Cancelled: nothing written, nothing said.
    f.chosenPath.reset();
    f.view.BMP1Click();
    f.view.BMPS1Click();
    EXPECT_TRUE(f.messages.empty());
    // Only wave.BMP and wave, from the first two saves, exist.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(PictureSave, FailureSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root writes anywhere; a path under a plain file fails for everyone.
    QString folder = locked;
    // When the process can still write into the locked folder, a path under a plain file is used
    // instead, since no file can be created beneath a file.
    if (access(locked.toLocal8Bit().constData(), W_OK) == 0) {
        QFile plain(dir.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        folder = plain.fileName();
    }
    for (bool jpeg : {false, true}) {
        WaveViewFixture f;
        f.chosenPath = (folder + "/wave.bmp").toStdString();
        jpeg ? f.view.BMPS1Click() : f.view.BMP1Click();
        // Both formats report the same fixed failure text and leave no file behind.
        EXPECT_EQ(f.messages, std::vector<std::string>{"存盘失败."}) << jpeg;
        EXPECT_FALSE(QFile::exists(folder + "/wave.bmp"));
    }
    // Write permission is given back so that the temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
}  // namespace velmora
