#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <algorithm>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/bus/bus_contract.h"
#include "platform/qt/message_bus_listener.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

class BusListener : public ::testing::Test {
protected:

    template <typename F>
    auto WhileServing(F&& work)
    {
        auto done = std::async(std::launch::async, std::forward<F>(work));
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done.get();
    }

    // Serves until `done` holds or `limit` has passed (then false).
    template <typename F>
    bool ServeUntil(F&& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // A connection that sends nothing; -1 when the backlog is full.
    int IdleConnection()
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/%s", dir.c_str(), kTesterTitle);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        ::close(fd);
        return -1;
    }

    // Writes raw bytes to the listener and tells whether it answered anything.
    bool RawAnswered(const Bytes& bytes)
    {
        return WhileServing([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/%s", dir.c_str(), kTesterTitle);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
            ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            timeval tv{2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            uint8_t reply[8];
            const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
            ::close(fd);
            return n > 0;
        });
    }

    ScratchFolder scratch{"listener"};
    const std::string dir{scratch.File("bus")};
};

TEST_F(BusListener, HandsFramesToTheHandlerAndDropsMalformedOnes)
{
    std::vector<BusFrame> got;
    MessageBusListener listener([&](const BusFrame& f) {
        got.push_back(f);
        return int64_t{5};
    });
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);

    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, kTesterTitle, 3, Bytes{1, 2}, 77); }), 5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].senderId, 77u);
    EXPECT_EQ(got[0].data, (Bytes{1, 2}));

    Bytes oversize = *EncodeBusFrame(BusFrame{});
    oversize[22] = 0x20;  // 2 MiB announced
    Bytes twoFrames = *EncodeBusFrame(BusFrame{});
    twoFrames.insert(twoFrames.end(), twoFrames.begin(), twoFrames.end());
    Bytes otherMessage = *EncodeBusFrame(BusFrame{});
    otherMessage[4] = 0x10;
    EXPECT_FALSE(RawAnswered({'G', 'E', 'T', ' '}));
    EXPECT_FALSE(RawAnswered(oversize));
    EXPECT_FALSE(RawAnswered(twoFrames));
    EXPECT_FALSE(RawAnswered(Bytes(10, 'V')));
    EXPECT_TRUE(RawAnswered(otherMessage));  // answered 0, the handler is not asked
    EXPECT_EQ(got.size(), 1u);

    // A second instance finds this one; closing frees the name.
    MessageBusListener second([](const BusFrame&) { return int64_t{0}; });
    EXPECT_EQ(second.Listen(kTesterTitle, dir).status, BusListenStatus::kAlreadyRunning);
    listener.Close();
    EXPECT_FALSE(BusWindowExists(dir, kTesterTitle));
    EXPECT_EQ(second.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
}

// The window thread is held (the event loop does not run) while senders
// queue up; some give up meanwhile and one peer's frame is only half sent.
// Released, it handles none of the frames whose sender left, and the rest in
// the order their connections were accepted, also the frame that came whole
// last.
TEST_F(BusListener, AfterAHeldThreadOnlyFramesWhoseSenderWaitsAreHandledInTheOrderAccepted)
{
    std::vector<uint32_t> handled;
    MessageBusListener listener([&](const BusFrame& f) {
        handled.push_back(f.dwData);
        return int64_t{f.dwData};
    });
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);

    const Bytes halfFrame = *EncodeBusFrame(BusFrame{kBusCopyData, 1, 3, Bytes(100, 3)});
    const size_t half = halfFrame.size() / 2;
    std::promise<void> finishHalf;
    // The raw peer's answer, or -1.
    auto halfSent = [&, go = finishHalf.get_future()]() mutable {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/%s", dir.c_str(), kTesterTitle);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return int64_t{-1};
        (void)::send(fd, halfFrame.data(), half, MSG_NOSIGNAL);
        go.wait();
        (void)::send(fd, halfFrame.data() + half, halfFrame.size() - half, MSG_NOSIGNAL);
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        uint8_t reply[kBusReplySize];
        const bool answered = ::recv(fd, reply, sizeof reply, MSG_WAITALL) == kBusReplySize;
        ::close(fd);
        return answered ? DecodeBusReply(reply) : int64_t{-1};
    };
    struct Sender {
        uint32_t id;
        int timeoutMs;  // short: gives up while the thread is held
    };
    const std::vector<Sender> senders{{1, 5000}, {2, 150}, {3, 0}, {4, 5000}, {5, 150}, {6, 5000}};
    std::vector<std::future<std::optional<int64_t>>> sent;
    std::future<int64_t> raw;
    for (const Sender& s : senders) {
        if (s.id == 3)
            raw = std::async(std::launch::async, std::move(halfSent));
        else
            sent.push_back(std::async(std::launch::async, [&, s] {
                return SendCopyData(dir, kTesterTitle, s.id, Bytes(100, 1), 9, s.timeoutMs);
            }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // one after the other
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the short ones give up

    // Released: the frames behind the half one wait for it.
    EXPECT_TRUE(ServeUntil([&] { return listener.ConnectionCount() == 4 || handled.size() >= 3; }));
    finishHalf.set_value();
    EXPECT_TRUE(ServeUntil([&] {
        return raw.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready &&
               std::all_of(sent.begin(), sent.end(), [](const auto& f) {
                   return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
               });
    }));
    EXPECT_EQ(handled, (std::vector<uint32_t>{1, 3, 4, 6}));
    EXPECT_EQ(raw.get(), 3);
    std::vector<std::optional<int64_t>> answers;
    for (auto& f : sent) answers.push_back(f.get());
    EXPECT_EQ(answers, (std::vector<std::optional<int64_t>>{1, std::nullopt, 4, std::nullopt, 6}));
}

// A connection that keeps a whole frame behind it waiting too long is closed
// unhandled, so that frame goes on in time and nothing is handled out of turn.
TEST_F(BusListener, AConnectionThatHoldsUpTheFramesBehindItIsClosed)
{
    std::vector<uint32_t> handled;
    MessageBusListener listener([&](const BusFrame& f) {
        handled.push_back(f.dwData);
        return int64_t{0};
    });
    listener.SetConnectionTimeout(5000);  // longer than the sender waits
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
    const int idle = IdleConnection();
    ASSERT_GE(idle, 0);
    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, kTesterTitle, 7, Bytes(4), 1, 1000); }), 0);
    char byte;
    EXPECT_EQ(::recv(idle, &byte, 1, MSG_DONTWAIT), 0) << "the connection ahead was not closed";
    const Bytes late = *EncodeBusFrame(BusFrame{kBusCopyData, 1, 8, Bytes(4)});
    (void)::send(idle, late.data(), late.size(), MSG_NOSIGNAL);
    ServeUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(handled, std::vector<uint32_t>{7});
    ::close(idle);
}

// A clock that moves only when the test moves it.
class StepClock : public Clock {
public:
    uint32_t TickCount() override { return now; }
    TLocalTime LocalNow() override { return {}; }
    uint32_t now = 0;
};

// A whole frame waits behind a connection still sending for 200 ms from that
// connection's acceptance, not a tick less; then the one still sending goes
// and the frame is served.
TEST_F(BusListener, AFrameWaitsItsTurnBehindAConnectionStillSendingToTheTick)
{
    StepClock clock;
    std::vector<uint32_t> handled;
    MessageBusListener listener([&](const BusFrame& f) {
        handled.push_back(f.dwData);
        return int64_t{5};
    });
    listener.SetClock(clock);
    listener.SetConnectionTimeout(600000);  // only the turn drops here
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
    const uint32_t start = clock.now = 0xFFFFFF80u;  // the count wraps on the way

    // Both queued before the listener looks: accepted on one tick, the one
    // still sending first.
    const int sending = IdleConnection();
    const int whole = IdleConnection();
    ASSERT_GE(sending, 0);
    ASSERT_GE(whole, 0);
    const Bytes frame = *EncodeBusFrame(BusFrame{kBusCopyData, 1, 8, Bytes(4)});
    ASSERT_EQ(::send(whole, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    ASSERT_TRUE(ServeUntil([&] { return listener.ConnectionCount() == 2 || !handled.empty(); }));
    EXPECT_TRUE(handled.empty());

    // A tick before the turn: a newcomer makes the listener look again.
    clock.now = start + 199;
    const int newcomer = IdleConnection();
    ASSERT_GE(newcomer, 0);
    ASSERT_TRUE(ServeUntil([&] { return listener.ConnectionCount() == 3 || !handled.empty(); }));
    EXPECT_TRUE(handled.empty()) << "served before its turn";
    char byte;
    EXPECT_EQ(::recv(sending, &byte, 1, MSG_DONTWAIT), -1) << "the one still sending was dropped early";

    // On the tick: the listener looks again by itself.
    clock.now = start + 200;
    ASSERT_TRUE(ServeUntil([&] { return !handled.empty(); }));
    EXPECT_EQ(handled, std::vector<uint32_t>{8});
    EXPECT_EQ(::recv(sending, &byte, 1, MSG_DONTWAIT), 0) << "the one still sending stayed";
    uint8_t reply[kBusReplySize];
    ASSERT_EQ(::recv(whole, reply, sizeof reply, MSG_DONTWAIT), static_cast<ssize_t>(kBusReplySize));
    EXPECT_EQ(DecodeBusReply(reply), 5);
    EXPECT_EQ(listener.ConnectionCount(), 1u);  // the newcomer, whose own wait starts at its acceptance
    for (const int fd : {sending, whole, newcomer}) ::close(fd);
}

TEST_F(BusListener, HandlerRunsWhileAModalDialogIsOpen)
{
    int calls = 0;
    MessageBusListener listener([&](const BusFrame&) {
        ++calls;
        return int64_t{0};
    });
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
    QDialog dialog;
    std::future<std::optional<int64_t>> sent;
    QTimer::singleShot(0, [&] {
        sent = std::async(std::launch::async, [&] { return SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1); });
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sent.valid() && sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) dialog.accept();
    });
    poll.start(5);
    QTimer::singleShot(5000, &dialog, &QDialog::reject);  // never hang the test
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(sent.get(), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(BusListener, AFloodKeepsABoundedNumberOfConnectionsAndTheBusStillAnswers)
{
    int calls = 0;
    MessageBusListener listener([&](const BusFrame&) { return int64_t{++calls}; });
    listener.SetConnectionTimeout(300);
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);

    // Far more idle peers than it keeps: each new one takes the place of the
    // oldest, so a sender arriving now is still served.
    std::vector<int> idle;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 40; ++i)
            if (const int fd = IdleConnection(); fd >= 0) idle.push_back(fd);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_LE(listener.ConnectionCount(), 32u);
    }
    EXPECT_GT(idle.size(), 64u);
    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1); }), 1);

    // Peers that never finish are closed by their deadline at the latest.
    const auto allClosed = [&] {
        for (const int fd : idle) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) != 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(ServeUntil(allClosed)) << listener.ConnectionCount() << " connections outlived their deadline";
    EXPECT_EQ(listener.ConnectionCount(), 0u);
    for (const int fd : idle) ::close(fd);
}

// The 33rd connection takes the place of the oldest: 32 are held.
TEST_F(BusListener, AtMostTheCapOfConnectionsIsHeld)
{
    MessageBusListener listener([](const BusFrame&) { return int64_t{0}; });
    listener.SetConnectionTimeout(600000);  // none goes by its deadline here
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
    const auto closed = [](int fd) {
        char byte;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    };
    std::vector<int> peers;
    for (int i = 0; i < 32; ++i) {
        peers.push_back(IdleConnection());
        ASSERT_GE(peers.back(), 0);
    }
    ASSERT_TRUE(ServeUntil([&] { return listener.ConnectionCount() == 32u || closed(peers[0]); }));
    EXPECT_EQ(listener.ConnectionCount(), 32u);
    EXPECT_EQ(std::count_if(peers.begin(), peers.end(), closed), 0);

    peers.push_back(IdleConnection());
    ASSERT_GE(peers.back(), 0);
    ASSERT_TRUE(ServeUntil([&] { return closed(peers[0]) || listener.ConnectionCount() > 32u; }));
    EXPECT_EQ(listener.ConnectionCount(), 32u);
    EXPECT_EQ(std::count_if(peers.begin(), peers.end(), closed), 1);
    for (const int fd : peers) ::close(fd);
}

TEST_F(BusListener, AFullDescriptorTableShedsWaitingConnectionsInsteadOfSpinning)
{
    MessageBusListener listener([](const BusFrame&) { return int64_t{3}; });
    ASSERT_EQ(listener.Listen(kTesterTitle, dir).status, BusListenStatus::kListening);
    std::vector<int> waiting;
    for (int i = 0; i < 5; ++i) waiting.push_back(IdleConnection());
    ASSERT_EQ(std::count(waiting.begin(), waiting.end(), -1), 0);

    // Fill the table under a lowered limit, as a program near its limit would be.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const int null = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    std::vector<int> filler{null};
    for (int fd; (fd = ::dup(null)) >= 0;) filler.push_back(fd);
    const auto shed = [&] {
        for (const int fd : waiting) {
            char byte;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) != 0) return false;
        }
        return true;
    };
    const bool allShed = ServeUntil(shed, std::chrono::seconds(5));
    for (const int fd : filler) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(allShed) << "connections stayed in the queue while no descriptor was free";
    for (const int fd : waiting) ::close(fd);

    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, kTesterTitle, 0, Bytes(10), 1); }), 3);
}

TEST_F(BusListener, APeerOfAnotherUserIsNeitherReadNorAnswered)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    int calls = 0;
    MessageBusListener listener([&](const BusFrame&) {
        ++calls;
        return int64_t{1};
    });
    const BusListenResult listening = listener.Listen(kTesterTitle, dir);
    ASSERT_EQ(listening.status, BusListenStatus::kListening);
    // Opened to everybody behind the listener's back; its own check must hold.
    ::chmod(dir.c_str(), 0711);
    ::chmod(listening.path.c_str(), 0666);
    const Bytes frame = *EncodeBusFrame(BusFrame{kBusCopyData, 9, 0, Bytes(100, 1)});
    const pid_t other = ForkChild([&] {
        if (!BecomeOtherUser()) return 100;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", listening.path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 101;
        (void)::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        timeval tv{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        uint8_t reply[8];
        return ::recv(fd, reply, sizeof reply, 0) > 0 ? 1 : 0;  // 0: closed (or reset) unanswered
    });
    std::optional<int> code;
    ServeUntil([&] { return (code = ChildEnded(other)).has_value(); });
    if (!code) code = WaitChild(other, std::chrono::milliseconds(0));
    EXPECT_EQ(code, 0) << "the other user's peer was answered (1) or could not try (100, 101)";
    EXPECT_EQ(calls, 0);
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, kTesterTitle, 0, Bytes(10), 1); }), 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace velmora
