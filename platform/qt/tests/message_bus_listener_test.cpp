#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/qt/message_bus_listener.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class BusListener : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("listener-" + std::to_string(::getpid()));
        fs::remove_all(root);
        dir = (root / "bus").string();
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    template <typename F>
    auto WhileServing(F&& work)
    {
        auto done = std::async(std::launch::async, std::forward<F>(work));
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done.get();
    }

    // Writes raw bytes to the listener and tells whether it answered anything.
    bool RawAnswered(const Bytes& bytes)
    {
        return WhileServing([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/Tandrel", dir.c_str());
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

    fs::path root;
    std::string dir;
};

TEST_F(BusListener, HandsFramesToTheHandlerAndDropsMalformedOnes)
{
    std::vector<BusFrame> got;
    MessageBusListener listener([&](const BusFrame& f) {
        got.push_back(f);
        return int64_t{5};
    });
    ASSERT_EQ(listener.Listen("Tandrel", dir).status, BusListenStatus::kListening);

    EXPECT_EQ(WhileServing([&] { return SendCopyData(dir, "Tandrel", 3, Bytes{1, 2}, 77); }), 5);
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
    EXPECT_EQ(second.Listen("Tandrel", dir).status, BusListenStatus::kAlreadyRunning);
    listener.Close();
    EXPECT_FALSE(BusWindowExists(dir, "Tandrel"));
    EXPECT_EQ(second.Listen("Tandrel", dir).status, BusListenStatus::kListening);
}

TEST_F(BusListener, HandlerRunsWhileAModalDialogIsOpen)
{
    int calls = 0;
    MessageBusListener listener([&](const BusFrame&) {
        ++calls;
        return int64_t{0};
    });
    ASSERT_EQ(listener.Listen("Tandrel", dir).status, BusListenStatus::kListening);
    QDialog dialog;
    std::future<std::optional<int64_t>> sent;
    QTimer::singleShot(0, [&] {
        sent = std::async(std::launch::async, [&] { return SendCopyData(dir, "Tandrel", 0, Bytes(100), 1); });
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

}  // namespace
}  // namespace velmora
