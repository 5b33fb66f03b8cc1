/*
 * Exercises the handling of a bus message that carries a compressed capture: HandleCaptureMessage
 * checks the message kind and the container, unpacks the levels and hands them to a callback,
 * which the fixture stores in captures. Every message, delivered or dropped, is answered with 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analyzer/app/core/capture_message.h"
#include "tools/board_frames/board_frames.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

struct CaptureMessage : testing::Test {
    std::vector<std::vector<int32_t>> captures;
    // Keeps a copy of each delivered span, one entry per delivered capture.
    std::function<void(std::span<const int32_t>)> add = [this](std::span<const int32_t> d) {
        captures.emplace_back(d.begin(), d.end());
    };
    int64_t Send(const Bytes& container, uint32_t msg = kBusCopyData)
    {
        BusFrame frame;
        frame.msg = msg;
        frame.senderId = 77;
        frame.dwData = 5;
        frame.data = container;
        return HandleCaptureMessage(frame, add);
    }
};

TEST_F(CaptureMessage, AContainerFromTheCompressorReachesTheCaptureEntry)
{
    const std::vector<int32_t> nec = Upd6121Durations(0xFF00, 0x12);
    // The container built by the compressor tool must arrive level for level.
    EXPECT_EQ(Send(BuildCaptureContainer(nec, 0xA5C3F00Fu)), 0);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0], nec);

    // Two ignored bytes before MaskHigh; four to seven bytes give no levels.
    const std::vector<int32_t> two = {9000, 4500};
    EXPECT_EQ(Send(LzhCompress(MaskCapture(two, 0x01020304u, 2))), 0);
    // A capture with no levels is still delivered, as an empty entry.
    EXPECT_EQ(Send(LzhCompress(MaskCapture({}, 0x1234u, 3))), 0);
    ASSERT_EQ(captures.size(), 3u);
    EXPECT_EQ(captures[1], two);
    EXPECT_TRUE(captures[2].empty());
}

TEST_F(CaptureMessage, AnythingElseIsDroppedAndStillAnswered)
{
    Bytes container = BuildCaptureContainer(std::vector<int32_t>{560, 1690, 560}, 0);
    EXPECT_EQ(Send(container, 0x4B), 0);  // not a copy-data message
    Bytes wrongCase = container;
    // Changing the case of the first byte makes the container unrecognized, so its check is
    // case-sensitive.
    wrongCase[0] = 'k';
    EXPECT_EQ(Send(wrongCase), 0);
    EXPECT_EQ(Send(Bytes(container.begin(), container.begin() + 12)), 0);  // ends in the header
    EXPECT_EQ(Send(LzhCompress(Bytes{1, 2, 3})), 0);                      // under four bytes
    EXPECT_EQ(Send(LzhContainer(0, {})), 0);
    EXPECT_EQ(Send({}), 0);
    // None of the six foreign or malformed messages reached the callback.
    EXPECT_TRUE(captures.empty());
}

}  // namespace
}  // namespace velmora
