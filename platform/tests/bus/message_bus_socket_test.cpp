/*
 * Tests the message bus over Unix sockets. ListenOnBus makes the bus folder (0700) and a socket
 * (0600) named by the window's title, BusWindowExists probes for a listener, and SendCopyData
 * connects, sends one frame and waits for an 8-byte reply within a timeout. AcceptOne and ServeOne
 * play the receiver on the listening fd, mostly on a second thread, since the sender blocks until
 * answered. The refusal cases check that a folder, socket file or peer not wholly the user's own
 * is used by no side and is reported with a kind, a path and a number. Tests that need a second
 * account run only where CanActAsOtherUser allows.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/bus/bus_contract.h"
#include "platform/bus/message_bus.h"
#include "platform/tests/child_process.h"
#include "platform/tests/scratch_folder.h"
#include "platform/tests/second_user_trap.h"

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

// The bus folder `dir` inside the scratch folder is not made here, so each test decides who makes
// it and how.
class MessageBusSocket : public ::testing::Test {
protected:
    ScratchFolder scratch{"bus"};
    const fs::path root{scratch.Path()};
    const std::string dir{(root / "velmora-bus").string()};
};

// Polls first so that a missing caller times out after waitMs instead of blocking in accept;
// returns -1 on timeout or error.
int AcceptOne(int listenFd, int waitMs)
{
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) != 1) return -1;
    return ::accept(listenFd, nullptr, nullptr);
}

// Serves like a receiver until one frame came: answers it with `result`.
// Connections that close without a frame (probes of "is there a window") are
// passed over.
std::optional<BusFrame> ServeOne(int listenFd, int64_t result)
{
    // Takes up to five connections, each awaited for at most 5 s, and returns nullopt when none
    // brings a complete frame.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = AcceptOne(listenFd, 5000);
        if (fd < 0) return std::nullopt;
        Bytes buffer;
        BusFrame frame;
        size_t used = 0;
        uint8_t chunk[4096];
        // Reads until the buffer is no longer an incomplete frame or the peer stops sending. The
        // second decode then tells a complete frame from a closed, malformed or oversize one.
        while (DecodeBusFrame(buffer, &frame, &used) == BusFrameStatus::kIncomplete) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.insert(buffer.end(), chunk, chunk + n);
        }
        if (DecodeBusFrame(buffer, &frame, &used) == BusFrameStatus::kComplete) {
            // The send uses MSG_NOSIGNAL, so a sender that already gave up makes it fail instead
            // of raising SIGPIPE in the test.
            uint8_t reply[kBusReplySize];
            EncodeBusReply(result, reply);
            ::send(fd, reply, sizeof reply, MSG_NOSIGNAL);
            ::close(fd);
            return frame;
        }
        ::close(fd);
    }
    return std::nullopt;
}

TEST_F(MessageBusSocket, DeliversOneFrameAndReturnsTheReply)
{
    BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The folder is closed to everyone else, and the socket file is readable and writable only by
    // its owner.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(listening.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Served on its own thread, because SendCopyData returns only once the reply is read and the
    // receiver must run alongside it.
    auto served = std::async(std::launch::async, [&] { return ServeOne(listening.fd, -7); });
    const Bytes payload(100, 0x5A);
    // Sends dwData 9 and sender id 0xABCDEF, both of which are looked for in the frame received.
    const auto reply = SendCopyData(dir, kTesterTitle, 9, payload, 0xABCDEF);
    const auto frame = served.get();
    ::close(listening.fd);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, -7);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->msg, kBusCopyData);
    EXPECT_EQ(frame->senderId, 0xABCDEFu);
    EXPECT_EQ(frame->dwData, 9u);
    EXPECT_EQ(frame->data, payload);
}

TEST_F(MessageBusSocket, NoWindowMeansNothingIsSent)
{
    // A sender neither needs nor makes the folder.
    std::string error;
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, kBusSendTimeoutMs, &error));
    EXPECT_NE(error.find("there is no message bus folder"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir));

    // With the folder made but no socket in it, both the probe and the send name the missing
    // window.
    ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
    EXPECT_FALSE(BusWindowExists(dir, kTesterTitle, &error));
    EXPECT_NE(error.find(std::string("no window \"") + kTesterTitle + "\""), std::string::npos) << error;
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, kBusSendTimeoutMs, &error));
    EXPECT_NE(error.find(std::string("no window \"") + kTesterTitle + "\""), std::string::npos) << error;
    // A title that cannot name a socket is simply no window.
    EXPECT_FALSE(BusWindowExists(dir, std::string("../") + kTesterTitle));
    // No socket path exists for an empty title or for one too long for a socket address; 200
    // characters alone exceed the 108-byte sun_path.
    EXPECT_FALSE(BusSocketPath(dir, ""));
    EXPECT_FALSE(BusSocketPath(dir, std::string(200, 'T')));
}

// A socket file whose socket is closed refuses connections. It reads as no window, and ListenOnBus
// replaces it with a live one.
TEST_F(MessageBusSocket, StaleSocketCountsAsNoWindowAndIsTakenOver)
{
    ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
    const std::string path = dir + "/" + kTesterTitle;
    {  // a socket file whose owner died without removing it
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(BusWindowExists(dir, kTesterTitle));
    BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    EXPECT_TRUE(BusWindowExists(dir, kTesterTitle));
    ::close(listening.fd);
}

TEST_F(MessageBusSocket, SecondInstanceFindsTheFirstAndLeavesItsSocketAlone)
{
    BusListenResult first = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(first.status, BusListenStatus::kListening) << first.error;
    // The second call sees a live listener and returns kAlreadyRunning with no fd. The first one's
    // socket file must stay, because the send below still reaches it.
    BusListenResult second = ListenOnBus(dir, kTesterTitle);
    EXPECT_EQ(second.status, BusListenStatus::kAlreadyRunning);
    EXPECT_EQ(second.fd, -1);
    // The first instance still receives.
    auto served = std::async(std::launch::async, [&] { return ServeOne(first.fd, 0); });
    EXPECT_EQ(SendCopyData(dir, kTesterTitle, 0, Bytes{1}, 1), 0);
    EXPECT_TRUE(served.get());
    ::close(first.fd);
}

TEST_F(MessageBusSocket, HungReceiverTimesTheSenderOut)
{
    BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    // The promise keeps the accepted connection open until the sender has given up, so only the
    // sender's own 300 ms timeout can end its wait.
    std::promise<void> release;
    auto hung = std::async(std::launch::async, [&, done = release.get_future()]() mutable {
        const int fd = AcceptOne(listening.fd, 5000);  // takes the call, never answers
        done.wait();
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 300));
    // 5 s is a loose bound: the sender must return near its timeout and not wait on the receiver.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    release.set_value();
    hung.get();

    // A receiver that never even accepts: the sender still returns.
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 300));
    ::close(listening.fd);
}

// A receiver that read the frame before the sender's timeout may be handling
// it: its late answer is waited for, so both sides agree it was handled. One
// that read it and never answers still lets the sender go.
TEST_F(MessageBusSocket, AReceiverThatTookTheFrameInTimeIsGivenTimeToAnswer)
{
    BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answers late" : "never answers");
        auto slow = std::async(std::launch::async, [&] {
            const int fd = AcceptOne(listening.fd, 5000);
            if (fd < 0) return;
            // Room for the header and the 100-byte payload. MSG_WAITALL returns once the whole
            // frame is in, so the frame is taken well before the sender's 200 ms timeout.
            uint8_t frame[kBusFrameHeaderSize + 100];
            (void)::recv(fd, frame, sizeof frame, MSG_WAITALL);
            // 400 ms passes the 200 ms timeout yet is still answered in time. kBusAnswerGraceMs +
            // 500 outlasts the grace, so that reply comes too late.
            std::this_thread::sleep_for(std::chrono::milliseconds(answers ? 400 : kBusAnswerGraceMs + 500));
            uint8_t reply[kBusReplySize];
            EncodeBusReply(5, reply);
            (void)::send(fd, reply, sizeof reply, MSG_NOSIGNAL);
            ::close(fd);
        });
        const auto start = std::chrono::steady_clock::now();
        const std::optional<int64_t> result = SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 200);
        if (answers)
            EXPECT_EQ(result, 5);
        else
            EXPECT_FALSE(result);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The thread is joined before the next round, so its accept cannot take the next round's
        // connection.
        slow.get();
    }
    ::close(listening.fd);
}

// Nothing came to the listening socket: no connection waits on it.
bool NobodyConnected(int listenFd)
{
    // A zero timeout makes this a snapshot and not a wait.
    pollfd p{listenFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

TEST_F(MessageBusSocket, UnsafeFoldersAreUsedByNoSide)
{
    // A window of ours listens in `real`; each case then makes `dir` unsafe
    // with that folder behind it (moved there and opened, or linked) or puts
    // a file there. No side may use `dir` and nothing reaches the window.
    const std::string real = (root / "real").string();
    // Moves the listening window's folder to `dir` and sets its mode, so the socket at dir/title
    // is live and would answer.
    const auto moved = [this, real](mode_t mode) {
        return [this, real, mode] {
            fs::rename(real, dir);
            ::chmod(dir.c_str(), mode);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"open to group and others", moved(0755), "open to other users (mode 0755)"},
        {"open to everybody", moved(0777), "open to other users (mode 0777)"},
        {"closed to us", moved(0500), "has mode 0500, not 0700"},
        {"a link to our folder", [this, real] { fs::create_directory_symlink(real, dir); }, "not a folder"},
        {"a file", [this] { std::fclose(std::fopen(dir.c_str(), "w")); }, "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusListenResult listening = ListenOnBus(real, kTesterTitle);
        ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
        // The window listens in `real` before the spoiling, so in the moved and linked cases a
        // live socket stands behind `dir`.
        c.spoil();

        std::string error;
        // The probe, the send and the listen must each fail with the same reason text.
        EXPECT_FALSE(BusWindowExists(dir, kTesterTitle, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 300, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        const BusListenResult second = ListenOnBus(dir, kTesterTitle);
        EXPECT_EQ(second.status, BusListenStatus::kFailed);
        EXPECT_NE(second.error.find(c.error), std::string::npos) << second.error;
        // Nothing reached the window, so the refusal came before any connection.
        EXPECT_TRUE(NobodyConnected(listening.fd));

        ::close(listening.fd);
        // Sets the mode back to 0700 so remove_all can empty a 0500 folder. symlink_status leaves
        // a link out, so it is not followed.
        for (const std::string& p : {dir, real})
            if (fs::is_directory(fs::symlink_status(p))) ::chmod(p.c_str(), 0700);
        fs::remove_all(dir);
        fs::remove_all(real);
    }

    if (CanActAsOtherUser()) {  // only root can hand a folder to someone else
        BusListenResult listening = ListenOnBus(dir, kTesterTitle);
        ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
        // The folder is handed to nobody (uid 65534) after the window listens, so the sender must
        // check the folder's owner and not only the socket.
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        std::string error;
        EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 300, &error));
        EXPECT_NE(error.find("belongs to another user (uid 65534)"), std::string::npos) << error;
        EXPECT_TRUE(NobodyConnected(listening.fd));
        ::close(listening.fd);
    }
}

// The attack of a second local user: with XDG_RUNTIME_DIR unset the folder is
// /tmp/velmora-bus-<uid>, and that user makes it first, open to all, with
// windows of both names in it that take whatever comes.
TEST_F(MessageBusSocket, AFolderMadeFirstByAnotherUserIsRefusedAndGetsNothing)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    ::chmod(root.c_str(), 01777);  // like /tmp
    // The scratch root was just made sticky and open to all like /tmp, so the trap's other account
    // can make `dir` there first.
    SecondUserTrap trap;
    ASSERT_TRUE(trap.Set(dir)) << "the second user's child did not start";

    std::string error;
    // Each title is refused at the folder owned by uid 65534.
    for (const char* title : {kTesterTitle, kAnalyzerTitle}) {
        SCOPED_TRACE(title);
        EXPECT_FALSE(BusWindowExists(dir, title, &error));
        EXPECT_NE(error.find("belongs to another user (uid 65534)"), std::string::npos) << error;
        EXPECT_FALSE(SendCopyData(dir, title, 0, Bytes(100), 1, 300, &error));
        EXPECT_NE(error.find("belongs to another user (uid 65534)"), std::string::npos) << error;
        const BusListenResult listening = ListenOnBus(dir, title);
        EXPECT_EQ(listening.status, BusListenStatus::kFailed);
        EXPECT_NE(listening.error.find("belongs to another user"), std::string::npos) << listening.error;
    }
    // Sprung is expected to report zero within 5 s: no connection of ours reached the other
    // account's sockets.
    EXPECT_EQ(trap.Sprung(std::chrono::seconds(5)), 0) << "connections reached the other user's sockets";
}

// In a folder of ours only root could place such a window; the check on the
// connected peer holds all the same, before a byte is written.
TEST_F(MessageBusSocket, AWindowRunAsAnotherUserIsNeitherSentToNorTakenOver)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
    const std::string path = dir + "/" + kTesterTitle;
    // `ready` tells us the child listens, and closing our end of `done` tells it to stop.
    // O_CLOEXEC keeps both pipes out of programs started meanwhile.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(done, O_CLOEXEC), 0);
    const pid_t other = ForkChild([&] {
        ::close(ready[0]);
        ::close(done[1]);
        // Bound as root, so the file passes as ours; listening as nobody.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        // Exit codes 100 and 101 mark a child that could not bind, or could not switch account and
        // listen.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return 100;
        if (!BecomeOtherUser() || ::listen(fd, 16) != 0) return 101;
        (void)!::write(ready[1], "r", 1);
        pollfd polls[2] = {{done[0], POLLIN, 0}, {fd, POLLIN, 0}};
        size_t bytes = 0;  // what reached the other user
        // Serves until `done` shows a hangup or 10 s pass with nothing happening, counting every
        // byte that arrives.
        while (::poll(polls, 2, 10000) > 0 && polls[0].revents == 0) {
            const int c = ::accept(fd, nullptr, nullptr);
            char buffer[256];
            ssize_t n = 0;
            while ((n = ::recv(c, buffer, sizeof buffer, 0)) > 0) bytes += static_cast<size_t>(n);
            ::close(c);
        }
        return bytes == 0 ? 0 : 1;
    });
    ::close(ready[1]);
    ::close(done[0]);
    ASSERT_TRUE(WaitForByte(ready[0], 5000)) << "the second user's child did not start";

    std::string error;
    EXPECT_FALSE(BusWindowExists(dir, kTesterTitle, &error));
    // The socket file is root's, so only the connected peer's uid can reveal the other account.
    EXPECT_NE(error.find("runs as another user (uid 65534)"), std::string::npos) << error;
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 1000, &error));
    EXPECT_NE(error.find("runs as another user (uid 65534)"), std::string::npos) << error;
    // ListenOnBus also refuses to take the name over, because a socket someone listens on is not
    // stale.
    const BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    EXPECT_EQ(listening.status, BusListenStatus::kFailed);
    EXPECT_NE(listening.error.find("runs as another user"), std::string::npos) << listening.error;
    EXPECT_TRUE(fs::exists(path));  // not removed as if stale

    ::close(done[1]);
    // Closing `done` lets the child end; its exit code 0 means no byte of ours arrived.
    EXPECT_EQ(WaitChild(other, std::chrono::seconds(5)), 0) << "bytes reached the other user's window";
    ::close(ready[0]);
}

TEST_F(MessageBusSocket, ASocketFileOfAnotherUserIsRefused)
{
    if (!CanActAsOtherUser()) GTEST_SKIP() << kNeedRoot;
    BusListenResult listening = ListenOnBus(dir, kTesterTitle);
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    // Only the socket file changes owner. The folder stays ours, so the check on the file itself
    // must refuse.
    ASSERT_EQ(::chown(listening.path.c_str(), kNobody, kNobody), 0);
    std::string error;
    EXPECT_FALSE(BusWindowExists(dir, kTesterTitle, &error));
    EXPECT_NE(error.find("belongs to another user (uid 65534)"), std::string::npos) << error;
    EXPECT_FALSE(SendCopyData(dir, kTesterTitle, 0, Bytes(100), 1, 300, &error));
    EXPECT_TRUE(NobodyConnected(listening.fd));
    ::close(listening.fd);
}

// What a window that cannot take its name is told: the kind of refusal and
// what it names, for the window to word in its language, and the same line
// in English for standard error.
TEST_F(MessageBusSocket, ARefusedNameSaysWhyAndWhatItNames)
{
    const std::string file = (root / "file").string();
    std::fclose(std::fopen(file.c_str(), "w"));
    // A 100-character folder name plus the title is longer than a socket address holds, though the
    // folder itself can be made.
    const std::string deep = (root / std::string(100, 'd')).string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string dir;
        BusRefusal kind;
        std::string path;
        uint32_t number;
        std::string english;
    };
    // Kept across cases so the first case's listener stays alive, and closed after the loop.
    int first = -1;  // the instance that holds the name
    // Each case gives the refusal kind, the path it names, the number it carries (a folder's mode,
    // here) and a piece of its English line.
    const Case cases[] = {
        {"another instance", [this, &first] { first = ListenOnBus(dir, kTesterTitle).fd; }, dir,
         BusRefusal::kAnotherInstance, dir + "/" + kTesterTitle, 0, "another program already listens on "},
        {"open to others", [this] { fs::create_directory(dir); ::chmod(dir.c_str(), 0750); }, dir,
         BusRefusal::kFolderOpenToOthers, dir, 0750, "is open to other users (mode 0750)"},
        {"closed to us", [this] { fs::create_directory(dir); ::chmod(dir.c_str(), 0500); }, dir,
         BusRefusal::kFolderMode, dir, 0500, "has mode 0500, not 0700"},
        {"a link", [this] { fs::create_directory_symlink(root, dir); }, dir, BusRefusal::kNotAFolder, dir, 0,
         "is not a folder"},
        {"no parent", [] {}, file + "/velmora-bus", BusRefusal::kCannotCreateFolder, file + "/velmora-bus", 0,
         "cannot create the message bus folder " + file + "/velmora-bus: Not a directory"},
        {"a path too long", [deep] { PrepareBusDirectory(deep, nullptr); }, deep, BusRefusal::kPathTooLong,
         deep + "/" + kTesterTitle, 0, "is too long"},
        {"a file in the socket's place",
         [this] {
             PrepareBusDirectory(dir, nullptr);
             std::fclose(std::fopen((dir + "/" + kTesterTitle).c_str(), "w"));
         },
         dir, BusRefusal::kNotASocket, dir + "/" + kTesterTitle, 0, "is not a socket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const BusListenResult listening = ListenOnBus(c.dir, kTesterTitle);
        EXPECT_NE(listening.status, BusListenStatus::kListening);
        EXPECT_EQ(listening.reason.kind, c.kind);
        EXPECT_EQ(listening.reason.path, c.path);
        EXPECT_EQ(listening.reason.number, c.number);
        EXPECT_NE(listening.error.find(c.english), std::string::npos) << listening.error;
        // The English line is exactly what BusReasonText makes from the reason, so the windows and
        // standard error say the same thing.
        EXPECT_EQ(listening.error, BusReasonText(listening.reason));
        // Sets the mode back to 0700 so remove_all can clear the folder. A link is not chmodded,
        // so the scratch root keeps its mode.
        if (fs::is_directory(fs::symlink_status(dir))) ::chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
    ::close(first);

    // An ordinary user meets the folders it may not write.
    const std::optional<std::string> said = RunAsNobody([this] {
        const BusListenResult listening = ListenOnBus(dir, kTesterTitle);
        return listening.reason.kind == BusRefusal::kCannotCreateFolder && listening.reason.path == dir &&
                       listening.reason.systemError == EACCES
                   ? std::string()
                   : listening.error;
    });
    // nullopt means no unprivileged account could be had.
    ASSERT_TRUE(said) << kNeedRoot;
    EXPECT_EQ(*said, "");
    // For a folder owned by another account, the number carried is the owner's uid, here kNobody.
    if (CanActAsOtherUser()) {
        ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        const BusListenResult listening = ListenOnBus(dir, kTesterTitle);
        EXPECT_EQ(listening.reason.kind, BusRefusal::kFolderOfAnotherUser);
        EXPECT_EQ(listening.reason.number, kNobody);
        EXPECT_NE(listening.error.find("belongs to another user (uid 65534)"), std::string::npos) << listening.error;
    }
}

// The windows' words are filled in as standard error's are: a mode in octal, a uid in decimal.
TEST(BusReasonWords, NameThePathAndTheNumber)
{
    // %1 takes the path and %2 the number, written in octal with a leading 0 for a mode and in
    // decimal for a uid.
    EXPECT_EQ(SayBusReason("%1 (%2)", {BusRefusal::kFolderOpenToOthers, "/run/b", 0755}), "/run/b (0755)");
    EXPECT_EQ(SayBusReason("%1 (%2)", {BusRefusal::kFolderOfAnotherUser, "/run/b", 65534}), "/run/b (65534)");
    // Marks are replaced in one pass, so the %2 inside the path stays, as does a lone %.
    EXPECT_EQ(SayBusReason("%1 %", {BusRefusal::kCannotBind, "/a/%2"}), "/a/%2 %") << "a path is not read for marks";
    EXPECT_EQ(BusReasonText({BusRefusal::kCannotBind, "/a", 0, EACCES}), "cannot bind /a: Permission denied");
    // A default reason, which holds no refusal, gives no text.
    EXPECT_EQ(BusReasonText({}), "");
}

TEST(MessageBusDirectory, FollowsXdgRuntimeDir)
{
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied because setenv may change what `old` points at; it is restored at the end only when
    // it was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(DefaultBusDirectory(), "/run/user/1234/velmora-bus");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Without XDG_RUNTIME_DIR the folder moves to /tmp and is named by the real uid.
    EXPECT_EQ(DefaultBusDirectory(), "/tmp/velmora-bus-" + std::to_string(::getuid()));
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace velmora
