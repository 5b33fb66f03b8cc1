/*
 * Checks the board-frame encoders against the analyzer's own reader. The count helpers must give
 * the smallest counts reaching each duration. Frames of every type must read back through a fresh
 * TSamplerLink exactly as their Expected lists and close to the input. Delta frames must not drift
 * over long captures. Overlong or overly varied captures must be cut or merged as the header says.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "analyzer/app/core/board_protocol.h"
#include "analyzer/app/core/separation_time.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

TEST(BoardCounts, AreTheSmallestCountsReachingTheDuration)
{
    // The values straddle count boundaries; 71108 is the largest duration the 15-bit raw count
    // still reaches.
    for (int64_t us : {1, 2, 3, 216, 217, 218, 560, 624, 625, 1690, 9000, 71108}) {
        const uint32_t v = Raw16CountForUs(us);
        EXPECT_GE(Raw16CountToUs(v), us) << us;
        // Checking count minus one shows the count is the smallest, not merely large enough.
        EXPECT_LT(Raw16CountToUs(v - 1), us) << us;
        const uint32_t acc = DeltaCountForUs(us);
        EXPECT_GE(DeltaCountToUs(acc), us) << us;
        EXPECT_LT(DeltaCountToUs(acc - 1), us) << us;
    }
    EXPECT_EQ(Raw16CountForUs(0), 0u);
    EXPECT_EQ(Raw16CountForUs(-5), 0u);
    EXPECT_EQ(Raw16CountForUs(1000000), 0x7FFFu);  // 15 bits at most
}

// Each call uses a new link, and one Step must produce the frame and consume every byte; `last`
// optionally receives that step.
std::vector<int32_t> ReadThrough(const Bytes& wire, const TBoardTiming& timing, TFrameStep* last = nullptr)
{
    TSamplerLink link;
    link.Append(wire);
    const TFrameStep step = link.Step(timing);
    if (last) *last = step;
    EXPECT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(link.QueuedBytes(), 0u);
    return step.Frame.Durations;
}

TEST(BoardFrames, EveryTypeReadsBackAsTheBoardMeantIt)
{
    const TBoardTiming timing = BoardTimingFromMs(kDefaultSepTimeMs);
    const std::vector<int32_t> nec = Upd6121Durations(0xFF00, 0x12);
    ASSERT_EQ(nec.size(), 67u);
    uint8_t key = 1;
    for (TSamplerFrameType type : {frRaw16, frDelta, frNibble}) {
        // The key steps through key * 73 + 29 mod 256 without resetting between types, so each
        // type is tried with other keys; key2 is always its complement.
        for (int round = 0; round < 8; ++round, key = static_cast<uint8_t>(key * 73 + 29)) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " key " << int(key));
            const TBoardFrame frame = EncodeBoardFrame(type, nec, static_cast<uint16_t>(timing.BoardTimer16), key,
                                                       static_cast<uint8_t>(~key));
            TFrameStep step;
            const std::vector<int32_t> got = ReadThrough(frame.Wire, timing, &step);
            EXPECT_EQ(got, frame.Expected);
            EXPECT_TRUE(step.Accepted);
            EXPECT_FALSE(step.ResendTiming);
            // Nibble frames carry an even count; their lengths are 64 us units.
            const size_t n = type == frNibble ? 68 : 67;
            ASSERT_EQ(got.size(), n);
            // Nibble lengths round to the nearest 64 us, at most 32 off; counts overshoot by under
            // one count step.
            const int slack = type == frNibble ? 32 : 2;
            // Only the 67 input levels are compared; the nibble pad is checked separately.
            for (size_t i = 0; i < nec.size(); ++i) EXPECT_LE(std::abs(got[i] - nec[i]), slack) << i;
            if (type == frNibble) {
                EXPECT_EQ(got.back(), 255 * 64) << "the pad is the gap after the stop mark";
            }
        }
    }
}

TEST(BoardFrames, DeltaTimesDoNotDriftOverALongCapture)
{
    // Rounding each level on its own would drift; the board counts from the
    // start, so the sum of what is read stays within a microsecond.
    std::vector<int32_t> levels(1000, 333);
    // The read levels telescope, so their sum is the conversion of the final accumulated count for
    // 333000 us, not 1000 separate roundings.
    const TBoardFrame frame = EncodeDeltaFrame(levels, 0, 7, 9);
    const std::vector<int32_t> got = ReadThrough(frame.Wire, BoardTimingFromMs(32));
    ASSERT_EQ(got.size(), levels.size());
    int64_t sum = 0;
    for (int32_t d : got) sum += d;
    EXPECT_LE(std::llabs(sum - 333000), 1);
}

TEST(BoardFrames, LongAndWideCapturesAreCutToWhatTheFrameCanHold)
{
    std::vector<int32_t> many(1500, 500);
    EXPECT_EQ(ReadThrough(EncodeRaw16Frame(many, 0, 1, 2).Wire, BoardTimingFromMs(32)).size(), kMaxCaptureLevels);
    EXPECT_EQ(ReadThrough(EncodeDeltaFrame(many, 0, 1, 2).Wire, BoardTimingFromMs(32)).size(), kMaxCaptureLevels);
    // 224 is even, so the cut nibble capture gets no pad level.
    EXPECT_EQ(ReadThrough(EncodeNibbleFrame(many, 1, 2).Wire, BoardTimingFromMs(32)).size(), 224u);

    // 20 different lengths: the table keeps 16, the rest take the nearest.
    std::vector<int32_t> wide;
    // Each length is an exact multiple of 10 units; the four longest (170..200) merge into 160,
    // which is 640 * 4 us short at worst.
    for (int i = 0; i < 20; ++i) wide.push_back(640 * (i + 1));
    const TBoardFrame frame = EncodeNibbleFrame(wide, 3, 4);
    const std::vector<int32_t> got = ReadThrough(frame.Wire, BoardTimingFromMs(32));
    EXPECT_EQ(got, frame.Expected);
    for (size_t i = 0; i < wide.size(); ++i) EXPECT_LE(std::abs(got[i] - wide[i]), 640 * 4) << i;
}

}  // namespace
}  // namespace velmora
