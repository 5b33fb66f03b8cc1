/*
 * Drives the sampler board over a serial port. The sampling switch opens or closes the port, and a
 * 10 ms timer polls it; each tick hands the bytes read to TSamplerLink and passes at most one
 * frame step on to the hooks. Opening starts the timer, then sends the timing and the mode, and
 * closing stops the timer. Timing and mode are kept while the port is closed and are sent on the
 * next open, and the link's queue survives a reopen.
 */
#include "analyzer/app/windows/serial_link.h"

#include <QTimer>

#include "analyzer/app/core/board_commands.h"

namespace velmora {

QString BuiltInCanNotOpenText()
{
    return QString::fromUtf8("不能打开串行口：");
}

SerialLink::SerialLink(std::unique_ptr<SerialPort> port, SerialLinkHooks hooks, QObject* parent)
    : QObject(parent), port_(std::move(port)), hooks_(std::move(hooks)), tmrRec_(new QTimer(this))
{
    tmrRec_->setInterval(kRecTimerIntervalMs);
    connect(tmrRec_, &QTimer::timeout, this, &SerialLink::TmrRecTimer);
}

SerialLink::~SerialLink()
{
    // The timer stops and the port closes before the queue goes.
    tmrRec_->stop();
    // The port is closed unconditionally here, unlike ClosePort, which returns early when the port
    // is not open.
    port_->Close();
}

bool SerialLink::ToolButton10Click(bool down)
{
    if (down) {
        const bool opened = OpenPort();
        if (hooks_.PortStateChanged) hooks_.PortStateChanged(opened);
        return opened;
    }
    ClosePort();
    if (hooks_.PortStateChanged) hooks_.PortStateChanged(false);
    return false;
}

bool SerialLink::OpenPort()
{
    if (portIndex_ < 0 || portIndex_ >= kPortCount) return false;
    // ItemIndex 0 opens "com1" and 7 opens "com8"; an index outside 0..kPortCount-1 fails without
    // showing any message.
    const std::string name = "com" + std::to_string(portIndex_ + 1);
    if (OpenComm(name)) {
        tmrRec_->start();
        SendBoardTiming();
        SetBoardMode();
        return true;
    }
    const QString text = hooks_.CanNotOpenText ? hooks_.CanNotOpenText() : BuiltInCanNotOpenText();
    if (hooks_.ShowMessage) hooks_.ShowMessage(text + QString::fromStdString(name));
    return false;
}

bool SerialLink::OpenComm(const std::string& deviceName)
{
    // A port that is already open counts as opened; a name with no device path fails without an
    // open attempt, and the open's error text is dropped.
    if (port_->IsOpen()) return true;
    const std::optional<std::string> path =
        hooks_.DevicePath ? hooks_.DevicePath(deviceName) : SerialDevicePath(deviceName);
    if (!path) return false;
    std::string error;
    return port_->Open(*path, &error);
}

void SerialLink::ClosePort()
{
    if (!port_->IsOpen()) return;
    port_->Close();
    tmrRec_->stop();
}

void SerialLink::TmrRecTimer()
{
    // inTick_ stops a tick that arrives in a nested event loop from stepping the link again while
    // a capture is still being handled.
    if (inTick_ || !port_->IsOpen()) return;
    inTick_ = true;
    const std::optional<Bytes> bytes = port_->ReadWaiting(kSerialReadChunk);
    if (bytes) link_.Append(*bytes);
    const TFrameStep step = link_.Step(timing_);
    if (step.Status == TFrameStepStatus::Frame) {
        if (step.Accepted && hooks_.AddSamplerCapture) hooks_.AddSamplerCapture(step.Frame.Durations);
        // Timing is resent only when bytes came in on this tick, so nothing is written over a line
        // that has gone.
        if (step.ResendTiming && bytes) SendBoardTiming();
    }
    // The line went away (the other end closed): the port stays broken until
    // closed. The frames it brought before are still taken, one a tick as
    // ever; then the port closes and the switch goes up. The rest of the
    // queue stays for a port opened again.
    if (!bytes && step.Status == TFrameStepStatus::Waiting) {
        // The port closes only once a read brought nothing and the link has no frame left to hand
        // on.
        ClosePort();
        inTick_ = false;
        if (hooks_.PortStateChanged) hooks_.PortStateChanged(false);
        return;
    }
    inTick_ = false;
}

void SerialLink::Edit6Change(const QString& text)
{
    timing_ = BoardTimingFromText(text.toStdString());
    SendBoardTiming();
}

void SerialLink::SendBoardTiming()
{
    if (!port_->IsOpen()) return;
    const auto bytes = BoardTimingCommands(timing_);
    port_->Write(bytes);
}

bool SerialLink::MyRadioBox1Click(int tag)
{
    boardModeTag_ = tag;
    return SetBoardMode();
}

bool SerialLink::SetBoardMode()
{
    const std::optional<TBoardModeCommand> command = BoardModeCommandForTag(boardModeTag_);
    if (!command) return false;
    // A tag above bmCarrierTest still sends its command but leaves no radio box checked.
    if (hooks_.ShowBoardMode) hooks_.ShowBoardMode(boardModeTag_ <= bmCarrierTest ? boardModeTag_ : -1);
    if (port_->IsOpen()) port_->Write(*command);
    return true;
}

void SerialLink::FlatSpeedButton2Click()
{
    if (!port_->IsOpen()) return;
    port_->Write(CmdSelfTest());
}

}  // namespace velmora
