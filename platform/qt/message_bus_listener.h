// The receiving side of the message bus on the Qt event loop. Connections are
// served by socket notifiers on the GUI thread, so the handler runs there,
// also while a modal dialog runs its own loop.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_bus.h"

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

private:
    struct Connection;
    void Accept();
    void Read(Connection* connection);
    void Drop(Connection* connection);

    Handler handler_;
    int listenFd_ = -1;
    std::string path_;
    unsigned long long inode_ = 0;  // our socket file, so we never remove a successor's
    QSocketNotifier* acceptNotifier_ = nullptr;
    std::vector<std::unique_ptr<Connection>> connections_;
    int connectionTimeoutMs_ = kBusSendTimeoutMs;
};

}  // namespace velmora
