// The receiving side of the message bus on the Qt event loop. Connections are
// served by socket notifiers on the GUI thread, so the handler runs there,
// also while a modal dialog runs its own loop.
//
// Frames are handled one by one in the order their connections were
// accepted, and only while their sender still waits: a sender that gave up
// before its handler would run counts the message as lost, so it must stay
// unhandled here.
//
// A flood of connections cannot hold the window thread or the descriptor
// table: connections are accepted in small batches, only peers of our own
// user are read, at most kBusMaxConnections are kept (a new one takes the
// place of the oldest still waiting for its frame), each is dropped at its
// deadline, one that keeps a whole frame waiting past kBusTurnWaitMs is
// dropped, and a descriptor kept in reserve lets a full table still shed
// what waits instead of spinning on it.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/message_bus.h"
#include "platform/devices/clock.h"

class QSocketNotifier;
class QTimer;

namespace velmora {

class MessageBusListener : public QObject {
    Q_OBJECT
public:
    // The handler gets each copy-data frame; its result is the reply.
    using Handler = std::function<int64_t(const BusFrame&)>;

    explicit MessageBusListener(Handler handler, QObject* parent = nullptr);
    ~MessageBusListener() override;

    // Takes the name `title` in `dir` (DefaultBusDirectory() when empty).
    BusListenResult Listen(const std::string& title, const std::string& dir = {});
    bool IsListening() const { return listenFd_ >= 0; }
    void Close();

    // A peer that has not sent its whole frame within this time is dropped.
    void SetConnectionTimeout(int millis) { connectionTimeoutMs_ = millis; }
    // The clock the turn of the frames behind a connection still sending is
    // measured on (for tests; the system's monotonic clock else). `clock`
    // must outlive the listener.
    void SetClock(Clock& clock) { clock_ = &clock; }

    // Connections held now (for tests).
    size_t ConnectionCount() const { return connections_.size(); }

private:
    struct Connection;
    void Accept();
    void Admit(int fd);
    bool ShedOne();
    void PauseAccepting();
    Connection* OldestWaiting() const;
    Connection* Find(uint64_t serial) const;
    void Read(Connection* connection);
    void ServeInTurn();
    void Serve(Connection* connection);
    void Drop(Connection* connection);

    Handler handler_;
    int listenFd_ = -1;
    std::string path_;
    unsigned long long inode_ = 0;  // our socket file, so we never remove a successor's
    QSocketNotifier* acceptNotifier_ = nullptr;
    QTimer* turnTimer_ = nullptr;  // a whole frame waits for an earlier connection
    int reserveFd_ = -1;  // given up for a moment when the descriptor table is full
    std::vector<std::unique_ptr<Connection>> connections_;
    uint64_t serials_ = 0;
    int connectionTimeoutMs_ = kBusSendTimeoutMs;
    SystemClock systemClock_;
    Clock* clock_ = &systemClock_;
};

}  // namespace velmora
