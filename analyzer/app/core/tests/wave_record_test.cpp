/*
 * Tests the fixed-size binary wave record. It covers where each field lands in the encoded bytes,
 * that arbitrary bytes survive decoding and re-encoding, and how the 30-byte name field is written
 * and read. It also checks how a fresh capture is built and how the capture duration adds up only
 * the valid levels.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "analyzer/app/core/wave_record.h"
#include "record_fixtures.h"

namespace velmora {
namespace {

// Reads a little-endian 32-bit value. The top byte is widened to uint32_t first so that shifting
// it by 24 cannot land in an int's sign bit.
uint32_t Le32(const WaveRecordBytes& b, size_t off)
{
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<uint32_t>(b[off + 3]) << 24);
}

TEST(WaveRecordTest, EveryFieldLandsAtItsOffset)
{
    TWaveRecord r;
    // Kind is written as a little-endian 16-bit value, so -2 becomes FE FF.
    r.Kind = -2;
    r.Flag = 0xA5;
    r.Reserved1 = {1, 2, 3, 4, 5};
    SetRecordName(r, "PHILIPS");
    // The date is given as year, day, month and the time as minute, hour, hundredths, second, as
    // the byte checks below show.
    r.CaptureDate = {2003, 31, 12};
    r.CaptureTime = {59, 23, 99, 58};
    r.Reserved2[0] = 0x11;
    r.Reserved2[263] = 0x22;
    r.LevelCount = 1024;
    r.Durations[0] = 9000;
    r.Durations[1023] = -1;

    const WaveRecordBytes b = EncodeWaveRecord(r);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 0xA5);
    EXPECT_EQ(b[3], 1);
    EXPECT_EQ(b[7], 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "PHILIPS");
    // The name field runs from byte 8 to byte 37, and every byte after the stored name is zero.
    EXPECT_EQ(b[37], 0);
    EXPECT_EQ(Le32(b, 38), 2003u);
    EXPECT_EQ(b[42], 31);   // day
    EXPECT_EQ(b[43], 12);   // month
    EXPECT_EQ(b[44], 59);   // minute
    EXPECT_EQ(b[45], 23);   // hour
    EXPECT_EQ(b[46], 99);   // hundredths
    EXPECT_EQ(b[47], 58);   // second
    EXPECT_EQ(b[48], 0x11);
    EXPECT_EQ(b[311], 0x22);
    EXPECT_EQ(Le32(b, 312), 1024u);
    EXPECT_EQ(Le32(b, 316), 9000u);
    // The last of the 1024 four-byte durations starts at 316 + 4 × 1023 = 4408; -1 encodes as all
    // ones.
    EXPECT_EQ(Le32(b, 4408), 0xFFFFFFFFu);

    EXPECT_EQ(DecodeWaveRecord(b), r);
}

TEST(WaveRecordTest, ForeignBytesSurviveARoundTrip)
{
    // A record from a file keeps whatever its reserved bytes, Kind, Flag and
    // out-of-range count hold.
    WaveRecordBytes b;
    // This byte pattern is unlike encoder output, and the LevelCount it puts in bytes 312 to 315
    // falls outside the valid range.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    const TWaveRecord r = DecodeWaveRecord(b);
    EXPECT_FALSE(IsValidLevelCount(r.LevelCount));
    EXPECT_EQ(EncodeWaveRecord(r), b);
}

TEST(WaveRecordTest, NameKeepsAtMost29BytesAndItsNul)
{
    struct Case {
        std::string in;
        std::string stored;
    } cases[] = {
        {"", ""},
        {"Unknow", "Unknow"},
        {std::string(29, 'a'), std::string(29, 'a')},
        {std::string(40, 'b'), std::string(29, 'b')},
        {std::string("ab\0cd", 5), "ab"},
        {"\xCE\xB4\xD6\xAA", "\xCE\xB4\xD6\xAA"},  // legacy bytes, not characters
    };
    for (const auto& c : cases) {
        TWaveRecord r;
        // Prefilling with 'x' shows that SetRecordName clears every byte after the stored name.
        r.Name.fill('x');
        SetRecordName(r, c.in);
        EXPECT_EQ(RecordName(r), c.stored) << c.in;
        for (size_t i = c.stored.size(); i < kRecordNameSize; ++i)
            EXPECT_EQ(r.Name[i], '\0') << c.in << " byte " << i;
    }

    TWaveRecord noNul;
    noNul.Name.fill('z');  // a foreign record without NUL: the name ends with the field
    EXPECT_EQ(RecordName(noNul), std::string(30, 'z'));
}

TEST(WaveRecordTest, FreshCaptureHasKindOneAndAtMost1024Levels)
{
    std::vector<int32_t> levels(1100);
    std::iota(levels.begin(), levels.end(), 1);
    // The 1100 levels exceed the 1024 slots, so only levels 1 to 1024 are kept; the second entry
    // of the time is the hour.
    const TWaveRecord r = MakeCaptureRecord(levels, {2026, 15, 12}, {5, 14, 7, 9});
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Flag, 0);
    EXPECT_EQ(RecordName(r), "Unknow");
    EXPECT_EQ(r.LevelCount, 1024);
    EXPECT_EQ(r.Durations[1023], 1024);
    EXPECT_EQ(r.CaptureTime.Hour, 14);

    const TWaveRecord s = velmora::test::Capture({9000, 4500});
    EXPECT_EQ(s.LevelCount, 2);
    // Slots past the level count stay zero.
    EXPECT_EQ(s.Durations[2], 0);
}

TEST(WaveRecordTest, CaptureDuration)
{
    struct Case {
        std::vector<int32_t> levels;
        int32_t count;
        int32_t expected;
    } cases[] = {
        {{}, 0, 0},
        {{9000, 4500, 560}, 3, 14060},
        {{9000, 4500, 560}, 2, 13500},       // only the valid levels count
        {{100, 200}, -5, 0},                 // a damaged count reads nothing
        {std::vector<int32_t>(1024, 1), 5000, 1024},  // nor beyond the 1024 entries
    };
    for (const auto& c : cases) {
        TWaveRecord r;
        std::copy(c.levels.begin(), c.levels.end(), r.Durations.begin());
        r.LevelCount = c.count;
        // The duration sums the first LevelCount entries, with the count held between 0 and 1024:
        // 9000 + 4500 + 560 = 14060, and a count of 2 gives 13500.
        EXPECT_EQ(CaptureDuration(r), c.expected) << "count " << c.count;
    }
}

}  // namespace
}  // namespace velmora
