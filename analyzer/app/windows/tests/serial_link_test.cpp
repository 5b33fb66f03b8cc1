#include <gtest/gtest.h>

#include <QTimer>
#include <vector>

#include "analyzer/app/core/board_commands.h"
#include "analyzer/app/windows/serial_link.h"
#include "platform/tests/fake_serial_port.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeSerialPort;

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <size_t N>
Bytes B(const std::array<uint8_t, N>& a)
{
    return Bytes(a.begin(), a.end());
}

// The link as the main window wires it, with a fake port and recorded hooks.
struct SerialLinkFixture : testing::Test {
    FakeSerialPort* port = nullptr;
    std::unique_ptr<SerialLink> link;
    std::vector<std::vector<int32_t>> captures;
    std::vector<size_t> writtenAtCapture;  // bytes written before each capture was handed on
    std::vector<QString> messages;
    std::vector<int> shownModes;
    std::vector<bool> portStates;

    void SetUp() override
    {
        auto fake = std::make_unique<FakeSerialPort>();
        port = fake.get();
        SerialLinkHooks hooks;
        hooks.AddSamplerCapture = [this](std::span<const int32_t> d) {
            captures.emplace_back(d.begin(), d.end());
            writtenAtCapture.push_back(port->written.size());
        };
        hooks.ShowMessage = [this](const QString& text) { messages.push_back(text); };
        hooks.ShowBoardMode = [this](int mode) { shownModes.push_back(mode); };
        hooks.PortStateChanged = [this](bool open) { portStates.push_back(open); };
        hooks.DevicePath = [](const std::string& name) -> std::optional<std::string> { return "/dev/fake-" + name; };
        link = std::make_unique<SerialLink>(std::move(fake), std::move(hooks));
    }

    void Open(int index = 2)
    {
        link->SetPortIndex(index);
        ASSERT_TRUE(link->ToolButton10Click(true));
        port->written.clear();
        port->writes.clear();
    }

    Bytes TimingBytes() const { return B(BoardTimingCommands(link->Timing())); }

    uint16_t Echo() const { return static_cast<uint16_t>(link->Timing().BoardTimer16); }
};

TEST_F(SerialLinkFixture, OpeningConfiguresTheBoardAndStartsPolling)
{
    link->SetBoardModeTag(bmNoCarrier);
    link->SetPortIndex(2);
    EXPECT_TRUE(link->ToolButton10Click(true));
    EXPECT_EQ(port->openedPaths, std::vector<std::string>{"/dev/fake-com3"});
    // CmdTimer16, CmdTimer24 (36044 and 32537 for the initial 32 ms), then the mode.
    EXPECT_EQ(port->written, Concat({{0x55, 0x55, 0x0A, 0xCC, 0x8C}, {0x66, 0x66, 0x80, 0x19, 0x7F},
                                     {0x66, 0x66, 0x81, 0x02}}));
    EXPECT_TRUE(link->RecTimer()->isActive());
    EXPECT_EQ(link->RecTimer()->interval(), 10);
    EXPECT_EQ(portStates, std::vector<bool>{true});
    EXPECT_EQ(shownModes, std::vector<int>{2});

    // A second open is no reopen.
    EXPECT_TRUE(link->OpenComm("com3"));
    EXPECT_EQ(port->openedPaths.size(), 1u);

    EXPECT_FALSE(link->ToolButton10Click(false));
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->RecTimer()->isActive());
    EXPECT_EQ(portStates, (std::vector<bool>{true, false}));
}

TEST_F(SerialLinkFixture, APortThatCannotOpenIsReportedByName)
{
    port->failingPaths = {"/dev/fake-com3"};
    link->SetPortIndex(2);
    EXPECT_FALSE(link->ToolButton10Click(true));
    EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8("不能打开串行口：com3")});
    EXPECT_EQ(portStates, std::vector<bool>{false});
    EXPECT_TRUE(port->written.empty());
    EXPECT_FALSE(link->RecTimer()->isActive());

    // An index outside the list opens nothing and says nothing.
    for (int index : {-1, 8}) {
        link->SetPortIndex(index);
        EXPECT_FALSE(link->OpenPort());
    }
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(port->openedPaths.empty());
}

TEST_F(SerialLinkFixture, EachAcceptedFrameIsHandedOnOncePerTick)
{
    Open();
    const std::vector<int32_t> nec = Upd6121Durations(0xFF00, 0x12);
    const TBoardFrame first = EncodeRaw16Frame(nec, Echo(), 0x12, 0x34);
    const TBoardFrame second = EncodeDeltaFrame(nec, Echo(), 0x56, 0x78);

    // Both frames arrive in one read: one capture per tick.
    port->Feed(Concat({first.Wire, second.Wire}));
    link->TmrRecTimer();
    EXPECT_EQ(port->lastReadRequest, kSerialReadChunk);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0], first.Expected);
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_EQ(captures[1], second.Expected);
    link->TmrRecTimer();
    EXPECT_EQ(captures.size(), 2u);
    EXPECT_TRUE(port->written.empty());  // the echo matched: no resend

    // A frame split over ticks is handled in the tick its last byte arrives.
    const TBoardFrame third = EncodeNibbleFrame(nec, 1, 2);
    const size_t half = third.Wire.size() / 2;
    port->Feed(std::span(third.Wire).first(half));
    link->TmrRecTimer();
    EXPECT_EQ(captures.size(), 2u);
    port->Feed(std::span(third.Wire).subspan(half));
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[2], third.Expected);
}

TEST_F(SerialLinkFixture, AnEchoOfAnotherTimerValueResendsTheTimingAfterTheCapture)
{
    Open();
    const TBoardFrame frame = EncodeRaw16Frame(Upd6121Durations(0x00FF, 1), 1234, 9, 8);
    port->Feed(frame.Wire);
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(writtenAtCapture[0], 0u);
    EXPECT_EQ(port->written, TimingBytes());

    // An echo of the 24-bit value is as good as one of the 16-bit value;
    // noise that is dropped still asks for the timing when its echo is off.
    port->written.clear();
    port->Feed(EncodeDeltaFrame(Upd6121Durations(0x00FF, 1), static_cast<uint16_t>(link->Timing().BoardTimer24), 1, 2).Wire);
    port->Feed(EncodeRaw16Frame(std::vector<int32_t>{150, 300}, 4321, 3, 4).Wire);
    link->TmrRecTimer();
    EXPECT_TRUE(port->written.empty());
    link->TmrRecTimer();
    EXPECT_EQ(captures.size(), 2u);
    EXPECT_EQ(port->written, TimingBytes());
}

TEST_F(SerialLinkFixture, SeparationTimeAndModeChangesGoToAnOpenBoardOnly)
{
    link->Edit6Change("10");
    EXPECT_EQ(link->Timing().BoardTimer16, 56319u);
    EXPECT_EQ(link->Timing().BoardTimer24, 32695u);
    EXPECT_TRUE(link->MyRadioBox1Click(bmCarrierTest));
    EXPECT_EQ(shownModes, std::vector<int>{3});
    link->FlatSpeedButton2Click();
    EXPECT_TRUE(port->written.empty());

    link->SetPortIndex(0);
    ASSERT_TRUE(link->ToolButton10Click(true));
    EXPECT_EQ(port->written, Concat({TimingBytes(), {0x66, 0x66, 0x81, 0x03}}));

    port->written.clear();
    link->Edit6Change("abc");  // no integer: 32 ms
    EXPECT_EQ(link->Timing().SepTimeUs, 32000u);
    EXPECT_EQ(port->written, TimingBytes());

    port->written.clear();
    link->FlatSpeedButton2Click();
    EXPECT_EQ(port->written, (Bytes{0x66, 0x66, 0x82}));

    // Tag 4 or more checks no box but is sent; a negative tag fails unsent.
    port->written.clear();
    EXPECT_TRUE(link->MyRadioBox1Click(5));
    EXPECT_EQ(shownModes.back(), -1);
    EXPECT_EQ(port->written, (Bytes{0x66, 0x66, 0x81, 0x05}));
    port->written.clear();
    const size_t shown = shownModes.size();
    link->SetBoardModeTag(-1);
    EXPECT_FALSE(link->SetBoardMode());
    EXPECT_TRUE(port->written.empty());
    EXPECT_EQ(shownModes.size(), shown);
}

TEST_F(SerialLinkFixture, ALostLineClosesThePortAndKeepsTheQueue)
{
    Open();
    const TBoardFrame frame = EncodeRaw16Frame(Upd6121Durations(0xFF00, 7), Echo(), 5, 6);
    port->Feed(std::span(frame.Wire).first(10));
    link->TmrRecTimer();
    port->failNextRead = true;
    link->TmrRecTimer();
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->RecTimer()->isActive());
    EXPECT_EQ(portStates.back(), false);
    EXPECT_EQ(link->Link().QueuedBytes(), 10u);

    // Reopened, the rest of the frame completes what was queued.
    ASSERT_TRUE(link->ToolButton10Click(true));
    port->Feed(std::span(frame.Wire).subspan(10));
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0], frame.Expected);
}

// A board unplugged, or an emulator that ended, after its last frames came in
// one read: they are still taken, one a tick, before the port closes.
TEST_F(SerialLinkFixture, FramesReadBeforeTheLineWentAreStillTaken)
{
    Open();
    const TBoardFrame first = EncodeRaw16Frame(Upd6121Durations(0xFF00, 7), Echo(), 5, 6);
    const TBoardFrame second = EncodeDeltaFrame(Upd6121Durations(0xFF00, 8), Echo(), 1, 2);
    const TBoardFrame third = EncodeRaw16Frame(Upd6121Durations(0xFF00, 9), Echo(), 3, 4);
    port->Feed(Concat({first.Wire, second.Wire, third.Wire}));
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 1u);
    port->lineGone = true;
    link->TmrRecTimer();
    link->TmrRecTimer();
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[1], second.Expected);
    EXPECT_EQ(captures[2], third.Expected);
    EXPECT_TRUE(link->IsOpen());
    link->TmrRecTimer();
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(link->RecTimer()->isActive());
    EXPECT_EQ(portStates.back(), false);
    EXPECT_EQ(captures.size(), 3u);
}

}  // namespace
}  // namespace velmora
