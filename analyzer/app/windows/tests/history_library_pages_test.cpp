/*
 * Tests the history and library pages of the main window on the RecordPages fixture. Each store,
 * FHistory or FLibrary, is a byte buffer of kWaveRecordSize records. The tests fill a store with
 * StoreOf and then call SyncHistoryList or SyncLibraryList so the list widget shows it. A click on
 * a list hands the selected record to the lanes in Channels whose mode matches that list, and
 * ListBox2 gets the decoded line. Questions, messages and modal dialogs go to the FakeServices in
 * services; the tests set its canned answers and read the calls it recorded.
 */
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/windows/fm_edit.h"
#include "analyzer/app/windows/history_page.h"
#include "analyzer/app/windows/lane_menu.h"
#include "analyzer/app/windows/library_page.h"
#include "analyzer/app/windows/record_list.h"
#include "platform/encoding/text_codec.h"
#include "platform/tests/recording_canvas.h"
#include "record_pages_fixture.h"

namespace velmora {
namespace {

using namespace velmora::test;

using HistoryPageTest = RecordPages;
using LibraryPageTest = RecordPages;

TEST_F(HistoryPageTest, LinesShowIndexDateAndTimeOfTheirRecord)
{
    std::vector<TWaveRecord> records(8, NecRecord(1));
    records[7] = StampedRecord(Upd6121MeasuredDurations(0, 0xFF, 1, 0xFE), 3, 3, 14, 5, 9, 7);
    main.FHistory = StoreOf(records);
    main.SyncHistoryList();
    ASSERT_EQ(main.lbHistory->count(), 8);
    EXPECT_EQ(main.HistoryPage->HistoryLine(0), "000: 01-02 03:04:05:06");
    EXPECT_EQ(main.HistoryPage->HistoryLine(7), "007: 03-03 14:05:09:07");
}

TEST_F(HistoryPageTest, StoresLoadedAtStartAreListed)
{
    QFile history(dir.filePath("history")), lib(dir.filePath("lib"));
    ASSERT_TRUE(history.open(QIODevice::WriteOnly) && lib.open(QIODevice::WriteOnly));
    // Three whole records for the history file. The library file takes only the first record and
    // the first 100 bytes of the second.
    const Bytes three = StoreOf({NecRecord(1), NecRecord(2), NecRecord(3)});
    history.write(reinterpret_cast<const char*>(three.data()), static_cast<qint64>(three.size()));
    // A part record at the end is no line.
    lib.write(reinterpret_cast<const char*>(three.data()), static_cast<qint64>(kWaveRecordSize + 100));
    history.close();
    lib.close();
    FakeServices fresh;
    // Both files are written and closed before this window is built from the folder, and building
    // it is what lists them. A fresh FakeServices keeps its calls apart from the fixture's.
    TfmMain loaded(fresh, nullptr, dir.path().toStdString() + "/");
    EXPECT_EQ(loaded.lbHistory->count(), 3);
    EXPECT_EQ(loaded.lbLib->count(), 1);
}

TEST_F(HistoryPageTest, TheCaptureAfterFiveHundredDropsTheOldest)
{
    std::vector<TWaveRecord> records;
    for (int i = 0; i < kHistoryLimit; ++i)
        records.push_back(StampedRecord(Upd6121MeasuredDurations(0, 0xFF, 1, 0xFE), 1 + i % 12, 1 + i % 28, i / 60 % 24, i % 60,
                                        i % 60, i % 100));
    main.FHistory = StoreOf(records);
    main.SyncHistoryList();
    // substr(3) drops the three-digit index, so after the shift the same text must reappear behind
    // "000".
    const std::string second = main.HistoryPage->HistoryLine(1).substr(3);

    const std::vector<int32_t> newest = Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED);
    main.AddSamplerCapture(newest);
    ASSERT_EQ(main.lbHistory->count(), kHistoryLimit);
    // The store stays at kHistoryLimit records. The oldest is dropped and the newest is appended
    // at the end, with LevelCount equal to the number of durations passed in.
    EXPECT_EQ(main.FHistory.size(), kWaveRecordSize * kHistoryLimit);
    EXPECT_EQ(main.HistoryPage->HistoryLine(0), "000" + second);
    const TWaveRecord last = StoredRecord(main.FHistory, kHistoryLimit - 1);
    EXPECT_EQ(last.LevelCount, static_cast<int32_t>(newest.size()));
    EXPECT_EQ(main.HistoryPage->HistoryLine(499).substr(0, 5), "499: ");
}

// As in a log view, the newest line stays in view as captures arrive while
// the list shows it, also once the history is full and every capture drops
// the oldest; a list scrolled further up stays where the reader left it.
TEST_F(HistoryPageTest, TheNewestLineStaysInViewOnlyWhileTheListShowsIt)
{
    main.PageControl2->setCurrentWidget(main.TabSheet5);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QListWidget* list = main.lbHistory;
    const auto newestInView = [list] {
        // True only when the whole rectangle of the last item lies inside the visible area.
        return list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1)));
    };
    const auto topRow = [list] { return list->indexAt(QPoint(1, 1)).row(); };
    const auto capture = [this] { main.AddSamplerCapture(Upd6121MeasuredDurations(0, 0xFF, 2, 0xFD)); };
    // The store starts two records short of the limit. The four captures give counts of
    // kHistoryLimit - 1, then kHistoryLimit, then kHistoryLimit twice more as each capture drops
    // the oldest record, as the min in the check works out.
    main.FHistory = StoreOf(std::vector<TWaveRecord>(kHistoryLimit - 2, NecRecord(1)));
    main.SyncHistoryList();
    EXPECT_TRUE(newestInView());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        capture();
        EXPECT_EQ(list->count(), std::min(kHistoryLimit, kHistoryLimit - 1 + i));
        EXPECT_TRUE(newestInView());
    }

    for (const int reading : {0, 200}) {
        SCOPED_TRACE(reading);
        // The history is already full here, so every capture below also drops the oldest record,
        // while the row number at the top must stay the same.
        list->scrollToItem(list->item(reading), QAbstractItemView::PositionAtTop);
        ASSERT_EQ(topRow(), reading);
        for (int i = 0; i < 2; ++i) {
            capture();
            EXPECT_FALSE(newestInView());
            EXPECT_EQ(topRow(), reading);
        }
    }

    // Back at the newest line, the list follows it again.
    list->scrollToBottom();
    capture();
    EXPECT_TRUE(newestInView());
}

TEST_F(HistoryPageTest, LinesArePaintedOverTheItemBitmapAlikeSelectedOrNot)
{
    main.FHistory = StoreOf({NecRecord(1), NecRecord(2)});
    main.SyncHistoryList();
    main.PageControl2->setCurrentWidget(main.TabSheet5);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QRect row0 = main.lbHistory->visualItemRect(main.lbHistory->item(0));
    // Rows are 16 pixels high, the height the pixel checks below scan.
    EXPECT_EQ(row0.height(), 16);
    const QImage unselected = main.lbHistory->viewport()->grab(row0).toImage();
    main.lbHistory->setCurrentRow(0);
    const QImage selected = main.lbHistory->viewport()->grab(row0).toImage();
    // Both grabs are converted to one format so only the pixels are compared; selecting the row
    // changes nothing that is drawn.
    EXPECT_EQ(unselected.convertToFormat(QImage::Format_RGB32), selected.convertToFormat(QImage::Format_RGB32));

    // The gradient shows at the corners, white text inside.
    const QImage bitmap = main.FListItemBitmap.convertToFormat(QImage::Format_RGB32);
    const QImage row = unselected.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(row.pixel(0, 0), bitmap.pixel(0, 0));
    // The bottom-right pixel of the row, at x = width - 1 and y = 15, also comes straight from the
    // bitmap.
    EXPECT_EQ(row.pixel(row.width() - 1, 15), bitmap.pixel(row.width() - 1, 15));
    int white = 0;
    // The scan starts two pixels in, where the text is drawn; more than 20 pure white pixels show
    // that text was painted.
    for (int y = 2; y < 16; ++y)
        for (int x = 2; x < row.width(); ++x) white += row.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 20);
}

TEST(RecordListItem, BitmapAtTheCornerThenWhiteTextTwoPixelsIn)
{
    RecordingCanvas canvas;
    TRgbImage bitmap;
    bitmap.Width = 4;
    bitmap.Height = 16;
    // A 4 by 16 bitmap at three bytes per pixel, all zero.
    bitmap.Pixels.assign(4 * 16 * 3, 0);
    PaintRecordListItem(canvas, {10, 32, 200, 48}, bitmap, "002: 01-02 03:04:05:06");
    // Exactly two drawing operations: the bitmap first, then the text.
    ASSERT_EQ(canvas.Ops.size(), 2u);
    EXPECT_EQ(canvas.Ops[0].kind, TDrawOp::Kind::Image);
    EXPECT_EQ(canvas.Ops[0].rect.Left, 10);
    EXPECT_EQ(canvas.Ops[0].rect.Top, 32);
    const TDrawOp* text = canvas.FindText("002: 01-02 03:04:05:06");
    ASSERT_NE(text, nullptr);
    // The text starts two pixels right of and below the item's corner: 10 + 2 = 12 and 32 + 2 =
    // 34.
    EXPECT_EQ(text->rect.Left, 12);
    EXPECT_EQ(text->rect.Top, 34);
    EXPECT_EQ(text->font.Color, 0xFFFFFFu);
    // A clear brush draws the text without filling a background over the bitmap.
    EXPECT_EQ(text->brush.Style, TBrushStyle::Clear);
}

// A click hands the record to the lanes of the list's mode only; the store keeps it.
TEST_F(RecordPages, AClickAppliesTheRecordToTheLanesOfItsMode)
{
    struct Case {
        const char* name;
        TChannelMode mode;
        QListWidget* TfmMain::*list;
        Bytes TfmMain::*store;
    };
    // Member pointers let one body run for both lists, each with its own list widget and store.
    const Case cases[] = {
        {"history", TChannelMode::cmHistory, &TfmMain::lbHistory, &TfmMain::FHistory},
        {"library", TChannelMode::cmLibrary, &TfmMain::lbLib, &TfmMain::FLibrary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lanes are rebuilt for each case so records taken in the history case do not carry
        // into the library case.
        main.Channels = MakeChannels();
        main.ListBox2->clear();
        // Lanes 0 and 2 use the list's mode and lanes 1 and 3 do not, so only lanes 0 and 2 may
        // take the clicked record.
        SetModes({c.mode, TChannelMode::cmSampler, c.mode, TChannelMode::cmFile});
        main.*c.store = StoreOf({NecRecord(1), NecRecord(0x12)});
        main.SyncHistoryList();
        main.SyncLibraryList();
        QListWidget* list = main.*c.list;
        main.PageControl2->setCurrentWidget(list->parentWidget());
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // The click goes to the viewport at the centre of item 1, through Qt's own mouse handling.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());

        EXPECT_EQ(main.Channels[0].Raw, StoredRecord(main.*c.store, 1));
        EXPECT_EQ(main.Channels[2].Raw, StoredRecord(main.*c.store, 1));
        EXPECT_EQ(main.Channels[1].Raw.LevelCount, 0);
        EXPECT_EQ(main.Channels[3].Raw.LevelCount, 0);
        EXPECT_EQ(main.Channels[0].RawResult, "00 FF 12 ED");
        // ListBox2 gets one decoded line although two lanes took the record.
        EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
        EXPECT_EQ(list->count(), 2);
        // The store keeps both records and the list keeps both lines.
        EXPECT_EQ((main.*c.store).size(), 2 * kWaveRecordSize);
    }
}

// The averaging tolerance is read only for a lane that is refreshed: a record
// that no lane takes leaves a bad entry alone, one that several lanes take
// corrects it once.
TEST_F(RecordPages, ABadToleranceIsReportedOnlyWhenALaneTakesTheRecord)
{
    using M = TChannelMode;
    struct Case {
        const char* name;
        std::array<TChannelMode, 4> modes;
        bool reported;
    };
    // Only the first case leaves every lane untouched by a history click, and only that case
    // expects no message.
    const Case cases[] = {
        {"no lane in history mode", {M::cmSampler, M::cmSampler, M::cmFile, M::cmDisabled}, false},
        {"one history lane", {M::cmSampler, M::cmHistory, M::cmSampler, M::cmSampler}, true},
        {"every lane in history mode", {M::cmHistory, M::cmHistory, M::cmHistory, M::cmHistory}, true},
        {"a scroll lane takes every capture", {M::cmSampler, M::cmSampler, M::cmSampler, M::cmScroll}, true},
    };
    main.FHistory = StoreOf({NecRecord(0x12)});
    main.SyncHistoryList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetModes(c.modes);
        services.messages.clear();
        main.ListBox2->clear();
        // "abc" is the bad tolerance. A reported case replaces it with the default text and turns
        // PageControl1 to TabSheet2; the other cases leave both as set here.
        main.Edit7->setText("abc");
        main.PageControl1->setCurrentWidget(main.TabSheet1);
        // The row is selected in code and the click handler is called directly.
        main.lbHistory->setCurrentRow(0);
        main.HistoryPage->lbHistoryClick();

        EXPECT_EQ(services.messages, c.reported ? QStringList{QString::fromUtf8(kBadAverageToleranceText)} : QStringList{});
        EXPECT_EQ(main.Edit7->text(), c.reported ? kDefaultAverageToleranceText : "abc");
        EXPECT_EQ(main.PageControl1->currentWidget(), c.reported ? main.TabSheet2 : main.TabSheet1);
        // Decoded and listed either way.
        EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
    }
}

// The list box's click came for a selection the keyboard moved as well,
// never for one the program moved by shortening the list.
TEST_F(RecordPages, KeyMovesCountAsClicksShorteningTheListDoesNot)
{
    SetModes({TChannelMode::cmHistory, TChannelMode::cmSampler, TChannelMode::cmSampler, TChannelMode::cmSampler});
    main.FHistory = StoreOf({NecRecord(1), NecRecord(2), NecRecord(3)});
    main.SyncHistoryList();
    main.PageControl2->setCurrentWidget(main.TabSheet5);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.lbHistory->setFocus();
    // Setting the row from code, even with focus on the list, hands nothing to lane 0.
    main.lbHistory->setCurrentRow(2);
    EXPECT_EQ(main.Channels[0].Raw.LevelCount, 0);
    // Cutting the store to one record removes row 2, so syncing moves the selection; that move
    // also hands nothing over.
    main.FHistory.resize(kWaveRecordSize);
    main.SyncHistoryList();
    EXPECT_EQ(main.Channels[0].Raw.LevelCount, 0);

    main.FHistory = StoreOf({NecRecord(1), NecRecord(2), NecRecord(3)});
    main.SyncHistoryList();
    main.lbHistory->setCurrentRow(0);
    // A Down key from row 0 selects row 1, and NecRecord(2) reaches lane 0 just as a click would
    // hand it.
    QTest::keyClick(main.lbHistory, Qt::Key_Down);
    EXPECT_EQ(main.Channels[0].Raw, NecRecord(2));
}

TEST_F(RecordPages, AStoredRecordWithAnImpossibleLevelCountNeverReachesTheLanes)
{
    TWaveRecord bad = NecRecord(1);
    // This test treats a level count of 5000 as impossible for a stored record.
    bad.LevelCount = 5000;
    main.FHistory = StoreOf({bad});
    main.FLibrary = StoreOf({bad});
    main.SyncHistoryList();
    main.SyncLibraryList();
    SetModes({TChannelMode::cmHistory, TChannelMode::cmLibrary, TChannelMode::cmHistory, TChannelMode::cmLibrary});
    main.lbHistory->setCurrentRow(0);
    main.HistoryPage->lbHistoryClick();
    main.lbLib->setCurrentRow(0);
    main.LibraryPage->lbLibClick();
    // One message comes from each list, and no lane takes the record, not even the lanes in
    // history or library mode.
    EXPECT_EQ(services.messages, QStringList(2, QString::fromUtf8(kBadStoredRecordText)));
    for (const TChannel& lane : main.Channels) EXPECT_EQ(lane.Raw.LevelCount, 0);
    EXPECT_TRUE(main.ListBox2->Lines().empty());
}

TEST_F(RecordPages, WithoutASelectionClicksRenameAndDeleteDoNothing)
{
    main.FHistory = StoreOf({NecRecord(1)});
    main.FLibrary = StoreOf({NecRecord(1), NecRecord(2)});
    main.SyncHistoryList();
    main.SyncLibraryList();
    SetModes({TChannelMode::cmHistory, TChannelMode::cmLibrary, TChannelMode::cmHistory, TChannelMode::cmLibrary});
    const Bytes library = main.FLibrary;
    // No row has been selected, so both clicks and the rename and delete handlers find nothing to
    // act on.
    main.HistoryPage->lbHistoryClick();
    main.LibraryPage->lbLibClick();
    main.LibraryPage->FlatSpeedButton8Click();
    main.LibraryPage->FlatSpeedButton9Click();
    EXPECT_EQ(main.FLibrary, library);
    EXPECT_EQ(main.lbLib->count(), 2);
    // No modal dialog was opened, so renaming never asked for a name.
    EXPECT_TRUE(services.modal.isEmpty());
    for (const TChannel& lane : main.Channels) EXPECT_EQ(lane.Raw.LevelCount, 0);
}

TEST_F(RecordPages, DeleteAllAsksFirstAndEmptiesOnlyOnYes)
{
    struct Case {
        const char* name;
        QToolButton* TfmMain::*button;
        Bytes TfmMain::*store;
        QListWidget* TfmMain::*list;
    };
    const Case cases[] = {
        {"history", &TfmMain::FlatSpeedButton7, &TfmMain::FHistory, &TfmMain::lbHistory},
        {"library", &TfmMain::FlatSpeedButton10, &TfmMain::FLibrary, &TfmMain::lbLib},
    };
    for (const Case& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? " yes" : " no"));
            services.questions.clear();
            services.questionCaptions.clear();
            services.questionIcons.clear();
            // The fake answers the question with the value set here, first No and then Yes.
            services.answerYes = yes;
            main.*c.store = StoreOf({NecRecord(1), NecRecord(2), NecRecord(3)});
            main.SyncHistoryList();
            // Both lists are synced because the case may have filled either store.
            main.SyncLibraryList();
            (main.*c.button)->click();
            EXPECT_EQ(services.questions, QStringList{QString::fromUtf8("你确实要删除全部记录?")});
            EXPECT_EQ(services.questionCaptions, QStringList{ProductCaption()});
            // Emptying a whole store is asked with the warning icon.
            EXPECT_EQ(services.questionIcons, std::vector<TQuestionIcon>{TQuestionIcon::Warning});
            // On No the store keeps all three records; on Yes the store is empty and so is its
            // list.
            EXPECT_EQ((main.*c.store).size(), yes ? 0u : 3 * kWaveRecordSize);
            EXPECT_EQ((main.*c.list)->count(), yes ? 0 : 3);
        }
    }
}

// The desktop's box shows the icon the question names, with Yes and No.
TEST(QuestionBox, ShowsTheIconItIsAskedWith)
{
    const std::pair<TQuestionIcon, QMessageBox::Icon> cases[] = {{TQuestionIcon::Question, QMessageBox::Question},
                                                                 {TQuestionIcon::Warning, QMessageBox::Warning}};
    for (const auto& [asked, shown] : cases) {
        // MakeQuestionBox builds the box without showing it, so its icon, buttons, default button
        // and title can be read.
        const std::unique_ptr<QMessageBox> box = MakeQuestionBox("q?", ProductCaption(), asked);
        EXPECT_EQ(box->icon(), shown);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->windowTitle(), ProductCaption());
    }
}

TEST_F(LibraryPageTest, DeletingMovesTheLaterRecordsDown)
{
    main.FLibrary = StoreOf({NecRecord(1), NecRecord(2), NecRecord(3)});
    main.SyncLibraryList();
    main.lbLib->setCurrentRow(0);
    // Deleting row 0 moves records 2 and 3 down to rows 0 and 1, and no question is asked first.
    main.FlatSpeedButton9->click();
    ASSERT_EQ(main.lbLib->count(), 2);
    ASSERT_EQ(main.FLibrary.size(), 2 * kWaveRecordSize);
    EXPECT_EQ(StoredRecord(main.FLibrary, 0), NecRecord(2));
    EXPECT_EQ(StoredRecord(main.FLibrary, 1), NecRecord(3));
    EXPECT_TRUE(services.questions.isEmpty());
}

TEST_F(LibraryPageTest, AddingALaneNamesItAfterItsFormatAndShowsThePage)
{
    struct Case {
        std::string format;
        std::string line;
    };
    // The name is trimmed of spaces, and an empty format gives an empty name. The long format
    // keeps its first 29 characters, up to "THE".
    const Case cases[] = {
        {"  PHILIPS ", "0: PHILIPS"},
        {"", "0: "},
        {"A FORMAT NAME LONGER THAN THE FIELD", "0: A FORMAT NAME LONGER THAN THE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        main.FLibrary.clear();
        main.SyncLibraryList();
        main.PageControl2->setCurrentWidget(main.TabSheet5);
        FillLane(1, NecRecord(7), c.format);
        MakeCurrent(1);
        // N12 of the lane menu adds the current lane, lane 1, to the library.
        main.WaveView->PopupMenu1->N12->trigger();

        ASSERT_EQ(main.lbLib->count(), 1);
        EXPECT_EQ(main.LibraryPage->LibraryLine(0), c.line);
        EXPECT_EQ(main.PageControl2->currentWidget(), main.TabSheet7);
        // The lane's own record carries the name too.
        EXPECT_EQ(RecordName(main.Channels[1].Raw), c.line.substr(3));
        EXPECT_EQ(StoredRecord(main.FLibrary, 0), main.Channels[1].Raw);
    }
}

TEST_F(LibraryPageTest, ALaneDroppedOnTheListIsAddedAndNothingElseIs)
{
    FillLane(2, NecRecord(9), "uPD6121G");
    MakeCurrent(2);
    // A drop of another kind is refused and adds nothing. A drop of kLaneDragMime adds the current
    // lane, lane 2.
    EXPECT_FALSE(DropOn(main.lbLib->viewport(), "text/uri-list"));
    EXPECT_EQ(main.lbLib->count(), 0);
    EXPECT_TRUE(DropOn(main.lbLib->viewport(), kLaneDragMime));
    ASSERT_EQ(main.lbLib->count(), 1);
    EXPECT_EQ(main.LibraryPage->LibraryLine(0), "0: uPD6121G");
    EXPECT_EQ(main.PageControl2->currentWidget(), main.TabSheet7);
}

// The user types into fmEdit and closes it: the name keeps at most 29 bytes.
TEST_F(LibraryPageTest, RenamingKeepsTheFirst29BytesAndOnlyOnOk)
{
    const QString forty = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    const QString chinese = QString::fromUtf8("红外遥控器测试记录红外遥控器测试记录红外");  // 20 characters, 40 GBK bytes
    struct Case {
        const char* name;
        QString typed;
        bool ok;
        std::string expectedUtf8;
    };
    // Forty ASCII characters keep their first 29, 0-9 then A-S. Twenty two-byte characters would
    // reach byte 29 in the middle of the fifteenth character, so fourteen are kept, 28 bytes. A
    // cancelled rename keeps "before".
    const Case cases[] = {
        {"forty characters", forty, true, "0123456789ABCDEFGHIJKLMNOPQRS"},
        {"two-byte characters", chinese, true, "红外遥控器测试记录红外遥控器"},
        {"cancelled", forty, false, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveRecord record = NecRecord(1);
        SetRecordName(record, "before");
        main.FLibrary = StoreOf({NecRecord(2), record});
        main.SyncLibraryList();
        main.lbLib->setCurrentRow(1);
        QString shown;
        // Runs when the dialog opens. It records the name shown, types the case's text, and closes
        // with BitBtn2 for OK or BitBtn1 for cancel.
        services.onModal = [&](QWidget& dialog) {
            auto& edit = static_cast<TfmEdit&>(dialog);
            shown = edit.Edit1->text();
            edit.Edit1->setText(c.typed);
            (c.ok ? edit.BitBtn2 : edit.BitBtn1)->click();
        };
        main.FlatSpeedButton8->click();
        EXPECT_EQ(services.modal.back(), "fmEdit");
        EXPECT_EQ(shown, "before");
        const TWaveRecord renamed = StoredRecord(main.FLibrary, 1);
        EXPECT_LE(RecordName(renamed).size(), kRecordNameMaxLength);
        // The name field's last byte stays zero, so a name cut to the limit is still terminated.
        EXPECT_EQ(renamed.Name.back(), '\0');
        EXPECT_EQ(main.LibraryPage->LibraryLine(1), "1: " + c.expectedUtf8);
        // The record before the renamed one is left as it was.
        EXPECT_EQ(StoredRecord(main.FLibrary, 0), NecRecord(2));
    }
}

}  // namespace
}  // namespace velmora
