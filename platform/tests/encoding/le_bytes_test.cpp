/*
 * Tests the little-endian readers and writers for 16, 32 and 64-bit values, signed and unsigned,
 * and the append helpers. Each Case pairs a value with the bytes it must become. ExpectLayouts
 * writes each value into a buffer with a guard byte on each side, compares the bytes, checks the
 * guards and reads the value back. The static_asserts at the end only compile if the readers can
 * run at compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/encoding/le_bytes.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
struct Case {
    T value;
    Bytes bytes;  // as they lie in a record, lowest first
};

// Each value is written between two guard bytes at an odd address, so a
// write past its width or a read that assumes alignment shows.
template <class T>
void ExpectLayouts(const std::vector<Case<T>>& cases, T (*get)(const uint8_t*), void (*put)(uint8_t*, T))
{
    for (const Case<T>& c : cases) {
        SCOPED_TRACE(testing::Message() << sizeof(T) << " bytes, value " << +c.value);
        // A case with the wrong number of bytes is a mistake in the table, so the loop stops
        // there.
        ASSERT_EQ(c.bytes.size(), sizeof(T));
        Bytes buffer(sizeof(T) + 2, 0xA5);
        put(buffer.data() + 1, c.value);
        EXPECT_EQ(Bytes(buffer.begin() + 1, buffer.end() - 1), c.bytes);
        // Both guards must still hold 0xA5; a put that writes more than sizeof(T) bytes, or starts
        // early, changes one of them.
        EXPECT_EQ(buffer.front(), 0xA5);
        EXPECT_EQ(buffer.back(), 0xA5);
        // The read must give back the value with its sign. For example, int16 bytes FE FF read as
        // -2, not 65534.
        EXPECT_EQ(get(buffer.data() + 1), c.value);
    }
}

TEST(LeBytes, EachWidthLiesLowestByteFirstAndReadsBackWithItsSign)
{
    // 0x1234 lies in memory as 34 12.
    ExpectLayouts<uint16_t>({{0, {0x00, 0x00}}, {0x1234, {0x34, 0x12}}, {0xFFFF, {0xFF, 0xFF}}}, GetLeUint16,
                            PutLeUint16);
    ExpectLayouts<int16_t>({{-1, {0xFF, 0xFF}},
                            {-2, {0xFE, 0xFF}},
                            {std::numeric_limits<int16_t>::min(), {0x00, 0x80}},
                            {std::numeric_limits<int16_t>::max(), {0xFF, 0x7F}},
                            {0x0102, {0x02, 0x01}}},
                           GetLeInt16, PutLeInt16);
    ExpectLayouts<uint32_t>({{0x12345678, {0x78, 0x56, 0x34, 0x12}},
                             {0x80000000u, {0x00, 0x00, 0x00, 0x80}},
                             {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}}},
                            GetLeUint32, PutLeUint32);
    // -200 is 0xFFFFFF38 in two's complement, so its bytes are 38 FF FF FF.
    ExpectLayouts<int32_t>({{-1, {0xFF, 0xFF, 0xFF, 0xFF}},
                            {-200, {0x38, 0xFF, 0xFF, 0xFF}},
                            {std::numeric_limits<int32_t>::min(), {0x00, 0x00, 0x00, 0x80}},
                            {std::numeric_limits<int32_t>::max(), {0xFF, 0xFF, 0xFF, 0x7F}},
                            {0x00FF0100, {0x00, 0x01, 0xFF, 0x00}}},
                           GetLeInt32, PutLeInt32);
    ExpectLayouts<uint64_t>({{0x0102030405060708u, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
                             {0xFFFFFFFF00000000u, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}},
                            GetLeUint64, PutLeUint64);
    // 0x00000000FFFFFFFF checks that the high half reads back as zero and is not sign-extended
    // from the low word.
    ExpectLayouts<int64_t>({{-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                            {std::numeric_limits<int64_t>::min(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
                            {std::numeric_limits<int64_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
                            {0x00000000FFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}}},
                           GetLeInt64, PutLeInt64);
}

TEST(LeBytes, AppendingAddsTheBytesAfterWhatIsThere)
{
    Bytes out{0xEE};
    // The new bytes follow the 0xEE already there: 0xBEEF as EF BE, then 0x01020304 as 04 03 02
    // 01.
    AppendLeUint16(out, 0xBEEF);
    AppendLeUint32(out, 0x01020304);
    EXPECT_EQ(out, (Bytes{0xEE, 0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01}));
}

// Record layouts may be built and checked at compile time.
constexpr uint8_t kWord[] = {0x78, 0x56, 0x34, 0x92};
// 78 56 34 92 reads as 0x92345678. Its top bit is set, so the signed read is negative, and the two
// bytes from offset 2, 34 92, read as 0x9234.
static_assert(GetLeUint32(kWord) == 0x92345678u);
static_assert(GetLeInt32(kWord) < 0);
static_assert(GetLeUint16(kWord + 2) == 0x9234);

}  // namespace
}  // namespace velmora
