#include "platform/qt/qt_messages.h"

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <utility>

#include "platform/process/stderr_lines.h"

namespace velmora {

namespace {

// Set and cleared on the window thread while no event is handled; read by
// whichever thread Qt warns on.
std::function<int()>* gDisplayGoneClose = nullptr;
std::atomic<bool> gEnding{false};

[[noreturn]] void EndForTheDisplay()
{
    // A second thread that saw it too waits for the first one's _exit: back
    // in Qt it would exit() under the close.
    if (gEnding.exchange(true))
        for (;;) ::pause();
    // Qt prints what it says from here on itself, around this handler.
    KeepStderrForOurLinesOnly();
    const int status = gDisplayGoneClose ? (*gDisplayGoneClose)() : 1;
    ::_exit(status);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    line.append('\n');
    WriteToStderr(std::string_view(line.constData(), static_cast<size_t>(line.size())));
    if (type != QtFatalMsg && gDisplayGoneClose && SaysTheDisplayIsGone(message)) EndForTheDisplay();
}

}  // namespace

void SendQtMessagesToStderr() { qInstallMessageHandler(OnQtMessage); }

bool SaysTheDisplayIsGone(const QString& message)
{
    // The xcb plugin's words, as it processes events and from Xlib's I/O
    // error handler, and the Wayland plugin's.
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke"));
}

DisplayGoneClose::DisplayGoneClose(std::function<int()> close) : holds_(gDisplayGoneClose == nullptr)
{
    if (holds_) gDisplayGoneClose = new std::function<int()>(std::move(close));
}

DisplayGoneClose::~DisplayGoneClose()
{
    if (holds_) delete std::exchange(gDisplayGoneClose, nullptr);
}

}  // namespace velmora
