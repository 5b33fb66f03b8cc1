/*
 * Tests the Unix-socket message bus from both ends: ListenOnBus opens the receiving socket,
 * SendCopyData connects to it and sends one frame, and ServeOne acts as the receiving window,
 * decoding that frame and answering with a chosen result. Each test gets its own scratch folder
 * from the fixture. The bus folder inside it is left for the code under test to create and check.
 * The cases cover a missing or stale socket, a second instance, a receiver that never answers, a
 * folder that is not private, and where the default bus folder lies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/message_bus.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class MessageBusSocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name holds the process id and the test name, so separate tests and parallel runs do
        // not share a bus. It is emptied first, in case an earlier run ended before TearDown.
        root = fs::temp_directory_path() / ("bus-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        dir = (root / "velmora-bus").string();
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string dir;
};

// Waits up to waitMs for a pending connection. Returns -1 when poll times out or fails, otherwise
// whatever accept returns.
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
    // Takes up to five connections and waits five seconds for each. A connection that closes
    // before a whole frame has arrived is closed here and the next one is taken.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = AcceptOne(listenFd, 5000);
        if (fd < 0) return std::nullopt;
        Bytes buffer;
        BusFrame frame;
        size_t used = 0;
        uint8_t chunk[4096];
        // Reads until the buffer decodes as a complete frame, or until the peer closes or recv
        // fails. The frame is decoded once more after the loop to tell these cases apart.
        while (DecodeBusFrame(buffer, &frame, &used) == BusFrameStatus::kIncomplete) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.insert(buffer.end(), chunk, chunk + n);
        }
        if (DecodeBusFrame(buffer, &frame, &used) == BusFrameStatus::kComplete) {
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
    BusListenResult listening = ListenOnBus(dir, "Tandrel");
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The bus folder must be private to this user, and the socket must have mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(listening.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The receiver is started on its own thread before the send, because SendCopyData waits for
    // the reply that ServeOne writes back.
    auto served = std::async(std::launch::async, [&] { return ServeOne(listening.fd, -7); });
    const Bytes payload(100, 0x5A);
    const auto reply = SendCopyData(dir, "Tandrel", 9, payload, 0xABCDEF);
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
    ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
    EXPECT_FALSE(BusWindowExists(dir, "Tandrel"));
    EXPECT_FALSE(SendCopyData(dir, "Tandrel", 0, Bytes(100), 1));
    // A title that cannot name a socket is simply no window.
    EXPECT_FALSE(BusWindowExists(dir, "../Tandrel"));
    // An empty title gives no socket path, and neither does a 200-character title, which is too
    // long for a Unix socket address.
    EXPECT_FALSE(BusSocketPath(dir, ""));
    EXPECT_FALSE(BusSocketPath(dir, std::string(200, 'T')));
}

TEST_F(MessageBusSocket, StaleSocketCountsAsNoWindowAndIsTakenOver)
{
    ASSERT_TRUE(PrepareBusDirectory(dir, nullptr));
    const std::string path = dir + "/Tandrel";
    {  // a socket file whose owner died without removing it
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        // Binding creates the socket file. Closing the socket without unlinking the file leaves it
        // behind with nothing listening on it.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_FALSE(BusWindowExists(dir, "Tandrel"));
    BusListenResult listening = ListenOnBus(dir, "Tandrel");
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    EXPECT_TRUE(BusWindowExists(dir, "Tandrel"));
    ::close(listening.fd);
}

TEST_F(MessageBusSocket, SecondInstanceFindsTheFirstAndLeavesItsSocketAlone)
{
    BusListenResult first = ListenOnBus(dir, "Tandrel");
    ASSERT_EQ(first.status, BusListenStatus::kListening) << first.error;
    // The second listener gets no descriptor, and it must leave the first one's socket file in
    // place, as the send below shows.
    BusListenResult second = ListenOnBus(dir, "Tandrel");
    EXPECT_EQ(second.status, BusListenStatus::kAlreadyRunning);
    EXPECT_EQ(second.fd, -1);
    // The first instance still receives.
    auto served = std::async(std::launch::async, [&] { return ServeOne(first.fd, 0); });
    EXPECT_EQ(SendCopyData(dir, "Tandrel", 0, Bytes{1}, 1), 0);
    EXPECT_TRUE(served.get());
    ::close(first.fd);
}

TEST_F(MessageBusSocket, HungReceiverTimesTheSenderOut)
{
    BusListenResult listening = ListenOnBus(dir, "Tandrel");
    ASSERT_EQ(listening.status, BusListenStatus::kListening) << listening.error;
    // The promise keeps the accepted connection open and unanswered until the send has given up.
    std::promise<void> release;
    auto hung = std::async(std::launch::async, [&, done = release.get_future()]() mutable {
        const int fd = AcceptOne(listening.fd, 5000);  // takes the call, never answers
        done.wait();
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    // The last argument, 300, limits how long the sender waits. The test only requires it to
    // return well within five seconds.
    EXPECT_FALSE(SendCopyData(dir, "Tandrel", 0, Bytes(100), 1, 300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    release.set_value();
    hung.get();

    // A receiver that never even accepts: the sender still returns.
    EXPECT_FALSE(SendCopyData(dir, "Tandrel", 0, Bytes(100), 1, 300));
    ::close(listening.fd);
}

TEST_F(MessageBusSocket, RefusesAFolderOthersCanEnterOrAnotherUserOwns)
{
    // The folder is created here with mode 0755, so the check meets a folder that any user can
    // enter.
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0755);
    std::string error;
    EXPECT_FALSE(PrepareBusDirectory(dir, &error));
    EXPECT_NE(error.find("open to other users"), std::string::npos) << error;
    EXPECT_EQ(ListenOnBus(dir, "Tandrel").status, BusListenStatus::kFailed);

    const std::string link = (root / "link").string();
    ::chmod(dir.c_str(), 0700);
    fs::create_directory_symlink(dir, link);
    EXPECT_FALSE(PrepareBusDirectory(link, &error));

    if (::geteuid() == 0) {  // only root can hand the folder to someone else
        // 65534 is the account that other_user.h calls nobody. The folder keeps mode 0700 but no
        // longer belongs to this user.
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PrepareBusDirectory(dir, &error));
        EXPECT_NE(error.find("another user"), std::string::npos) << error;
    }
}

TEST(MessageBusDirectory, FollowsXdgRuntimeDir)
{
    // The variable is saved first and restored at the end, so later tests see the environment
    // unchanged.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(DefaultBusDirectory(), "/run/user/1234/velmora-bus");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DefaultBusDirectory(), "/tmp/velmora-bus-" + std::to_string(::getuid()));
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace velmora
