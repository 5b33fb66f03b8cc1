/*
 * Drives TDecodeDispatch against a fake output that records every callback in order. The tests
 * check how a capture is routed to lanes, decoded, listed, spoken and sent. Within a test, the
 * fixture's lanes, user definitions, output and controls are shared across calls. Later calls
 * therefore see what earlier ones changed, such as coefficient texts reset to 1.0 or a standard
 * index set by automatic search.
 */
#include <gtest/gtest.h>

#include "analyzer/app/core/capture_dispatch.h"
#include "analyzer/app/core/decode_coefficient.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

// Passed in as the failure text, so a result or list line equal to it marks a decode that found
// nothing.
const std::string kError = "错误";

TWaveRecord NecCapture(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return MakeCaptureRecord(Upd6121MeasuredDurations(b0, b1, b2, b3), {}, {});
}

// A two-duration record whose first level tags it, so a test can tell which capture ended up in
// which lane.
TWaveRecord Named(int32_t firstLevel)
{
    return MakeCaptureRecord(std::vector<int32_t>{firstLevel, 100}, {}, {});
}

// Each override appends a tag or message to events, keeping the call order. Some also keep their
// argument for closer checks.
struct FakeOutput : ICaptureOutput {
    std::vector<std::string> events;
    std::vector<IrCodeMessage> sent;
    std::vector<std::string> stdLines, userLines, prompts;
    void CoefficientInvalid(TCoefficientBox, const std::string& message) override { events.push_back(message); }
    void AverageToleranceInvalid(const std::string& message) override { events.push_back(message); }
    void LanesChanged() override { events.push_back("redraw"); }
    void SendToTester(const IrCodeMessage& m) override { events.push_back("send"); sent.push_back(m); }
    void AppendStdResult(const std::string& line) override { events.push_back("std"); stdLines.push_back(line); }
    void ShowLarge(const std::string&, const std::string&) override { events.push_back("large"); }
    void AppendUserDefResult(const std::string& line) override { events.push_back("user"); userLines.push_back(line); }
    void StartSoundPrompt(const std::string& text) override { events.push_back("sound"); prompts.push_back(text); }
};

class Dispatch : public ::testing::Test {
protected:
    TChannels lanes = MakeChannels();
    TUserDefStore userDefs;
    FakeOutput out;
    // Declared after the members it is built from, so those are constructed first.
    TDecodeDispatch dispatch{lanes, userDefs, out};
    TDecodeControls controls;
};

TEST(DecodeCoefficient, TheNumberTheTextBeginsWith)
{
    // ParseCoefficient reads the number at the start of the text and ignores what follows, so 0x10
    // stops after the 0. Text with no leading number, inf, and values beyond float range such as
    // 1e39 give no value.
    const struct { const char* text; std::optional<float> value; } cases[] = {
        {"1.0", 1.0f}, {"1.5x", 1.5f}, {"  2", 2.0f}, {"-0.5", -0.5f}, {"+3", 3.0f}, {"1e2", 100.0f},
        {"1e", 1.0f}, {".5", 0.5f}, {"x1.5", std::nullopt}, {"1e39", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"inf", std::nullopt}, {"0x10", 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCoefficient(c.text), c.value) << c.text;
}

TEST_F(Dispatch, LanesTakeTheCaptureByModeAndScrollLanesShift)
{
    const TChannelMode modes[] = {TChannelMode::cmScroll, TChannelMode::cmSampler, TChannelMode::cmScroll,
                                  TChannelMode::cmScroll};
    const int32_t held[] = {1000, 2000, 3000, 4000};  // A, B, X, Y by their first level
    for (int i = 0; i < 4; ++i) {
        lanes[static_cast<size_t>(i)].SourceMode = modes[i];
        lanes[static_cast<size_t>(i)].Raw = Named(held[i]);
    }
    // Each scroll lane takes the capture held by the next scroll lane, skipping the sampler lane.
    // The last scroll lane and the sampler lane both receive the new capture.
    dispatch.ApplyCapture(TChannelMode::cmSampler, Named(5000), controls, kError, {});
    EXPECT_EQ(lanes[0].Raw.Durations[0], 3000);  // X
    EXPECT_EQ(lanes[1].Raw.Durations[0], 5000);  // C
    EXPECT_EQ(lanes[2].Raw.Durations[0], 4000);  // Y
    EXPECT_EQ(lanes[3].Raw.Durations[0], 5000);  // C
    for (const TChannel& lane : lanes) {
        EXPECT_EQ(lane.Display.Durations[0], lane.Raw.Durations[0]);  // refreshed
        // Named captures decode to nothing, so every lane ends up with the error text.
        EXPECT_EQ(lane.RawResult, kError);                            // decoded
    }
}

TEST_F(Dispatch, TheRoadInOrder)
{
    controls.SoundPrompt = true;
    controls.UserIndex = -1;
    dispatch.ApplyCapture(TChannelMode::cmFile, NecCapture(0x00, 0xFF, 0x12, 0xED), controls, kError, {});
    // uPD6121G is entry 7: with the selected format (index 6) the road decodes and speaks it.
    EXPECT_EQ((std::vector<std::string>{"redraw", "send", "std", "large", "sound"}), out.events);
    // Resetting the fake drops the first pass's records, so the checks below see only the second
    // capture.
    out = FakeOutput{};
    controls.StdIndex = 6;
    dispatch.ApplyCapture(TChannelMode::cmFile, NecCapture(0x00, 0xFF, 0x12, 0xED), controls, kError, {});
    ASSERT_EQ(out.stdLines.size(), 1u);
    EXPECT_EQ(out.stdLines[0], "uPD6121G: 00 FF 12 ED");
    // The prompt is the third byte in hex. The message puts that byte at 0, the first two bytes at
    // 4 and 5, and the format name as text from offset 8.
    EXPECT_EQ(out.prompts, std::vector<std::string>{"12"});
    const IrCodeMessage& m = out.sent.at(0);
    EXPECT_EQ(m[0], 0x12);
    EXPECT_EQ(m[4], 0x00);
    EXPECT_EQ(m[5], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 8)), "uPD6121G");
}

TEST_F(Dispatch, AutomaticSearchDependsOnThePort)
{
    controls.StdAuto = true;
    // "M50119L" (entry 55) lies beyond the first twenty formats.
    std::vector<int32_t> d;
    // Ten bits, each a mark of 340 or 328 and a space of 1776 or 730, then a closing mark of 340.
    const int bits[10] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0};
    for (int b : bits) {
        d.push_back(b ? 340 : 328);
        d.push_back(b ? 1776 : 730);
    }
    d.push_back(340);
    const TWaveRecord capture = MakeCaptureRecord(d, {}, {});
    TChannel lane;
    lane.Raw = capture;
    controls.PortIndex = 2;  // COM3
    dispatch.DecodeChannel(lane, controls, kError);
    // With PortIndex 2 the search finds nothing and leaves index 0 with the error text. With
    // PortIndex 0 it finds entry 55 and moves StdIndex to 54.
    EXPECT_EQ(lane.FormatIndex, 0);
    EXPECT_EQ(lane.RawResult, kError);
    controls.PortIndex = 0;  // COM1
    dispatch.DecodeChannel(lane, controls, kError);
    EXPECT_EQ(lane.FormatIndex, 55);
    EXPECT_EQ(controls.StdIndex, lane.FormatIndex - 1);
    EXPECT_EQ(lane.FormatName, IrFormats[static_cast<size_t>(lane.FormatIndex)].Name);
}

TEST_F(Dispatch, FailedDecodeListsSendsZeroesAndSpeaksFailure)
{
    controls.SoundPrompt = true;
    dispatch.ApplyCapture(TChannelMode::cmSampler, Named(123), controls, kError, {});
    ASSERT_EQ(out.sent.size(), 1u);
    // A failed decode still sends a message, all zeros. Its list line names the default format
    // with the error text.
    EXPECT_EQ(out.sent[0], IrCodeMessage{});
    EXPECT_EQ(out.stdLines.at(0), "SAA3010 RC-5: 错误");
    EXPECT_EQ(out.prompts, std::vector<std::string>{"r"});
}

TEST_F(Dispatch, InvalidCoefficientsFallBackOnceWithTheirMessages)
{
    controls.StdCoefficient = "x1.5";
    controls.AirCoefficient = "1e39";
    controls.UserCoefficient = "";
    TChannel lane;
    dispatch.DecodeChannel(lane, controls, kError);
    // Each bad text is reported once, in the order standard, air, user. Each is then replaced by
    // 1.0, so the next decode reports nothing.
    EXPECT_EQ(out.events, (std::vector<std::string>{"标准解码系数无效,将使用默认值1.0", "空调解码系数无效,将使用默认值1.0",
                                                    "自定义解码系数无效,将使用默认值1.0."}));
    EXPECT_EQ(controls.StdCoefficient, "1.0");
    out.events.clear();
    dispatch.DecodeChannel(lane, controls, kError);
    EXPECT_TRUE(out.events.empty());
}

TEST(DispatchHelpers, PromptTextAndTrim)
{
    // Codes are upper-case hex of at least two digits, and a negative code prints as its 32-bit
    // two's complement.
    EXPECT_EQ(KeyCodeForPrompt(5), "05");
    EXPECT_EQ(KeyCodeForPrompt(0x1A2), "1A2");
    EXPECT_EQ(KeyCodeForPrompt(-2), "FFFFFFFE");
    // Spaces, tabs, carriage returns and line feeds are stripped from both ends only.
    EXPECT_EQ(TrimBlanks(" \t00 FF \r\n"), "00 FF");
}

}  // namespace
}  // namespace velmora
