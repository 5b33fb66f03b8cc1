#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QScreen>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>

#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/files/atomic_file.h"
#include "platform/tests/scratch_folder.h"
#include "tester/core/cod_file.h"
#include "tester/core/key_grid.h"
#include "tester/core/pass_counter.h"
#include "tester/core/text_field.h"
#include "tester/windows/tandrel_windows.h"
#include "tester/windows/tester_quit.h"
#include "tester_fakes.h"

namespace velmora {
namespace {

using test::FakeTrace;
using test::ScratchFolder;
using test::TesterFakes;
namespace fs = std::filesystem;

class TandrelWindow : public ::testing::Test, protected TesterFakes {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "bus");
        ::chmod((dir / "bus").c_str(), 0700);
        services = ServicesIn(dir.string());
        services.trace = &trace;
        services.passSound = {'R', 'I', 'F', 'F'};
        windows = std::make_unique<TandrelWindows>(services);
        main = windows->fmMain.get();
        main->show();
    }
    void TearDown() override
    {
        windows.reset();
    }

    // One pixel in: QTest takes (0, 0) for "the middle of the widget".
    void ClickGrid(int x, int y) { QTest::mouseClick(main->PaintBox1, Qt::LeftButton, {}, QPoint(x + 1, y + 1)); }
    void ClickKey(int slot) { QTest::mouseClick(main->Panel(slot), Qt::LeftButton, {}, QPoint(5, 5)); }
    void Teach(int slot, const std::string& format, int32_t custom, int32_t key)
    {
        SetFieldText(main->IrTable[slot].FormatName, format, 50);
        main->IrTable[slot].CustomCode = custom;
        main->IrTable[slot].KeyCode = key;
    }
    // Listening on the bus, two keys placed side by side, taught NEC 0x00FF
    // with key codes 1 and 2.
    void ListenWithTwoTaughtKeys()
    {
        ASSERT_EQ(main->StartListening().status, BusListenStatus::kListening);
        main->btnPlace->click();
        ClickGrid(0, 0);
        ClickGrid(80, 0);
        Teach(0, "NEC", 0x00FF, 1);
        Teach(1, "NEC", 0x00FF, 2);
    }
    // Sends from another thread, as the analyzer would, while this thread
    // runs the event loop that serves the bus.
    std::optional<int64_t> SendCode(const std::string& format, int32_t custom, int32_t key)
    {
        const auto message = EncodeIrCodeMessage({key, custom, format});
        answered = false;
        auto sent = std::async(std::launch::async, [&] {
            const std::optional<int64_t> result = SendCopyData(services.busDir, kTesterTitle, 0, message, 42);
            answered = true;
            return result;
        });
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return sent.get();
    }
    std::atomic<bool> answered{false};  // the last SendCode has its answer (or its time-out)

    ScratchFolder scratch{"tandrel"};
    const fs::path dir{scratch.Path()};
    FakeTrace trace;
    TesterServices services;
    std::unique_ptr<TandrelWindows> windows;
    TfmMain* main = nullptr;
};

TEST_F(TandrelWindow, PlacesKeysOnTheGridOnlyInPlaceMode)
{
    ClickGrid(85, 30);  // idle mode
    EXPECT_FALSE(main->IrTable[0].IsPlaced());
    main->btnPlace->click();
    ClickGrid(85, 30);
    ASSERT_TRUE(main->IrTable[0].IsPlaced());
    EXPECT_EQ(main->Panel(0)->pos(), QPoint(87, 37));
    EXPECT_EQ(main->Panel(0)->size(), QSize(70, 19));
    EXPECT_EQ(main->Panel(0)->text(), "0");
    EXPECT_TRUE(main->FileChanged);
    ClickGrid(158, 56);
    EXPECT_EQ(prompts.messages, QStringList{"Already place!"});
}

TEST_F(TandrelWindow, DeleteAsksAndFreesTheSlotForTheNextKey)
{
    main->btnPlace->click();
    for (int i = 0; i < 3; ++i) ClickGrid(0, 29 * i);
    main->FileChanged = false;
    prompts.answers = {TesterPrompts::Answer::kNo};
    ClickKey(1);
    EXPECT_TRUE(main->IrTable[1].IsPlaced());
    EXPECT_FALSE(main->FileChanged);
    prompts.answers = {TesterPrompts::Answer::kYes};
    ClickKey(1);
    EXPECT_EQ(prompts.questions.back(), "清除？ [YN]");
    EXPECT_FALSE(main->IrTable[1].IsPlaced());
    EXPECT_TRUE(main->FileChanged);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->Panel(1), nullptr);

    ClickGrid(80, 0);
    ASSERT_TRUE(main->Panel(1));
    EXPECT_EQ(main->Panel(1)->text(), "1");
    qobject_cast<QRadioButton*>(main->RadioGroup1Items->button(1))->click();
    EXPECT_EQ(main->Panel(1)->text(), "FFFFFFFF");
    EXPECT_EQ(main->Panel(2)->text(), "00");
}

// A tester that cannot hear the analyzer must not look like one that can;
// it says why in its own Chinese (standard error has the English), and what
// to do: close the other tester, or put the bus folder it names right.
TEST_F(TandrelWindow, ASecondTesterOrAnUnsafeBusSaysSoOnceTheLoopRuns)
{
    const QString socket = QString::fromStdString(services.busDir + "/" + kTesterTitle);
    const QString folder = QString::fromStdString(services.busDir);
    {
        TesterServices firstServices = services;
        TandrelWindows first(firstServices);
        ASSERT_EQ(first.fmMain->StartListening().status, BusListenStatus::kListening);
        EXPECT_EQ(main->StartListening().status, BusListenStatus::kAlreadyRunning);
        EXPECT_TRUE(prompts.errors.isEmpty()) << "a box at once would hold the start";
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.errors, QStringList{"不能接收分析仪发来的键码：另一个程序已在 " + socket + " 上接收消息\n"
                                              "另一个 Tandrel 正在接收键码：请关闭它，再重新启动这一个。"});
    }
    prompts.errors.clear();
    ::chmod(services.busDir.c_str(), 0755);
    EXPECT_EQ(main->StartListening().status, BusListenStatus::kFailed);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.errors, QStringList{"不能接收分析仪发来的键码：消息总线文件夹 " + folder + " 对其他用户开放（权限 0755）\n"
                                          "文件夹 " + folder + " 必须是您自己的，权限为 0700：改好后重新启动 Tandrel。"});
}

TEST_F(TandrelWindow, KeyEditorTeachesTheReceivedCode)
{
    ASSERT_EQ(main->StartListening().status, BusListenStatus::kListening);
    main->btnPlace->click();
    ClickGrid(0, 0);
    main->btnEdit->click();
    main->FileChanged = false;
    ClickKey(0);  // Cancel: nothing changes
    EXPECT_FALSE(main->FileChanged);

    // While the editor is open a code arrives and fills its code fields.
    prompts.onExec = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, windows->fmIrInfo.get());
        EXPECT_TRUE(SendCode("SAA3010 RC-5", 0x125, 0x0C).has_value());
        windows->fmIrInfo->Edit1->setText(QString(60, 'n'));
        return true;
    };
    ClickKey(0);
    EXPECT_EQ(windows->fmIrInfo->Edit3->text(), "SAA3010 RC-5");
    EXPECT_EQ(windows->fmIrInfo->Edit4->text(), "00000005");
    EXPECT_EQ(windows->fmIrInfo->Edit5->text(), "0C");
    const TIrInfo& key = main->IrTable[0];
    EXPECT_EQ(FieldText(key.KeyName), std::string(50, 'n'));
    EXPECT_EQ(FieldText(key.FormatName), "SAA3010 RC-5");
    EXPECT_EQ(key.CustomCode, 5);
    EXPECT_EQ(key.KeyCode, 0x0C);
    EXPECT_TRUE(main->FileChanged);
    EXPECT_EQ(main->Panel(0)->text(), QString(60, 'n').left(50));
}

TEST_F(TandrelWindow, DraggingMovesTheKeyAndFreesItsCell)
{
    main->btnPlace->click();
    ClickGrid(0, 0);
    main->btnMove->click();
    KeyPanel* panel = main->Panel(0);
    main->PanelMouseDown(panel, 10, 5);
    main->PanelMouseMove(panel, 40, 25);
    main->PanelMouseUp(panel);
    main->PanelMouseMove(panel, 90, 90);  // after the drag: no move
    EXPECT_EQ(panel->pos(), QPoint(37, 28));
    EXPECT_EQ(main->IrTable[0].Left, 37);
    EXPECT_EQ(main->IrTable[0].Top, 28);
    main->btnPlace->click();
    ClickGrid(0, 0);
    EXPECT_TRUE(main->IrTable[1].IsPlaced());
}

TEST_F(TandrelWindow, CodesThroughTheBusTurnKeysRedAndALayoutPassesAndCounts)
{
    ListenWithTwoTaughtKeys();
    if (HasFatalFailure()) return;
    main->CheckBox2->setChecked(true);

    EXPECT_EQ(SendCode("NEC", 0x00FF, 1), 0);
    EXPECT_TRUE(main->Panel(0)->IsRed());
    EXPECT_EQ(main->Panel(0)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(main->Panel(1)->IsRed());

    clock.now += 50;
    EXPECT_EQ(SendCode("NEC", 0x00FF, 2), 0);
    EXPECT_EQ(main->FTestCount, 1);
    EXPECT_EQ(main->Edit1->text(), "1");
    EXPECT_TRUE(windows->fmPass->isVisible());
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0], services.passSound);
    EXPECT_FALSE(main->Panel(0)->IsRed());
    EXPECT_EQ(main->Panel(1)->palette().color(QPalette::Window), QColor(106, 106, 106));
    QTRY_VERIFY_WITH_TIMEOUT(!windows->fmPass->isVisible(), 2000);  // its own 300 ms timer

    // Within the hold nothing counts.
    clock.now += 100;
    SendCode("NEC", 0x00FF, 1);
    EXPECT_FALSE(main->Panel(0)->IsRed());
}

// The hold after a pass takes in exactly 300 ms of the tick count: a code
// then changes nothing the user sees; one a millisecond later is handled.
TEST_F(TandrelWindow, ACodeExactly300msAfterThePassIsHeldAnd301msAfterIsHandled)
{
    ListenWithTwoTaughtKeys();
    if (HasFatalFailure()) return;
    const struct {
        uint32_t gap;
        bool handled;
    } cases[] = {{300, false}, {301, true}};
    for (const auto& [gap, handled] : cases) {
        clock.now += 1000;  // clear of the hold before
        const int32_t passes = main->FTestCount + 1;
        SendCode("NEC", 0x00FF, 1);
        SendCode("NEC", 0x00FF, 2);
        ASSERT_EQ(main->FTestCount, passes);
        ASSERT_FALSE(main->Panel(0)->IsRed());

        clock.now += gap;
        EXPECT_EQ(SendCode("NEC", 0x00FF, 1), 0);
        EXPECT_EQ(main->Panel(0)->IsRed(), handled) << gap;
        EXPECT_EQ(windows->fmIrInfo->Edit5->text(), handled ? "01" : "02") << gap;
        EXPECT_EQ(main->FTestCount, passes) << gap;
    }
}

TEST_F(TandrelWindow, TheTraceSeesEachPanelTurnRedOnceAndEachPass)
{
    ASSERT_EQ(main->StartListening().status, BusListenStatus::kListening);
    main->btnPlace->click();
    ClickGrid(0, 0);
    ClickGrid(80, 0);
    ClickGrid(160, 0);
    Teach(0, "NEC", 0x00FF, 1);
    Teach(1, "NEC", 0x00FF, 2);
    Teach(2, "NEC", 0x00FF, 2);

    SendCode("NEC", 0x00FF, 1);
    SendCode("NEC", 0x00FF, 1);  // already red: no second line
    SendCode("NEC", 0x00FF, 9);  // no key
    EXPECT_EQ(trace.events, (std::vector<std::string>{"red 0"}));
    SendCode("NEC", 0x00FF, 2);  // the last two keys at once, and the pass
    EXPECT_EQ(trace.events, (std::vector<std::string>{"red 0", "red 1", "red 2", "pass 1"}));
    clock.now += 100;
    SendCode("NEC", 0x00FF, 1);  // held
    main->SpeedButton4Click();   // greying is no event
    EXPECT_EQ(trace.events.size(), 4u);
    clock.now += 400;
    SendCode("NEC", 0x00FF, 1);
    EXPECT_EQ(trace.events.back(), "red 0");
}

TEST_F(TandrelWindow, OpenLayoutLoadsAGivenFileAndLeavesAllAsItWasOnABadOne)
{
    IrTable table{};
    PlaceKey(table, 4, 80, 29);
    SetFieldText(table[4].FormatName, "uPD6121G", 50);
    THeadInfo head{};
    head.FormWidth = 500;
    head.FormHeight = 400;
    const std::string good = (dir / "given.cod").string();
    std::string error;
    ASSERT_TRUE(WriteCodFile(good, head, table, &error)) << error;

    ASSERT_TRUE(main->OpenLayout(good));
    ASSERT_TRUE(main->Panel(4));
    EXPECT_EQ(main->FFileName, good);
    EXPECT_FALSE(main->FileChanged);

    // Missing, a FIFO (never waited on) and a folder.
    ASSERT_EQ(::mkfifo((dir / "fifo.cod").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "folder.cod");
    for (const char* name : {"missing.cod", "fifo.cod", "folder.cod"}) {
        const std::string bad = (dir / name).string();
        prompts.errors.clear();
        EXPECT_FALSE(main->OpenLayout(bad));
        EXPECT_EQ(prompts.errors, QStringList{"Cannot open file " + QString::fromStdString(bad)});
        EXPECT_TRUE(main->Panel(4));
        EXPECT_TRUE(main->IrTable[4].IsPlaced());
        EXPECT_EQ(main->FFileName, good);
    }
}

// The window size bytes at the front of a layout file.
std::pair<int32_t, int32_t> StoredFormSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    uint8_t b[8] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    auto le = [&](int at) {
        return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
                                    uint32_t{b[at + 3]} << 24);
    };
    return {le(0), le(4)};
}

TEST_F(TandrelWindow, LayoutSizeIsHeldToTheScreenAndKeptInTheFile)
{
    const QSize screen = main->screen()->availableGeometry().size();
    const QSize extra = main->frameGeometry().size() - main->size();
    const QSize smallest = main->minimumSizeHint().expandedTo(main->minimumSize()) + extra;
    ASSERT_LT(smallest.width(), 197);
    ASSERT_LT(smallest.height(), 400);
    ASSERT_GT(screen.width(), 600);
    ASSERT_GT(screen.height(), 500);
    enum Expect { kAsStored, kScreen, kSmallest };
    struct Case {
        int32_t width;
        int32_t height;
        Expect expectWidth;
        Expect expectHeight;
    } cases[] = {
        {600, 500, kAsStored, kAsStored},
        {197, 400, kAsStored, kAsStored},  // one column's width, and lower than the tool panel
        {100000, 100000, kScreen, kScreen},
        {16777215, 16777215, kScreen, kScreen},
        {INT_MAX, INT_MAX, kScreen, kScreen},
        {INT_MIN, INT_MIN, kSmallest, kSmallest},
        {0, 0, kSmallest, kSmallest},
        {-600, 500, kSmallest, kAsStored},
        {600, INT_MAX, kAsStored, kScreen},
    };
    auto expected = [&](Expect e, int32_t stored, int screenSide, int smallestSide) {
        return e == kAsStored ? stored : e == kScreen ? screenSide : smallestSide;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        THeadInfo head{};
        head.FormWidth = c.width;
        head.FormHeight = c.height;
        const fs::path path = dir / "size.cod";
        std::string error;
        ASSERT_TRUE(WriteCodFile(path.string(), head, IrTable{}, &error)) << error;

        const QPoint before(screen.width() - 100, screen.height() - 100);  // mostly off the screen
        main->move(before);
        ASSERT_TRUE(main->OpenLayout(path.string()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(main->grab().isNull());  // the window paints at that size
        const QSize outer = main->frameGeometry().size();
        EXPECT_EQ(outer.width(), expected(c.expectWidth, c.width, screen.width(), smallest.width()));
        EXPECT_EQ(outer.height(), expected(c.expectHeight, c.height, screen.height(), smallest.height()));
        // A window held to the screen lies on it whole; any other stays where it was.
        if (c.expectWidth == kScreen || c.expectHeight == kScreen)
            EXPECT_TRUE(main->screen()->availableGeometry().contains(main->frameGeometry()));
        else
            EXPECT_EQ(main->frameGeometry().topLeft(), before);
        EXPECT_EQ(main->HeadInfo.FormWidth, c.width);
        EXPECT_EQ(main->HeadInfo.FormHeight, c.height);

        // Saved as it came, the header keeps the file's bytes.
        ASSERT_TRUE(main->SaveFile());
        EXPECT_EQ(StoredFormSize(path), std::make_pair(c.width, c.height));
    }

    // Once the user sizes the window, a save takes the window's size.
    main->resize(520, 480);
    ASSERT_TRUE(main->SaveFile());
    const QSize outer = main->frameGeometry().size();
    EXPECT_EQ(StoredFormSize(dir / "size.cod"), std::make_pair(outer.width(), outer.height()));
}

TEST_F(TandrelWindow, OneKeyLayoutCountsAndEveryTenthPassIsWritten)
{
    ASSERT_EQ(main->StartListening().status, BusListenStatus::kListening);
    main->btnPlace->click();
    ClickGrid(0, 0);
    Teach(0, "NEC", 0, 7);
    main->FTestCount = 8;
    for (int i = 0; i < 2; ++i) {
        clock.now += 400;
        SendCode("NEC", 0, 7);
    }
    EXPECT_EQ(main->FTestCount, 10);
    EXPECT_EQ(LoadTestCount(services.iniPath), 10);
    EXPECT_TRUE(player.played.empty());  // the sound box is off

    // Two keys with one code: the warning stays up (here with a pass) until
    // a code matches at most one key.
    main->btnPlace->click();
    ClickGrid(80, 0);
    Teach(1, "NEC", 0, 7);
    clock.now += 400;
    SendCode("NEC", 0, 7);
    EXPECT_EQ(main->StatusBar1Panels[3]->text(), "注意：有多个键相同.");
    EXPECT_EQ(main->FTestCount, 11);
    clock.now += 400;
    SendCode("NEC", 0, 8);
    EXPECT_EQ(main->StatusBar1Panels[3]->text(), "");

    // "清除" writes 0 at once; a pass after it is added to that.
    main->SpeedButton2Click();
    EXPECT_EQ(main->Edit1->text(), "0");
    EXPECT_EQ(LoadTestCount(services.iniPath), 0);
    clock.now += 400;
    SendCode("NEC", 0, 7);
    ASSERT_EQ(main->FTestCount, 1);
    windows.reset();
    EXPECT_EQ(LoadTestCount(services.iniPath), 1);
}

// A reset that cannot be written says so in a box and stays for the next
// save, which writes the run's own count.
TEST_F(TandrelWindow, AResetThatCannotBeWrittenIsShownAndWaitsForTheNextSave)
{
    const std::string missing = (dir / "missing" / "Tandrel.ini").string();
    services.iniPath = missing;
    main->FTestCount = 12;
    main->SpeedButton2Click();
    EXPECT_EQ(prompts.errors, QStringList{QString::fromStdString("Unable to write to " + missing)});
    services.iniPath = (dir / "Tandrel.ini").string();
    std::ofstream(services.iniPath, std::ios::binary) << "[Total]\r\nTestCount=50\r\n";
    main->FTestCount = 3;
    windows.reset();
    EXPECT_EQ(LoadTestCount(services.iniPath), 3);
}

// On a quit signal the counter is written once, at once; one that cannot be
// written is said on stderr, never in a box, and the window going does not
// try again.
TEST_F(TandrelWindow, OnAQuitSignalTheCounterIsWrittenOnceAndAFailureGoesToStderr)
{
    std::vector<std::string> lines;
    main->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    main->FTestCount = 12;
    services.iniPath = (dir / "gone" / "Tandrel.ini").string();
    EXPECT_FALSE(main->SaveTestCountOnQuit());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(services.iniPath), std::string::npos) << lines[0];
    windows.reset();
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(prompts.errors.isEmpty());

    services.iniPath = (dir / "Tandrel.ini").string();
    windows = std::make_unique<TandrelWindows>(services);
    windows->fmMain->FTestCount = 13;
    windows->fmMain->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_TRUE(windows->fmMain->SaveTestCountOnQuit());
    EXPECT_EQ(LoadTestCount(services.iniPath), 13);
    windows->fmMain->FTestCount = 14;  // after the last write nothing is written again
    windows.reset();
    EXPECT_EQ(LoadTestCount(services.iniPath), 13);
    EXPECT_EQ(lines.size(), 1u);
}

// A quit signal asks nothing: the counter is written at once, also while a
// box is open (here the question of the user's own close), a changed layout
// is left as it is on disk and stderr says so, and every window goes. A
// counter that cannot be written makes the status 1.
TEST_F(TandrelWindow, AQuitSignalWritesTheCounterFirstAndLeavesAChangedLayoutUnsaved)
{
    std::vector<std::string> lines;
    main->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    std::vector<int> exits;
    TesterQuit quit(*main, [&](int status) { exits.push_back(status); });
    const fs::path layout = dir / "remote.cod";
    prompts.saveNames = {QString::fromStdString(layout.string())};
    ASSERT_TRUE(main->SaveFile());
    const Bytes saved = ReadWholeFile(layout.string()).bytes;
    ASSERT_FALSE(saved.empty());
    main->btnPlace->click();
    ClickGrid(0, 0);
    ASSERT_TRUE(main->FileChanged);
    main->FTestCount = 5;

    int32_t countWhileAsked = -1;
    prompts.onAsk = [&] {
        quit.OnSignal();
        countWhileAsked = LoadTestCount(services.iniPath);
    };
    main->close();
    EXPECT_EQ(countWhileAsked, 5);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(quit.Quitting());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(prompts.questions.size(), 1);  // the user's own close, no other
    EXPECT_EQ(ReadWholeFile(layout.string()).bytes, saved);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(layout.string() + " was not saved"), std::string::npos) << lines[0];
    EXPECT_TRUE(prompts.errors.isEmpty());
    // Later signals only repeat the end.
    main->FTestCount = 6;
    quit.OnSignal();
    EXPECT_EQ(exits, (std::vector<int>{0, 0}));
    EXPECT_EQ(LoadTestCount(services.iniPath), 5);
    EXPECT_EQ(lines.size(), 1u);
    prompts.onAsk = nullptr;

    // From the event loop itself, with an untitled changed layout.
    windows = std::make_unique<TandrelWindows>(services);
    windows->fmMain->show();
    windows->fmMain->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    windows->fmMain->FileChanged = true;
    windows->fmMain->FTestCount = 7;
    exits.clear();
    TesterQuit untitled(*windows->fmMain, [&](int status) { exits.push_back(status); });
    untitled.OnSignal();
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(LoadTestCount(services.iniPath), 7);
    EXPECT_FALSE(windows->fmMain->isVisible());
    EXPECT_EQ(prompts.questions.size(), 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("(untitled) was not saved"), std::string::npos) << lines[1];

    // An unchanged layout says nothing about it; a counter that cannot be written says so.
    windows = std::make_unique<TandrelWindows>(services);
    windows->fmMain->show();
    windows->fmMain->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    services.iniPath = (dir / "gone" / "Tandrel.ini").string();
    exits.clear();
    TesterQuit unchanged(*windows->fmMain, [&](int status) { exits.push_back(status); });
    unchanged.OnSignal();
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_FALSE(windows->fmMain->isVisible());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("Unable to write to " + services.iniPath), std::string::npos) << lines[2];
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// The display gone ends the run as a signal does, with no window touched
// (the display is dead), and once: whichever end comes first writes, the
// other only repeats its status.
TEST_F(TandrelWindow, TheDisplayGoneEndsAsASignalDoesOnce)
{
    std::vector<std::string> lines;
    main->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    std::vector<int> exits;
    TesterQuit quit(*main, [&](int status) { exits.push_back(status); });
    main->FileChanged = true;
    main->FTestCount = 8;
    EXPECT_EQ(quit.OnDisplayGone(), 0);
    EXPECT_EQ(LoadTestCount(services.iniPath), 8);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(exits.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the display went; the changed layout (untitled) was not saved"), std::string::npos)
        << lines[0];
    main->FTestCount = 9;
    quit.OnSignal();
    EXPECT_EQ(quit.OnDisplayGone(), 0);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(LoadTestCount(services.iniPath), 8);
    EXPECT_EQ(lines.size(), 1u);

    // A signal first, whose counter could not be written: the display gone
    // after it says the same status and tries nothing again.
    auto windows = std::make_unique<TandrelWindows>(services);
    windows->fmMain->show();
    windows->fmMain->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    services.iniPath = (dir / "gone" / "Tandrel.ini").string();
    exits.clear();
    TesterQuit signalFirst(*windows->fmMain, [&](int status) { exits.push_back(status); });
    signalFirst.OnSignal();
    EXPECT_EQ(signalFirst.OnDisplayGone(), 1);
    EXPECT_EQ(exits, std::vector<int>{1});
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(TandrelWindow, ATenthPassThatCannotBeWrittenIsAnsweredBeforeItsBox)
{
    ASSERT_EQ(main->StartListening().status, BusListenStatus::kListening);
    main->btnPlace->click();
    ClickGrid(0, 0);
    Teach(0, "NEC", 0, 7);
    main->FTestCount = 9;
    const std::string ini = (dir / "missing" / "Tandrel.ini").string();
    services.iniPath = ini;
    // The box stays open, as a user would leave it, until the analyzer has its answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    prompts.onError = [&] {
        while (!answered && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    EXPECT_EQ(SendCode("NEC", 0, 7), std::optional<int64_t>(0));  // an answer, not the sender's time-out
    while (prompts.errors.isEmpty() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(prompts.errors, QStringList{QString::fromStdString("Unable to write to " + ini)});
    EXPECT_EQ(main->FTestCount, 10);
    EXPECT_EQ(main->Edit1->text(), "10");  // the pass went on
    prompts.onError = nullptr;
}

TEST_F(TandrelWindow, SavedLayoutOpensAsItWasSaved)
{
    main->btnPlace->click();
    ClickGrid(0, 0);
    ClickGrid(160, 58);
    Teach(1, "uPD6121G", 0x10EF, 0x45);
    SetFieldText(main->HeadInfo.Brand, "\xC9\xBD\xD4\xC6", kBrandMax);
    main->resize(600, 500);
    const QSize saved = main->frameGeometry().size();
    const QString path = QString::fromStdString((dir / "remote.cod").string());
    prompts.saveNames = {path};
    ASSERT_TRUE(main->SaveFile());
    EXPECT_EQ(main->FFileName, path.toStdString());
    EXPECT_FALSE(main->FileChanged);
    EXPECT_EQ(fs::file_size(path.toStdString()), 14288u);

    main->ToolButton1Click();
    EXPECT_FALSE(main->IrTable[1].IsPlaced());
    EXPECT_TRUE(main->FFileName.empty());
    main->resize(300, 300);
    prompts.openNames = {path};
    main->ToolButton2Click();
    ASSERT_TRUE(main->Panel(1));
    EXPECT_EQ(main->Panel(1)->pos(), QPoint(167, 66));
    EXPECT_EQ(main->IrTable[1].KeyCode, 0x45);
    EXPECT_EQ(main->frameGeometry().size(), saved);
    EXPECT_EQ(fs::file_size(path.toStdString()), 14288u);
    EXPECT_EQ(main->StatusBar1Panels[1]->text(), "名称:山云");
    EXPECT_FALSE(main->FileChanged);
}

// A layout named in GBK, in a folder named in GBK: opened and saved by its
// bytes, whether named as the window shows it or as Qt decodes it; a name
// that two files show as is refused, on standard error and in the box.
TEST_F(TandrelWindow, ALayoutNamedInGbkOpensAndSavesByItsBytes)
{
    const fs::path folder = dir / "\xba\xec\xcd\xe2";  // 红外
    fs::create_directory(folder);
    const std::string layout = (folder / "\xb2\xe2.cod").string();  // 测.cod
    IrTable table{};
    PlaceKey(table, 2, 0, 0);
    std::string error;
    ASSERT_TRUE(WriteCodFile(layout, THeadInfo{}, table, &error)) << error;
    const QString root = QString::fromStdString(dir.string());

    ASSERT_TRUE(main->OpenLayout(layout));
    EXPECT_EQ(main->FFileName, layout);
    main->ToolButton1Click();
    prompts.openNames = {root + QString::fromUtf8("/红外/测.cod")};
    main->ToolButton2Click();
    EXPECT_EQ(main->FFileName, layout);
    ASSERT_TRUE(main->Panel(2));
    main->FileChanged = true;
    ASSERT_TRUE(main->SaveFile());
    EXPECT_EQ(fs::file_size(layout), 14288u);
    EXPECT_TRUE(prompts.errors.isEmpty());

    std::vector<std::string> lines;
    main->ReportToStderr = [&](const std::string& line) { lines.push_back(line); };
    std::ofstream(dir / "\xfe.cod") << "";
    std::ofstream(dir / "\xff.cod") << "";
    const QString twice = root + QString::fromUtf8("/\uFFFD.cod");
    prompts.openNames = {twice};
    main->ToolButton2Click();
    prompts.saveNames = {twice};
    EXPECT_FALSE(main->SaveFileAs());
    EXPECT_EQ(prompts.errors, (QStringList{"Cannot open file " + twice, "Cannot create file " + twice}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("2 names in " + dir.string()), std::string::npos) << lines[0];
    EXPECT_EQ(main->FFileName, layout);
}

TEST_F(TandrelWindow, SaveQuestionCanStopNewOpenAutoCreateAndClosing)
{
    main->btnPlace->click();
    ClickGrid(0, 0);
    // Yes, then Cancel in the name dialog: the command stops.
    prompts.answers = {TesterPrompts::Answer::kYes};
    main->ToolButton1Click();
    EXPECT_TRUE(main->IrTable[0].IsPlaced());
    EXPECT_EQ(prompts.questions.back(), "文件已更改,是否保存? [YNC]");
    prompts.answers = {TesterPrompts::Answer::kCancel};
    main->SpeedButton1Click();
    EXPECT_EQ(prompts.execs, 0);
    prompts.answers = {TesterPrompts::Answer::kYes};
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());

    // An unreadable file: an error, and the layout stays.
    prompts.answers = {TesterPrompts::Answer::kNo};
    prompts.openNames = {QString::fromStdString((dir / "missing.cod").string())};
    main->ToolButton2Click();
    EXPECT_TRUE(prompts.errors.back().startsWith("Cannot open file "));
    EXPECT_TRUE(main->IrTable[0].IsPlaced());

    // A file that cannot be created: no folder, or a FIFO in its place.
    ASSERT_EQ(::mkfifo((dir / "fifo.cod").c_str(), 0644), 0);
    for (const std::string& path : {(dir / "no" / "x.cod").string(), (dir / "fifo.cod").string()}) {
        prompts.saveNames = {QString::fromStdString(path)};
        EXPECT_FALSE(main->SaveFileAs());
        EXPECT_EQ(prompts.errors.back(), "Cannot create file " + QString::fromStdString(path));
        EXPECT_TRUE(main->FileChanged);
    }

    prompts.answers = {TesterPrompts::Answer::kNo};
    EXPECT_TRUE(main->close());
}

TEST_F(TandrelWindow, AutoCreateLaysOutAGridAndRefusesMoreThan80Keys)
{
    int shown = 0;
    prompts.onExec = [&](QDialog&) {
        ++shown;
        windows->fmAutoCreate->UpDown1->setValue(shown == 1 ? 9 : 10);
        windows->fmAutoCreate->UpDown2->setValue(shown == 1 ? 9 : 4);
        return true;
    };
    main->SpeedButton1Click();
    EXPECT_EQ(shown, 2);  // 81 keys: the dialog came again
    int placed = 0;
    for (const TIrInfo& k : main->IrTable) placed += k.IsPlaced();
    EXPECT_EQ(placed, 40);
    EXPECT_EQ(main->Panel(5)->pos(), QPoint(87, 37));
    EXPECT_EQ(main->Panel(5)->text(), "5");
    EXPECT_EQ(main->frameGeometry().width(), 437);
    EXPECT_TRUE(main->FileChanged);

    // Cancel after a refused size leaves the layout as it was.
    prompts.answers = {TesterPrompts::Answer::kNo};
    shown = 0;
    prompts.onExec = [&](QDialog&) {
        ++shown;
        windows->fmAutoCreate->UpDown1->setValue(9);
        windows->fmAutoCreate->UpDown2->setValue(9);
        return shown == 1;
    };
    main->SpeedButton1Click();
    placed = 0;
    for (const TIrInfo& k : main->IrTable) placed += k.IsPlaced();
    EXPECT_EQ(placed, 40);
}

// The width auto-create gives is the columns' and the tool panel's, however
// narrow, and a save right after stores it.
TEST_F(TandrelWindow, AutoCreateSizesTheWindowToItsColumnsAndASaveKeepsThat)
{
    const QString path = QString::fromStdString((dir / "auto.cod").string());
    for (const int columns : {1, 2, 3}) {
        SCOPED_TRACE(columns);
        prompts.answers = {TesterPrompts::Answer::kNo};
        prompts.onExec = [&](QDialog&) {
            windows->fmAutoCreate->UpDown1->setValue(12);
            windows->fmAutoCreate->UpDown2->setValue(columns);
            return true;
        };
        main->SpeedButton1Click();
        QCoreApplication::processEvents();
        const int width = columns * 80 + 97 + 20;
        EXPECT_EQ(main->frameGeometry().width(), width);
        // The grid shows the last column's keys whole.
        EXPECT_TRUE(main->Panel2->contentsRect().contains(main->Panel(columns - 1)->geometry()));

        prompts.saveNames = {path};
        ASSERT_TRUE(main->SaveFileAs());
        EXPECT_EQ(StoredFormSize(path.toStdString()), std::make_pair(width, main->frameGeometry().height()));
    }
}

TEST_F(TandrelWindow, HeaderEditorAndStatusBar)
{
    EXPECT_EQ(main->StatusBar1Panels[0]->text(), "编号:");
    EXPECT_EQ(main->StatusBar1Panels[2]->text(), "型号:");
    prompts.onExec = [&](QDialog&) {
        windows->fmHeadEdit->Edit1->setText("A7");
        windows->fmHeadEdit->Edit2->setText(QString(70, QChar(0x5C71)));  // 140 bytes in GBK
        return true;
    };
    QTest::mouseClick(main->StatusBar1Panels[1], Qt::LeftButton);
    EXPECT_EQ(prompts.execs, 1);
    EXPECT_EQ(FieldText(main->HeadInfo.Number), "A7");
    EXPECT_EQ(FieldText(main->HeadInfo.Brand).size(), 98u);  // 49 characters of 2 bytes
    EXPECT_TRUE(main->FileChanged);
    EXPECT_EQ(main->StatusBar1Panels[0]->text(), "编号:A7");
}

TEST_F(TandrelWindow, HelpAndAbout)
{
    main->ToolButton12Click();  // no help.htm: nothing
    EXPECT_TRUE(opener.opened.isEmpty());
    std::ofstream(dir / "help.htm") << "<html></html>";
    main->ToolButton12Click();
    EXPECT_EQ(opener.opened, QStringList{QString::fromStdString((dir / "help.htm").string())});
    // A program folder named in GBK has its page too.
    const fs::path gbk = dir / "\xba\xec\xcd\xe2";
    fs::create_directory(gbk);
    std::ofstream(gbk / "help.htm") << "<html></html>";
    services.programDir = gbk.string();
    opener.opened.clear();
    main->ToolButton12Click();
    EXPECT_EQ(opener.opened, QStringList{QString::fromStdString((gbk / "help.htm").string())});

    EXPECT_FALSE(windows->fmAbout->Button1->isEnabled());  // "NULL"
    clock.now = 5000;
    windows->fmAbout->Timer1Timer();
    EXPECT_TRUE(windows->fmAbout->Label11->text().startsWith("CPU speed: "));
    EXPECT_TRUE(windows->fmAbout->Label11->text().endsWith(" MHz"));

    // The window that shows is told the flag: one hidden and made anew is
    // framed and placed anew by the window manager.
    struct Seen : QObject {
        QList<QEvent::Type> events;
        bool eventFilter(QObject*, QEvent* event) override
        {
            events.append(event->type());
            return false;
        }
    } seen;
    main->setGeometry(300, 200, 500, 400);
    main->installEventFilter(&seen);
    main->windowHandle()->installEventFilter(&seen);
    main->CheckBox1->click();
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main->isVisible());
    main->CheckBox1->click();
    EXPECT_FALSE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(main->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(main->geometry(), QRect(300, 200, 500, 400));
    for (const QEvent::Type type : {QEvent::Hide, QEvent::PlatformSurface, QEvent::WinIdChange})
        EXPECT_FALSE(seen.events.contains(type)) << "event " << type;
    main->removeEventFilter(&seen);
    main->windowHandle()->removeEventFilter(&seen);
}

// The About box's speed line counts the time-stamp counter over the same
// interval as the tick count from its first line on, however long the
// counter ran before the program started; after the box was closed its
// first line is the average over the time closed. The line fits its label
// inside the 248-pixel box.
TEST_F(TandrelWindow, AboutSpeedLineIsTrueFromTheFirstSecondAndFits)
{
    clock.now = 90000;
    clock.timeStamp = 7000000000000000ull;  // counted since the machine started, not since the program
    TfmAbout about(services);               // made as the program starts
    const auto second = [&](uint64_t counts) {
        clock.now += 1000;
        clock.timeStamp += counts;
        about.Timer1Timer();
        return about.Label11->text().toStdString();
    };
    about.show();
    EXPECT_EQ(second(2096000000ull), "CPU speed: 2096.00 MHz");
    EXPECT_EQ(second(2095510000ull), "CPU speed: 2095.51 MHz");
    about.hide();
    clock.now += 599000;
    clock.timeStamp += 599000ull * 800000;  // ten minutes closed, the processor slowed down
    about.show();
    EXPECT_EQ(second(2000000000ull), "CPU speed: 802.00 MHz");
    EXPECT_EQ(second(3999990000ull), "CPU speed: 3999.99 MHz");

    ASSERT_EQ(about.width(), 248);
    const QString text = about.Label11->text();
    const int advance = QFontMetrics(about.Label11->font()).horizontalAdvance(text);
    EXPECT_LE(advance, about.Label11->width()) << "the label cuts its text";
    EXPECT_LE(about.Label11->mapTo(&about, QPoint(advance, 0)).x(), 248 - 2) << "the text runs past the box's frame";
    about.hide();
}

}  // namespace
}  // namespace velmora
