#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/history_store.h"
#include "analyzer/app/core/tester_sender.h"
#include "analyzer/app/windows/clips.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/fm_show.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/serial_link.h"
#include "analyzer/app/windows/sound_prompt_timer.h"
#include "fm_main_fakes.h"
#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/qt/message_bus_listener.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

using test::FakeServices;

// A window titled "Tandrel" on its own thread, so a sender blocked on the
// answer is still served.
class FakeTester {
public:
    // The constructor blocks until the worker has tried to listen, so Listening() is settled once
    // it returns. Taking ready by reference works only because get() waits for set_value before
    // the constructor leaves.
    explicit FakeTester(const std::string& dir)
    {
        std::promise<bool> ready;
        auto listening = ready.get_future();
        // The listener and its loop live on the worker thread, so frames are still served while
        // the test thread sits blocked inside a sender waiting for its answer.
        thread_ = std::thread([this, dir, &ready] {
            QEventLoop loop;
            // The handler runs on the worker and Frames() runs on the test thread, so each frame
            // is appended under the mutex. Every frame is answered with 1.
            MessageBusListener listener([this](const BusFrame& frame) {
                const std::lock_guard lock(mutex_);
                frames_.push_back(frame);
                return int64_t{1};
            });
            const bool ok = listener.Listen(kTesterTitle, dir).status == BusListenStatus::kListening;
            // loop_ is stored before set_value, so by the time the destructor can run it already
            // sees the loop whenever listening_ is true.
            loop_ = &loop;
            ready.set_value(ok);
            // If the listen failed, the thread skips the loop, closes and ends, and the destructor
            // only joins it.
            if (ok) loop.exec();
            listener.Close();
        });
        listening_ = listening.get();
    }
    ~FakeTester()
    {
        // The loop belongs to the worker thread, so quit is queued into that thread. The join then
        // waits for listener.Close() to finish.
        if (listening_) QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        thread_.join();
    }
    bool Listening() const { return listening_; }
    // Returns a copy, so the test can read it while the worker may still append.
    std::vector<BusFrame> Frames()
    {
        const std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    std::thread thread_;
    QEventLoop* loop_ = nullptr;
    bool listening_ = false;
    std::mutex mutex_;
    std::vector<BusFrame> frames_;
};

class MainRoad : public ::testing::Test {
protected:
    // The decoder list is set to index 6, and every expected line such as "uPD6121G: 00 FF 12 ED"
    // depends on that choice. Testers are found in the "bus" folder under the temporary
    // application path.
    MainRoad() : main(services, nullptr, dir.path().toStdString() + "/")
    {
        main.TesterBusDir = dir.path().toStdString() + "/bus";
        main.StdDecodeCmb->setCurrentIndex(6);  // uPD6121G
    }

    // dir and services are declared before main, so both are built first and main's constructor
    // can use dir.path() and services.
    QTemporaryDir dir;
    FakeServices services;
    TfmMain main;
};

TEST_F(MainRoad, ASamplerCaptureReachesLanesListsLargeDisplayAndHistory)
{
    // The same durations are fed twice, so two list lines and two history records are expected.
    const std::vector<int32_t> d = Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED);
    main.AddSamplerCapture(d);
    main.AddSamplerCapture(d);

    // After the second capture, every lane holds that capture's levels and its decoded bytes as
    // the raw result.
    for (const TChannel& lane : main.Channels) {
        ASSERT_EQ(lane.Raw.LevelCount, static_cast<int32_t>(d.size()));
        EXPECT_EQ(lane.Raw.Durations[0], 9080);
        EXPECT_EQ(lane.RawResult, "00 FF 12 ED");
    }
    EXPECT_EQ(main.ListBox2->Lines(),
              (std::vector<std::string>{"uPD6121G: 00 FF 12 ED", "uPD6121G: 00 FF 12 ED"}));
    EXPECT_EQ(main.fmShow->Edit2->text(), "uPD6121G");
    EXPECT_EQ(main.fmShow->Edit1->text(), "00 FF 12 ED");
    EXPECT_EQ(main.FStdResult, "00 FF 12 ED");

    // Appended after the decode, one record per capture, stamped and named.
    THistoryStore history;
    // A separate store reads main.FHistory, so the count checks what the window appended rather
    // than its own list.
    history.Assign(main.FHistory);
    ASSERT_EQ(history.Count(), 2);
    // Record 1 is the second capture. It is expected to carry the name "Unknow", the capture's
    // level count and a date in the current year.
    const TWaveRecord record = *history.Record(1);
    EXPECT_EQ(RecordName(record), "Unknow");
    EXPECT_EQ(record.LevelCount, static_cast<int32_t>(d.size()));
    EXPECT_EQ(record.CaptureDate.Year, QDate::currentDate().year());
    // No box at all: a valid coefficient and tolerance raise nothing during the decode.
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join("|").toStdString();
}

// The sampling switch opens the port the window's services make; a frame the
// board sends on it is decoded, listed, kept and its key code spoken through
// the services' player.
TEST_F(MainRoad, ABoardFrameOnTheServicesPortIsListedKeptAndSpoken)
{
    // The fake records the port only when the window asks the services for one. A non-null pointer
    // here shows the port was made while TfmMain was constructed.
    ASSERT_NE(services.port, nullptr);
    main.CheckBox5->SetCheck(true);  // sound prompt
    // Index 2 of cmbPort is COM3, and the opened path is checked against SerialDevicePath("com3").
    main.cmbPort->setCurrentIndex(2);
    // The switch is set checked before its click handler is called, as a user's press would leave
    // it.
    main.ToolButton10->setChecked(true);
    main.ToolButton10Click();
    ASSERT_TRUE(main.Serial->IsOpen());
    EXPECT_EQ(services.port->openedPaths, std::vector<std::string>{*SerialDevicePath("com3")});

    // The fed frame carries the link's own BoardTimer16, narrowed to 16 bits, as its echo value.
    const auto echo = static_cast<uint16_t>(main.Serial->Timing().BoardTimer16);
    services.port->Feed(EncodeRaw16Frame(Upd6121Durations(0xFF00, 0x12), echo, 0, 0).Wire);
    // Calling the receive timer's handler directly reads and decodes the fed bytes at once,
    // without waiting on the timer.
    main.Serial->TmrRecTimer();
    EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
    THistoryStore history;
    history.Assign(main.FHistory);
    EXPECT_EQ(history.Count(), 1);

    // Three prompt-timer ticks are expected to play clip S1 and then S2 and to finish speaking.
    // The player records the clip bytes, so bytes are compared.
    for (int tick = 0; tick < 3; ++tick) main.SoundPrompt->Timer1Timer();
    std::vector<std::vector<uint8_t>> spoken;
    for (const char* clip : {"S1", "S2"}) {
        const std::span<const uint8_t> bytes = ClipBytes(clip);
        spoken.emplace_back(bytes.begin(), bytes.end());
    }
    EXPECT_EQ(services.player.played, spoken);
    EXPECT_FALSE(main.SoundPrompt->Speaking());
}

TEST_F(MainRoad, AnInvalidCoefficientBringsItsPageForwardAndIsReset)
{
    // An unparsable coefficient in Edit3, with another page in front, must bring TabSheet9
    // forward, reset the field to "1.0" and raise exactly one box.
    main.Edit3->setText("abc");
    main.PageControl1->setCurrentWidget(main.TabSheet1);
    main.AddSamplerCapture(Upd6121MeasuredDurations(0, 0xFF, 1, 0xFE));
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet9);
    EXPECT_EQ(main.Edit3->text(), "1.0");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0], "空调解码系数无效,将使用默认值1.0");
}

TEST_F(MainRoad, TheTesterReceivesKeyCustomAndName)
{
    // The tester listens in the window's TesterBusDir before the capture arrives, so the window
    // has a tester to send to.
    FakeTester tester(main.TesterBusDir);
    ASSERT_TRUE(tester.Listening());
    main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));
    // Sending runs on the window's tester sender, and WaitIdle blocks until its queue has drained,
    // so the frame count is final.
    ASSERT_TRUE(main.Road()->Tester().WaitIdle(std::chrono::seconds(10)));
    const std::vector<BusFrame> frames = tester.Frames();
    ASSERT_EQ(frames.size(), 1u);
    // Expected layout for capture 00 FF 12 ED: kIrCodeMessageSize bytes, with the key 0x12 at byte
    // 0, the custom bytes 0x00 and 0xFF at bytes 4 and 5, and a NUL-terminated decoder name from
    // byte 8.
    EXPECT_EQ(frames[0].dwData, 0u);
    const Bytes& m = frames[0].data;
    ASSERT_EQ(m.size(), kIrCodeMessageSize);
    EXPECT_EQ(m[0], 0x12);
    EXPECT_EQ(m[4], 0x00);
    EXPECT_EQ(m[5], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 8)), "uPD6121G");
}

// Takes the tester's name and every connection, and never answers.
class SilentTester {
public:
    // Binds the tester's name straight through ListenOnBus, so senders can connect but no reply is
    // ever written.
    explicit SilentTester(const std::string& dir)
    {
        const BusListenResult listening = ListenOnBus(dir, kTesterTitle);
        fd_ = listening.fd;
        path_ = listening.path;
        // Polling in 20 ms slices lets the thread notice stop_. Accepted connections stay open in
        // held_, so each sender waits on a live socket that never answers.
        if (fd_ >= 0) thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) held_.push_back(c);
            }
        });
    }
    ~SilentTester()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (const int c : held_) ::close(c);
        // Closing the listening socket and unlinking its path frees the tester's name in that
        // folder.
        if (fd_ >= 0) ::close(fd_), ::unlink(path_.c_str());
    }
    bool Listening() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
};

TEST_F(MainRoad, ATesterThatNeverAnswersHoldsNoCaptureUp)
{
    SilentTester tester(main.TesterBusDir);
    ASSERT_TRUE(tester.Listening());
    // Four more captures than the sender's queue holds, against a tester that never answers: at
    // least 3 must be dropped. Every capture must still reach the list and the history.
    const size_t captures = TTesterSender::kDefaultCapacity + 4;
    for (size_t i = 0; i < captures; ++i) main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));
    // A window waiting on each send would never have filled the queue.
    EXPECT_GE(main.Road()->Tester().Dropped(), 3u);
    EXPECT_EQ(main.ListBox2->Lines().size(), captures);
    THistoryStore history;
    history.Assign(main.FHistory);
    EXPECT_EQ(history.Count(), static_cast<int>(captures));
}

TEST_F(MainRoad, WithoutATesterNothingIsSentAndNothingWaits)
{
    // No window listens in the fresh bus folder, so the sender has nobody to reach.
    ASSERT_FALSE(BusWindowExists(main.TesterBusDir, kTesterTitle));
    // The call is timed to bound how long the capture path may block when no tester is present.
    const auto start = std::chrono::steady_clock::now();
    main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));
    // Far below the send time-out a waiting sender would spend.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kBusSendTimeoutMs));
    EXPECT_EQ(main.ListBox2->Lines().size(), 1u);
}

TEST_F(MainRoad, ACaptureFromTheBusTakesTheSameRoad)
{
    const std::string bus = dir.path().toStdString() + "/in";
    // The window listens for captures in its own folder "in", and the test sends there under
    // kAnalyzerTitle.
    ASSERT_TRUE(main.ListenForCaptures(bus));
    const Bytes container = BuildCaptureContainer(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED), 0xA5C3F00Fu);
    // The sender waits for the answer while this thread's event loop serves it.
    auto sent = std::async(std::launch::async, [&] { return SendCopyData(bus, kAnalyzerTitle, 0, container, 7); });
    // By the clock: processEvents returns at once when nothing is pending, and
    // the sender thread may not even have connected yet on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pumps the test thread's events in 5 ms slices until the sender has its answer or 10 seconds
    // have passed.
    while (sent.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // 0 is the window's answer to the capture; an empty optional would mean no answer came.
    ASSERT_EQ(sent.get(), std::optional<int64_t>(0));
    EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
    THistoryStore history;
    history.Assign(main.FHistory);
    EXPECT_EQ(history.Count(), 1);
}

TEST_F(MainRoad, ACaptureFromTheBusIsAnsweredBeforeItsBoxesShow)
{
    const std::string bus = dir.path().toStdString() + "/in";
    // A bad tolerance in Edit7 and a bad coefficient in Edit2 each raise a box during the decode,
    // the tolerance box first.
    ASSERT_TRUE(main.ListenForCaptures(bus));
    main.Edit7->setText("x");    // a bad tolerance
    main.Edit2->setText("abc");  // and a bad coefficient
    const Bytes container = BuildCaptureContainer(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED), 0x1234u);
    auto sent = std::async(std::launch::async, [&] { return SendCopyData(bus, kAnalyzerTitle, 0, container, 7); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto answered = [&] { return sent.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready; };
    // Each box stays open, as a user would leave it, until the sender has its answer.
    services.onMessage = [&] {
        // While a box is "open", this pumps events until the sender is answered. If the answer
        // came only after the boxes, the loop would run to the deadline, and sent.get() would not
        // be 0.
        while (!answered() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    // Waits for both the answer and the two boxes, because the boxes may still come after the
    // answer.
    while ((!answered() || services.messages.size() < 2) && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(sent.get(), std::optional<int64_t>(0));  // an answer, not the sender's time-out
    EXPECT_EQ(services.messages, (QStringList{QString::fromUtf8(kBadAverageToleranceText),
                                              QStringLiteral("标准解码系数无效,将使用默认值1.0")}));
    // After the boxes, both fields hold their defaults, and the capture is decoded and listed
    // anyway.
    EXPECT_EQ(main.Edit7->text(), kDefaultAverageToleranceText);
    EXPECT_EQ(main.Edit2->text(), "1.0");
    EXPECT_EQ(main.ListBox2->Lines(), std::vector<std::string>{"uPD6121G: 00 FF 12 ED"});
}

// The box comes once the loop runs, in the language the window speaks by then
// (the switch runs when the window is first shown, after the bus was tried),
// and says what to do. It says that no code reaches the tester exactly where
// a tester could not take its name in that bus folder either.
TEST_F(MainRoad, AWindowThatCannotReceiveCapturesSaysWhyInItsLanguageOnceTheLoopRuns)
{
    // The language file is copied into the application folder so the language switch has its
    // texts.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/language.ini"), dir.path() + "/language.ini"));
    // first holds the analyzer's bus name in the "taken" cases. tester then checks whether a
    // tester could listen in the same folder.
    MessageBusListener first([](const BusFrame&) { return int64_t{0}; });
    MessageBusListener tester([](const BusFrame&) { return int64_t{0}; });
    // Makes the bus folder mode 0777, which ListenForCaptures is expected to refuse.
    const auto openToOthers = [](const std::string& bus) {
        std::filesystem::create_directories(bus);
        ::chmod(bus.c_str(), 0777);
    };
    const auto taken = [&](const std::string& bus) { first.Listen(kAnalyzerTitle, bus); };
    // The expected box is opening + before + folder + after and a newline, then the noCode line
    // and a newline if noCode is not empty, then the remedy with %1 replaced by the folder.
    struct Case {
        const char* name;
        std::function<void(const std::string& bus)> prepare;
        int language;
        const char* opening;
        const char* before;  // the bus folder's path between these two
        std::string after;
        const char* noCode;    // the line that no code reaches the tester; empty for none
        const char* remedy;    // with the bus folder's path for %1
    };
    // In the "taken" cases the folder is followed by this path, "/" plus kAnalyzerTitle.
    const std::string socket = std::string("/") + kAnalyzerTitle;
    const Case cases[] = {
        {"open, Chinese", openToOthers, 0, "不能接收其他程序发来的波形：", "消息总线文件夹 ", " 对其他用户开放（权限 0777）",
         "Velmora 也不能把键码发给 Tandrel。", "文件夹 %1 必须是您自己的，权限为 0700：改好后重新启动 Velmora。"},
        {"open, Traditional Chinese", openToOthers, 1, "無法接收其他程式傳來的波形：", "訊息匯流排資料夾 ",
         " 對其他使用者開放（權限 0777）", "Velmora 也無法把鍵碼傳給 Tandrel。",
         "資料夾 %1 必須是您自己的，權限為 0700：改好後重新啟動 Velmora。"},
        {"open, English", openToOthers, 2, "Cannot receive captures from other programs: ", "the message bus folder ",
         " is open to other users (mode 0777)", "No code reaches the tester Tandrel either.",
         "The folder %1 must be your own, with mode 0700: put it right, then start Velmora again."},
        {"taken, Chinese", taken, 0, "不能接收其他程序发来的波形：", "另一个程序已在 ", socket + " 上接收消息", "",
         "另一个 Velmora 正在接收波形：请关闭它，再重新启动这一个。"},
        {"taken, Traditional Chinese", taken, 1, "無法接收其他程式傳來的波形：", "另一個程式已在 ", socket + " 上接收訊息", "",
         "另一個 Velmora 正在接收波形：請關閉它，再重新啟動這一個。"},
        {"taken, English", taken, 2, "Cannot receive captures from other programs: ", "another program already listens on ",
         socket, "", "Another Velmora receives them: close it, then start this one again."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder (in0, in1, …), so one case's open or taken folder does not
        // carry into the next.
        const std::string bus = dir.path().toStdString() + "/in" + std::to_string(n++);
        c.prepare(bus);
        services.messages.clear();
        // The failure must not raise a box inside ListenForCaptures itself. The box is expected
        // only after the language switch and one pass of events.
        EXPECT_FALSE(main.ListenForCaptures(bus));
        EXPECT_TRUE(services.messages.isEmpty()) << "a box at once would hold the start";
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // window's language switch as a user's choice would.
        main.cmbLanguage->setCurrentIndex(c.language);
        emit main.cmbLanguage->activated(c.language);
        QCoreApplication::processEvents();
        const QString folder = QString::fromStdString(bus);
        QString expected = QString::fromUtf8(c.opening) + QString::fromUtf8(c.before) + folder +
                           QString::fromStdString(c.after) + QStringLiteral("\n");
        // In the "taken" cases noCode is empty, so no tester line is expected.
        if (*c.noCode) expected += QString::fromUtf8(c.noCode) + QStringLiteral("\n");
        expected += QString::fromUtf8(c.remedy).replace(QStringLiteral("%1"), folder);
        EXPECT_EQ(services.messages, QStringList{expected});
        // The box's claim about the tester must match the bus. In an open folder a tester cannot
        // listen; in a taken one it can, since only the analyzer's name is held.
        EXPECT_EQ(tester.Listen(kTesterTitle, bus).status == BusListenStatus::kListening, !*c.noCode)
            << "the box tells of the tester what the bus does";
        // Both listeners are closed, so the next case starts with neither name held.
        tester.Close();
        first.Close();
    }
}

TEST_F(MainRoad, ABoardModeBoxChoosesTheLinksModeAndTicksAlone)
{
    // OnClick with the box itself as sender stands for a click on the third board-mode box. The
    // link's mode tag becomes 2, and only that box stays ticked.
    main.MyRadioBoxes[2]->OnClick(main.MyRadioBoxes[2]);
    EXPECT_EQ(main.Serial->BoardModeTag(), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(main.MyRadioBoxes[static_cast<size_t>(i)]->Checked(), i == 2) << i;
}

}  // namespace
}  // namespace velmora
