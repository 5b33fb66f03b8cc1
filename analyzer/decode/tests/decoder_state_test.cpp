// The shared working state: factor scaling, the reading primitives and the
// bounds of the byte and text cursors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "analyzer/decode/ir_decoder.h"

namespace velmora {
namespace {

// The product of value and factor is truncated toward zero. For example, 837 × 1.1 = 920.7 gives
// 920, 999 × 0.5 = 499.5 gives 499, and 300 × -1 stays negative at -300.
TEST(ScaleTiming, ExactProductTruncated)
{
    struct Case { int32_t value; float factor; int32_t scaled; };
    const Case cases[] = {
        {837, 1.1f, 920}, {1674, 1.1f, 1841}, {9080, 2.0f, 18160}, {300, 2.0f, 600},
        {300, 0.0f, 0}, {300, -1.0f, -300}, {999, 0.5f, 499}, {0, 1e30f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TIrDecoder::ScaleTiming(c.value, c.factor), c.scaled) << c.value << " x " << c.factor;
}

TEST(ScaleTiming, OutOfRangeProductsDoNotTrap)
{
    // A product outside the 64-bit range is the x87 "integer indefinite", whose low half is 0.
    EXPECT_EQ(TIrDecoder::ScaleTiming(5000, 1e30f), 0);
    EXPECT_EQ(TIrDecoder::ScaleTiming(5000, std::nanf("")), 0);
    // ScaleGap works on unsigned gaps: 5000 × 1.5 = 7500.
    EXPECT_EQ(TIrDecoder::ScaleGap(5000u, 1.5f), 7500u);
}

TEST(ReadPrimitives, MaskTopBitsAndReadPastTheEnd)
{
    TIrDecoder d;
    const std::vector<int32_t> levels = {0x10000000 + 560, -1};
    d.DecodeLevels = levels.data();
    d.DecodeLevelCount = static_cast<int32_t>(levels.size());
    d.ReadIndex = 0;
    // The 0x10000000 above the level is masked off, leaving 560.
    d.ReadMark();
    EXPECT_EQ(d.CurMark, 560);
    d.ReadSpace();
    EXPECT_EQ(d.CurSpace, 0x0FFFFFFF);  // -1 with its top four bits masked off
    // At the end, the read yields 0x0FFFFFFF again, the same as the last level.
    d.ReadMark();
    EXPECT_EQ(d.CurMark, 0x0FFFFFFF);
    EXPECT_EQ(d.ReadIndex, 2);  // does not advance past the end
}

TEST(ReadPrimitives, NearIsStrictAndNonPositiveWindowsNeverMatch)
{
    TIrDecoder d;
    d.CurMark = 940;
    // With CurMark 940, the window is open at both ends: 640 is exactly 300 away and fails, while
    // 641 is 299 away and matches.
    EXPECT_FALSE(d.IsNearMark(640, 300));
    EXPECT_TRUE(d.IsNearMark(641, 300));
    EXPECT_FALSE(d.IsNearMark(940, 0));
    EXPECT_FALSE(d.IsNearMark(940, -5));
    d.CurSpace = 0x0FFFFFFF;
    // The difference of this extreme pair lies outside int32, and it still must not match.
    EXPECT_FALSE(d.IsNearSpace(INT32_MIN, INT32_MAX));
}

TEST(Cursors, StayInsideTheirBuffers)
{
    TIrDecoder d;
    d.ByteCursor = 0;
    // Each turn shifts in one bit and moves to the next byte, so 150 turns would overrun the
    // buffer. The cursor stops at kDecodedBytesSize, where CurrentByte reads 0.
    for (int i = 0; i < 150; ++i) {
        d.ShiftInLsb(true);
        d.Advance();
    }
    EXPECT_EQ(d.ByteCursor, kDecodedBytesSize);
    EXPECT_EQ(d.CurrentByte(), 0);
    d.TextCursor = 0;
    // 100 bytes would need 200 hex characters. The text cursor stops one short of the end, leaving
    // room for the terminator.
    for (int i = 0; i < 100; ++i) d.PutHexByte(0xAB);
    d.EndText();
    EXPECT_EQ(d.TextCursor, kDecodeTextSize - 1);
    EXPECT_EQ(d.DecodeText[kDecodeTextSize - 1], '\0');
}

TEST(FormatTables, EntryZeroIsEmptyAndNamesAreInPlace)
{
    EXPECT_EQ(IrFormats[0].Name, nullptr);
    EXPECT_EQ(IrFormats[0].LabelCount, 0);
    EXPECT_EQ(AirFormats[0].Name, nullptr);
    EXPECT_STREQ(IrFormats[1].Name, "SAA3010 RC-5");
    EXPECT_STREQ(IrFormats[88].Name, "Unknown-D5-01( 0Hz)");
    EXPECT_STREQ(AirFormats[1].Name, "388");
    EXPECT_STREQ(AirFormats[2].Name, "09NV");
    for (int i = 1; i <= kStdFormatCount; ++i) {
        const TIrFormat& f = IrFormats[static_cast<size_t>(i)];
        ASSERT_NE(f.Name, nullptr) << i;
        // A label pointer is set exactly for indices below LabelCount.
        for (int k = 0; k < kMaxLabels; ++k)
            EXPECT_EQ(f.Labels[static_cast<size_t>(k)] != nullptr, k < f.LabelCount) << i << " label " << k;
    }
}

}  // namespace
}  // namespace velmora
