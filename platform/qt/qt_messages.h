// Qt's own messages (its warnings and its plugins') go to standard error as
// Qt prints them (QT_MESSAGE_PATTERN included), through WriteToStderr, so a
// warning on the window thread never waits for a reader that does not read.
//
// The display going away (the X server ended with the session, or died) is
// a session's end like SIGTERM. Qt says its connection broke and calls
// exit(1) right after, on the thread that noticed: the close of a signal
// would never run, and exit() runs static destructors while our threads
// still work. So that message is the hook: the close a DisplayGoneClose
// holds runs there, on that thread, while everything is still in place, and
// the process then ends with the status the close returns, running nothing
// else (_exit). The close must not touch the display.
#pragma once

#include <QString>
#include <functional>

namespace velmora {

// Once, before the QApplication is made.
void SendQtMessagesToStderr();

// Whether a message of Qt's says that the connection to the display broke.
bool SaysTheDisplayIsGone(const QString& message);

class DisplayGoneClose {
public:
    // `close` returns the exit status. From now until the object goes, Qt
    // saying the display is gone runs it and ends the process. One at a time.
    explicit DisplayGoneClose(std::function<int()> close);
    ~DisplayGoneClose();
    DisplayGoneClose(const DisplayGoneClose&) = delete;
    DisplayGoneClose& operator=(const DisplayGoneClose&) = delete;

private:
    bool holds_;  // false for a second one while the first is in force
};

}  // namespace velmora
