#include "platform/qt/message_bus_listener.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

struct MessageBusListener::Connection {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* timer = nullptr;
    Bytes buffer;
};

MessageBusListener::MessageBusListener(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler))
{
}

MessageBusListener::~MessageBusListener()
{
    Close();
}

BusListenResult MessageBusListener::Listen(const std::string& title, const std::string& dir)
{
    Close();
    BusListenResult result = ListenOnBus(dir.empty() ? DefaultBusDirectory() : dir, title);
    if (result.status != BusListenStatus::kListening) return result;
    listenFd_ = result.fd;
    path_ = result.path;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) inode_ = st.st_ino;
    acceptNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    return result;
}

void MessageBusListener::Close()
{
    while (!connections_.empty()) Drop(connections_.back().get());
    if (listenFd_ < 0) return;
    delete acceptNotifier_;
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.c_str());
    path_.clear();
}

void MessageBusListener::Accept()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN: nothing more waiting
        }
        auto connection = std::make_unique<Connection>();
        Connection* c = connection.get();
        c->fd = fd;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { Read(c); });
        c->timer = new QTimer(this);
        c->timer->setSingleShot(true);
        connect(c->timer, &QTimer::timeout, this, [this, c] { Drop(c); });
        c->timer->start(connectionTimeoutMs_);
        connections_.push_back(std::move(connection));
    }
}

void MessageBusListener::Read(Connection* c)
{
    uint8_t chunk[16384];
    bool ended = false;  // the peer shut its side: what came is all there is
    for (;;) {
        const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        if (n < 0) {
            Drop(c);
            return;
        }
        if (n == 0) {
            ended = true;
            break;
        }
        c->buffer.insert(c->buffer.end(), chunk, chunk + n);
        if (c->buffer.size() > kBusMaxFrameSize) {
            Drop(c);
            return;
        }
    }
    BusFrame frame;
    size_t used = 0;
    switch (DecodeBusFrame(c->buffer, &frame, &used)) {
    case BusFrameStatus::kIncomplete:
        if (ended) Drop(c);  // left before its frame was complete (or a mere probe)
        return;
    case BusFrameStatus::kMalformed:
    case BusFrameStatus::kTooLarge:
        Drop(c);
        return;
    case BusFrameStatus::kComplete:
        break;
    }
    if (used != c->buffer.size()) {  // one frame per connection
        Drop(c);
        return;
    }
    // Stop listening to this peer before the handler runs: it may open a
    // nested event loop, in which this connection must not be read again.
    c->notifier->setEnabled(false);
    c->timer->stop();
    const int64_t result = frame.msg == kBusCopyData && handler_ ? handler_(frame) : 0;
    const bool alive = std::any_of(connections_.begin(), connections_.end(),
                                   [c](const std::unique_ptr<Connection>& p) { return p.get() == c; });
    if (!alive) return;  // closed while the handler ran
    uint8_t reply[kBusReplySize];
    EncodeBusReply(result, reply);
    // Eight bytes into a fresh socket's empty buffer; a peer that left already
    // just makes this fail.
    (void)::send(c->fd, reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
    Drop(c);
}

void MessageBusListener::Drop(Connection* c)
{
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [c](const std::unique_ptr<Connection>& p) { return p.get() == c; });
    if (it == connections_.end()) return;
    std::unique_ptr<Connection> owned = std::move(*it);
    connections_.erase(it);
    owned->notifier->setEnabled(false);
    owned->notifier->deleteLater();
    owned->timer->stop();
    owned->timer->deleteLater();
    ::close(owned->fd);
}

}  // namespace velmora
