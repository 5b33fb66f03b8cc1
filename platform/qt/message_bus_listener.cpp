#include "platform/qt/message_bus_listener.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Accepted per wake-up, so a flood still lets the window thread do its work.
constexpr int kAcceptBatch = 64;
// How long accepting rests when not even the reserve descriptor frees a place.
constexpr int kAcceptPauseMs = 100;

int OpenReserve()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Closed at the other end: no answer can reach the sender any more. A peer
// that only shut its sending side (POLLRDHUP alone) still waits for one.
bool SenderLeft(int fd)
{
    pollfd p{fd, 0, 0};
    int n;
    while ((n = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return n > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

struct MessageBusListener::Connection {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* timer = nullptr;
    Bytes buffer;
    uint64_t serial = 0;   // tells it from a later connection at the same address
    uint32_t accepted = 0;  // the clock's tick count
    std::optional<BusFrame> frame;  // read whole: waits for its turn
    bool serving = false;           // its handler runs
};

MessageBusListener::MessageBusListener(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), turnTimer_(new QTimer(this))
{
    turnTimer_->setSingleShot(true);
    connect(turnTimer_, &QTimer::timeout, this, [this] { ServeInTurn(); });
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
    reserveFd_ = OpenReserve();
    acceptNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
    connect(acceptNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    return result;
}

void MessageBusListener::Close()
{
    while (!connections_.empty()) Drop(connections_.back().get());
    turnTimer_->stop();
    if (listenFd_ < 0) return;
    // Close may come from a handler that runs inside Accept, so the notifier goes later.
    acceptNotifier_->setEnabled(false);
    acceptNotifier_->deleteLater();
    acceptNotifier_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    if (reserveFd_ >= 0) ::close(reserveFd_);
    reserveFd_ = -1;
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && st.st_ino == inode_) ::unlink(path_.c_str());
    path_.clear();
}

void MessageBusListener::Accept()
{
    for (int i = 0; i < kAcceptBatch && listenFd_ >= 0; ++i) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Admit(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The waiting connection would wake us again at once, for ever.
            if (!ShedOne()) {
                PauseAccepting();
                return;
            }
            continue;
        }
        return;  // EAGAIN: nothing more waiting
    }
}

// The descriptor table is full: the reserve makes room to take the first
// waiting connection off the queue and close it.
bool MessageBusListener::ShedOne()
{
    if (reserveFd_ < 0) reserveFd_ = OpenReserve();
    if (reserveFd_ < 0) return false;
    ::close(reserveFd_);
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    // Nothing waiting any more is as good as shed.
    const bool shed = fd >= 0 || errno == EAGAIN;
    if (fd >= 0) ::close(fd);
    reserveFd_ = OpenReserve();
    return shed;
}

void MessageBusListener::PauseAccepting()
{
    acceptNotifier_->setEnabled(false);
    QTimer::singleShot(kAcceptPauseMs, this, [this, notifier = acceptNotifier_] {
        if (acceptNotifier_ == notifier && listenFd_ >= 0) acceptNotifier_->setEnabled(true);
    });
}

// The oldest still sending its frame; else the oldest whole frame waiting
// (behind a handler that runs a loop of its own).
MessageBusListener::Connection* MessageBusListener::OldestWaiting() const
{
    Connection* waitingFrame = nullptr;
    for (const std::unique_ptr<Connection>& c : connections_) {
        if (c->serving) continue;
        if (!c->frame) return c.get();
        if (!waitingFrame) waitingFrame = c.get();
    }
    return waitingFrame;
}

MessageBusListener::Connection* MessageBusListener::Find(uint64_t serial) const
{
    const auto it = std::find_if(connections_.begin(), connections_.end(),
                                 [serial](const std::unique_ptr<Connection>& p) { return p->serial == serial; });
    return it == connections_.end() ? nullptr : it->get();
}

void MessageBusListener::Admit(int fd)
{
    // Another user's program is not read and not answered.
    if (!BusPeerIsOurUser(fd)) {
        ::close(fd);
        return;
    }
    if (connections_.size() >= kBusMaxConnections) {
        if (Connection* oldest = OldestWaiting()) {
            const uint64_t serial = oldest->serial;
            if (!oldest->frame) {
                Read(oldest);  // a last look: its frame may have come by now
                ServeInTurn();
            }
            if (Connection* still = Find(serial)) Drop(still);
        }
        // The handler of that last look may have closed us, too.
        if (connections_.size() >= kBusMaxConnections || listenFd_ < 0) {
            ::close(fd);
            return;
        }
    }
    auto connection = std::make_unique<Connection>();
    Connection* c = connection.get();
    c->fd = fd;
    c->serial = ++serials_;
    c->accepted = clock_->TickCount();
    c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(c->notifier, &QSocketNotifier::activated, this, [this, c] {
        Read(c);
        ServeInTurn();
    });
    c->timer = new QTimer(this);
    c->timer->setSingleShot(true);
    connect(c->timer, &QTimer::timeout, this, [this, c] {
        Drop(c);
        ServeInTurn();
    });
    c->timer->start(connectionTimeoutMs_);
    connections_.push_back(std::move(connection));
    // A sender writes its frame right after connecting: it is usually here already.
    Read(c);
    ServeInTurn();
}

// Takes what the peer sent; a whole frame then waits for its turn.
void MessageBusListener::Read(Connection* c)
{
    if (c->frame) return;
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
    // Nothing more is read from this peer: a handler may open a loop of its
    // own, in which this connection must not be read again.
    c->notifier->setEnabled(false);
    c->buffer = Bytes();
    c->frame = std::move(frame);
}

// Serves the whole frames in the order their connections were accepted. A
// connection still sending holds the frames behind it for kBusTurnWaitMs
// from its acceptance; then it is dropped, so its frame can never come out
// of turn. A handler that runs a loop of its own lets the frames behind it be
// served meanwhile.
void MessageBusListener::ServeInTurn()
{
    for (;;) {
        Connection* sending = nullptr;  // the first one ahead of a whole frame
        Connection* next = nullptr;
        for (const std::unique_ptr<Connection>& c : connections_) {
            if (c->serving) continue;
            if (c->frame) {
                next = c.get();
                break;
            }
            if (!sending) sending = c.get();
        }
        if (!next) return;
        if (sending) {
            // The tick count wraps: the difference does not.
            const uint32_t waited = clock_->TickCount() - sending->accepted;
            if (waited < static_cast<uint32_t>(kBusTurnWaitMs)) {
                turnTimer_->start(kBusTurnWaitMs - static_cast<int>(waited));
                return;
            }
            Drop(sending);
            continue;
        }
        Serve(next);
    }
}

void MessageBusListener::Serve(Connection* c)
{
    c->timer->stop();
    // The sender counts a message without an answer as lost: one that left
    // is not handled either.
    if (SenderLeft(c->fd)) {
        Drop(c);
        return;
    }
    c->serving = true;
    const BusFrame frame = std::move(*c->frame);
    const uint64_t serial = c->serial;
    const int64_t result = frame.msg == kBusCopyData && handler_ ? handler_(frame) : 0;
    c = Find(serial);
    if (!c) return;  // closed while the handler ran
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
