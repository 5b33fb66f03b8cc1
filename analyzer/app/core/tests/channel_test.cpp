/*
 * Exercises lane processing: MeasureCarrier estimates the carrier from short levels, AverageLevels
 * merges similar levels, and ResolveAverageTolerance turns the tolerance box text into a number
 * with 200 as default. RefreshChannel copies Raw into Display, measures the carrier on Raw and
 * averages only Display when ShowAverage is set. Fresh and cleared lanes, mode values and the lane
 * a drag lands on are checked too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/app/core/carrier.h"
#include "analyzer/app/core/channel.h"

namespace velmora {
namespace {

// A negative count means the vector's size, so a count that disagrees with the levels can also be
// tested.
TWaveRecord Levels(const std::vector<int32_t>& d, int32_t count = -1)
{
    TWaveRecord r;
    std::copy(d.begin(), d.end(), r.Durations.begin());
    r.LevelCount = count < 0 ? static_cast<int32_t>(d.size()) : count;
    return r;
}

TEST(CarrierTest, MeasuresShortLevelsFromTheThird)
{
    // Pairs from index 2 are summed while i < count - 2 and both levels are under 50 µs; the
    // result is 1000 × pairs / total µs in kHz. For {0, 0, 12, 14, 13, 12, 60, ...} the pairs 26
    // and 25 give 2000 / 51 before the 60 stops the sum.
    struct Case {
        std::vector<int32_t> levels;
        int32_t count;
        float khz;
    } cases[] = {
        {{}, 0, 0.0f},
        {{9, 13, 12, 14, 13, 12}, 6, 1000.0f / 26.0f},  // one pair added, 38.46 kHz
        {{9, 13, 12, 14}, 4, 0.0f},                     // i < n - 2 fails at once
        {{9000, 4500, 560, 560, 560, 1690, 560}, 7, 0.0f},  // an ordinary remote capture
        {{0, 0, 12, 14, 13, 12, 60, 14, 13, 12}, 10, 2000.0f / 51.0f},  // stops at the long level
        {{0, 0, 12, -1, 13, 12}, 6, 0.0f},              // negative is a huge unsigned level
        // A carrier cycle is shorter than 50 µs, on the mark and on the space.
        {{0, 0, 49, 12, 13, 12}, 6, 1000.0f / 61.0f},
        {{0, 0, 50, 12, 13, 12}, 6, 0.0f},
        {{0, 0, 51, 12, 13, 12}, 6, 0.0f},
        {{0, 0, 12, 49, 13, 12}, 6, 1000.0f / 61.0f},
        {{0, 0, 12, 50, 13, 12}, 6, 0.0f},
        {{0, 0, 12, 51, 13, 12}, 6, 0.0f},
        // D[2], D[3] are read even for a record shorter than that.
        {{0, 0, 12, 14}, 1, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MeasureCarrier(Levels(c.levels, c.count)), c.khz) << "count " << c.count;
    // One pair of 26 µs is 1000 / 26, about 38.46 kHz.
    EXPECT_NEAR(MeasureCarrier(Levels({9, 13, 12, 14, 13, 12})), 38.46f, 0.01f);
}

TEST(CarrierTest, DamagedCountStaysInsideTheRecord)
{
    TWaveRecord r;
    r.Durations.fill(10);
    // Counts past 1024 and negative counts must not read beyond the 1024 levels; every level is 10
    // µs, so each pair is 20 µs and any pairs found give exactly 50 kHz.
    for (int32_t count : {1025, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        r.LevelCount = count;
        const float khz = MeasureCarrier(r);
        EXPECT_TRUE(khz == 0.0f || khz == 50.0f) << count;  // 1021 pairs of 10 µs at most
    }
}

TEST(AverageTest, ClustersSimilarLevels)
{
    // Levels closer than the tolerance are replaced by their mean: 560, 600 and 580 within 200 all
    // become 1740 / 3 = 580.
    struct Case {
        std::vector<int32_t> in;
        int32_t tol;
        std::vector<int32_t> out;
    } cases[] = {
        {{9000, 4500, 560, 560, 560, 1690, 560, 560}, 200, {9000, 4500, 560, 560, 560, 1690, 560, 560}},
        {{560, 600, 580}, 200, {580, 580, 580}},
        // {500, 580} gives 540; 620 then takes the averaged third level (|620 - 540| = 80).
        {{500, 620, 580}, 100, {540, 580, 580}},
        {{500, 600}, 100, {500, 600}},            // a difference equal to the tolerance is not near
        {{500, 520, 540}, 0, {500, 520, 540}},    // tolerance 0 or below: nothing, not even a level with itself
        {{500, 520, 540}, -7, {500, 520, 540}},
        {{}, 200, {}},
        {{-2147483647 - 1, 2147483647}, 200, {-2147483647 - 1, 2147483647}},  // no overflow of the difference
    };
    for (const auto& c : cases) {
        TWaveRecord r = Levels(c.in);
        AverageLevels(r, c.tol);
        // Only the first LevelCount levels are compared.
        const std::vector<int32_t> got(r.Durations.begin(), r.Durations.begin() + r.LevelCount);
        EXPECT_EQ(got, c.out) << "tol " << c.tol;
    }
}

TEST(AverageTest, LevelsFromTheCountOnAreUntouched)
{
    TWaveRecord r = Levels({500, 520, 540, 530}, 2);
    AverageLevels(r, 100);
    // With a count of 2 only 500 and 520 merge into 510; levels 2 and 3 lie past the count and
    // keep 540 and 530 although they are within 100.
    EXPECT_EQ(r.Durations[0], 510);
    EXPECT_EQ(r.Durations[1], 510);
    EXPECT_EQ(r.Durations[2], 540);
    EXPECT_EQ(r.Durations[3], 530);
}

TEST(ToleranceTest, BoxTextAsNumber)
{
    // "$" marks hex ($10 is 16), leading blanks and a plus sign are accepted but a trailing blank
    // or unit is not, negative values other than -1 are kept, and text beyond 32 bits falls back
    // to 200.
    struct Case {
        const char* text;
        int32_t tol;
        bool message;
    } cases[] = {
        {"200", 200, false},
        {"150", 150, false},
        {"  75", 75, false},
        {"+30", 30, false},
        {"$10", 16, false},
        {"0", 0, false},
        {"-5", -5, false},
        {"-1", 200, true},  // the no-integer marker itself
        {"", 200, true},
        {"abc", 200, true},
        {"12us", 200, true},
        {"12 ", 200, true},
        {"99999999999", 200, true},
    };
    for (const auto& c : cases) {
        int calls = 0;
        std::string shown;
        // The callback fires once, with a fixed message, each time the text is refused and 200 is
        // used instead.
        const int32_t tol = ResolveAverageTolerance(c.text, [&](const std::string& m) { ++calls; shown = m; });
        EXPECT_EQ(tol, c.tol) << c.text;
        EXPECT_EQ(calls, c.message ? 1 : 0) << c.text;
        if (c.message) {
            EXPECT_EQ(shown, "平均处理误差时间无效,将使用默认值200us.");
        }
    }
}

TEST(ToleranceTest, IntegerTextLimits)
{
    // Decimal text must fit in 32 signed bits, while hex is read as 32 unsigned bits, so
    // 0xFFFFFFFF becomes -1; a sign or "$" alone is not a number.
    EXPECT_EQ(ParseIntegerText("2147483647"), 2147483647);
    EXPECT_EQ(ParseIntegerText("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(ParseIntegerText("2147483648"), std::nullopt);
    EXPECT_EQ(ParseIntegerText("0xFFFFFFFF"), -1);
    EXPECT_EQ(ParseIntegerText("-"), std::nullopt);
    EXPECT_EQ(ParseIntegerText("$"), std::nullopt);
}

TEST(ChannelTest, RefreshCopiesMeasuresAndAverages)
{
    TChannel lane;
    lane.Raw = Levels({9, 13, 12, 14, 13, 12});
    lane.Display = Levels({1, 2, 3});
    // The old three-level Display is replaced by a copy of Raw.
    RefreshChannel(lane, 200);
    EXPECT_EQ(lane.Display, lane.Raw);
    EXPECT_NEAR(lane.Carrier, 38.46f, 0.01f);

    int calls = 0;
    // A valid tolerance of 5 switches averaging on without a message.
    ToggleAverage(lane, "5", [&](const std::string&) { ++calls; });
    EXPECT_TRUE(lane.ShowAverage);
    EXPECT_EQ(calls, 0);
    // 12, 14, 13, 12 cluster within 5; 9 and 13 take part: all near 12.
    EXPECT_NE(lane.Display, lane.Raw);
    EXPECT_EQ(lane.Raw.Durations[0], 9);  // Raw is never averaged
    EXPECT_NEAR(lane.Carrier, 38.46f, 0.01f);  // measured on Raw
}

TEST(ChannelTest, BadToleranceIsReportedOnceForAllLanes)
{
    TChannels lanes = MakeChannels();
    int calls = 0;
    // A bad text gives a single message for all lanes together.
    RefreshAllChannels(lanes, "x", [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 1);

    // Also without averaging: the box is read on every refresh.
    calls = 0;
    RefreshChannel(lanes[0], "", [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(ChannelTest, FreshLanesAndClearing)
{
    TChannels lanes = MakeChannels();
    for (int i = 0; i < kChannelCount; ++i) {
        // Lane i's trace starts 80 units below the previous one, the first at 20.
        EXPECT_EQ(lanes[static_cast<size_t>(i)].TraceTop, 20 + 80 * i);
        EXPECT_EQ(lanes[static_cast<size_t>(i)].SourceMode, TChannelMode::cmSampler);
        EXPECT_EQ(lanes[static_cast<size_t>(i)].Raw.LevelCount, 0);
    }

    TChannel& lane = lanes[2];
    lane.SourceMode = TChannelMode::cmScroll;
    lane.ShowAverage = true;
    lane.Carrier = 38.0f;
    lane.FormatIndex = 7;
    lane.FormatName = "uPD6121G";
    lane.RawResult = "00 FF 1A E5";
    lane.CustomCode = 0xFF;
    lane.KeyCode = 0x1A;
    lane.Raw = Levels({9000, 4500});
    lane.Display = lane.Raw;
    // Clearing resets the capture, its decoded name, result and codes.
    ClearAllChannels(lanes);
    EXPECT_EQ(lane.Raw.LevelCount, 0);
    EXPECT_EQ(lane.Display.LevelCount, 0);
    EXPECT_EQ(lane.FormatName, "");
    EXPECT_EQ(lane.RawResult, "");
    EXPECT_EQ(lane.CustomCode, 0);
    EXPECT_EQ(lane.KeyCode, 0);
    // These belong to the lane, not to its capture.
    EXPECT_EQ(lane.SourceMode, TChannelMode::cmScroll);
    EXPECT_TRUE(lane.ShowAverage);
    EXPECT_EQ(lane.Carrier, 38.0f);
    EXPECT_EQ(lane.FormatIndex, 7);
}

TEST(ChannelTest, ModeValues)
{
    // Values 0 to 5 map to modes; anything outside is refused.
    EXPECT_EQ(ChannelModeFromValue(0), TChannelMode::cmDisabled);
    EXPECT_EQ(ChannelModeFromValue(5), TChannelMode::cmScroll);
    EXPECT_EQ(ChannelModeFromValue(6), std::nullopt);
    EXPECT_EQ(ChannelModeFromValue(-1), std::nullopt);
}

TEST(ChannelTest, DropTarget)
{
    // The lane under y is y / 80 for y from 0 to 319; truncating division would put y = -1 in lane
    // 0, so the nullopt expected there shows that negative y is refused on its own, as is a drop
    // onto the current lane.
    struct Case {
        int current;
        int y;
        std::optional<int> target;
    } cases[] = {
        {0, 85, 1},
        {0, 319, 3},
        {0, 320, std::nullopt},  // below the fourth lane
        {1, 100, std::nullopt},  // onto itself
        {3, 0, 0},
        {3, -1, std::nullopt},   // above the picture
        {3, -200, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropTargetLane(c.current, c.y), c.target) << c.current << " at " << c.y;
}

TEST(ChannelTest, TrimmedFormatName)
{
    TChannel lane;
    lane.FormatName = "  PHILIPS \t";
    // Blanks and tabs go on both sides; a name of blanks only becomes empty.
    EXPECT_EQ(TrimmedFormatName(lane), "PHILIPS");
    lane.FormatName = "   ";
    EXPECT_EQ(TrimmedFormatName(lane), "");
}

}  // namespace
}  // namespace velmora
