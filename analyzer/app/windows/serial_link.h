// The main window's side of the sampler board link: the sampling switch
// (ToolButton10), opening and closing the port, the 10 ms poll timer tmrRec,
// the board commands (timing, mode, self test) and the handing on of every
// accepted capture. The main window owns one SerialLink and connects its
// controls through the hooks; the frame work itself is TSamplerLink.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "analyzer/app/core/board_commands.h"
#include "analyzer/app/core/board_protocol.h"
#include "analyzer/app/core/separation_time.h"
#include "platform/devices/serial_port.h"

class QTimer;

namespace velmora {

inline constexpr int kRecTimerIntervalMs = 10;
inline constexpr int kPortCount = 8;  // cmbPort: COM1 .. COM8

struct SerialLinkHooks {
    // Builds the record from the durations, applies it as a sampler capture
    // and adds it to the history.
    std::function<void(std::span<const int32_t> durations)> AddSamplerCapture;
    // A message box with caption "Velmora", the information icon and OK.
    std::function<void(const QString& text)> ShowMessage;
    // sCanNotOpenThePort in the current language; the built-in text when unset.
    std::function<QString()> CanNotOpenText;
    // Check the radio box of mode 0..3, or none for -1.
    std::function<void(int checkedMode)> ShowBoardMode;
    // The port opened or closed (also when it failed under us): ToolButton10
    // image 16 / 15 and down / up, cmbPort disabled / enabled.
    std::function<void(bool open)> PortStateChanged;
    // Maps "com1".."com8" to a device path; SerialDevicePath when unset.
    std::function<std::optional<std::string>(const std::string& comName)> DevicePath;
};

class SerialLink : public QObject {
    Q_OBJECT
public:
    SerialLink(std::unique_ptr<SerialPort> port, SerialLinkHooks hooks, QObject* parent = nullptr);
    ~SerialLink() override;

    // cmbPort's ItemIndex, read when the port opens.
    void SetPortIndex(int itemIndex) { portIndex_ = itemIndex; }
    int PortIndex() const { return portIndex_; }

    // The tool button was pressed into `down`; returns where it ends up
    // (down only when the port is open).
    bool ToolButton10Click(bool down);
    bool OpenPort();
    bool OpenComm(const std::string& deviceName);
    void ClosePort();
    bool IsOpen() const { return port_->IsOpen(); }

    // One tick of tmrRec: read what is waiting, handle at most one frame.
    void TmrRecTimer();

    // The separation time text of Edit6 changed (also on settings load).
    void Edit6Change(const QString& text);
    const TBoardTiming& Timing() const { return timing_; }
    void SendBoardTiming();

    // gbBoardMode.Tag.
    int BoardModeTag() const { return boardModeTag_; }
    void SetBoardModeTag(int tag) { boardModeTag_ = tag; }
    // OnClick of MyRadioBox1..4 with the clicked box's Tag.
    bool MyRadioBox1Click(int tag);
    // Shows the mode in the radio boxes and sends it when the port is open.
    // False for a negative tag, which names no mode: nothing is sent.
    bool SetBoardMode();
    // The "自测" button.
    void FlatSpeedButton2Click();

    QTimer* RecTimer() const { return tmrRec_; }
    const TSamplerLink& Link() const { return link_; }
    SerialPort& Port() { return *port_; }

private:
    std::unique_ptr<SerialPort> port_;
    SerialLinkHooks hooks_;
    QTimer* tmrRec_ = nullptr;
    TSamplerLink link_;  // SerialQueue: kept across closing and reopening
    TBoardTiming timing_ = BoardTimingFromMs(kDefaultSepTimeMs);
    int portIndex_ = 0;
    int boardModeTag_ = bm38kLongRange;
    bool inTick_ = false;  // a capture's handling may run a nested event loop
};

// The built-in sCanNotOpenThePort.
QString BuiltInCanNotOpenText();

}  // namespace velmora
