/*
 * Checks the fixed 100-byte IR code message. The key code sits in bytes 0–3 and the custom code in
 * 4–7, both little-endian, followed by a zero-padded name from byte 8 that keeps a NUL inside the
 * message. Reading it back stops at the end of the data and at the 92-byte name field.
 */
#include "platform/bus/bus_contract.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmora {
namespace {

// Builds `zeros` zero bytes followed by `count` copies of `fill`. With 8 zeros the codes read as 0
// and the fill becomes the name.
std::vector<uint8_t> Block(size_t zeros, size_t count, uint8_t fill)
{
    std::vector<uint8_t> bytes(zeros, 0);
    bytes.insert(bytes.end(), count, fill);
    return bytes;
}

TEST(IrCodeMessage, EncodesLittleEndianZeroPaddedAndReadsBack)
{
    struct Case {
        IrCode code;
        std::vector<std::pair<size_t, uint8_t>> bytes;  // offset, value
        std::string nameSent;
    };
    const Case cases[] = {
        {{0x12, 0x00FF, "NEC"}, {{0, 0x12}, {1, 0}, {4, 0xFF}, {5, 0}, {8, 'N'}, {10, 'C'}}, "NEC"},
        {{0x01020304, 0x0A0B0C0D, ""}, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0x0D}, {7, 0x0A}}, ""},
        // Cut to 91 bytes, the NUL inside the message.
        {{-1, -1, std::string(120, 'x')},
         {{0, 0xFF}, {3, 0xFF}, {4, 0xFF}, {7, 0xFF}, {8 + 90, 'x'}},
         std::string(91, 'x')},
        {{0, 0, std::string("AB\0CD", 5)}, {{8, 'A'}, {9, 'B'}}, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameSent);
        const IrCodeMessage m = EncodeIrCodeMessage(c.code);
        ASSERT_EQ(m.size(), 100u);
        for (const auto& [offset, value] : c.bytes) EXPECT_EQ(m[offset], value) << "at " << offset;
        // Every byte after the name sent must be zero, which also checks its terminating NUL.
        for (size_t i = kIrCodeNameOffset + c.nameSent.size(); i < m.size(); ++i) EXPECT_EQ(m[i], 0) << "at " << i;
        // What reads back is the name as sent, cut at 91 characters or at an inner NUL. A -1 code
        // is stored as FF FF FF FF and reads back as -1.
        EXPECT_EQ(ReadIrCodeMessage(m), (IrCode{c.code.keyCode, c.code.customCode, c.nameSent}));
    }
}

TEST(IrCodeMessage, ReadsNeverPastTheDataNorTheNameField)
{
    const IrCodeMessage nec = EncodeIrCodeMessage({0x12, 0x00FF, "NEC"});
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::optional<IrCode> expected;
    };
    // Fewer than 8 bytes cannot hold both codes and give nullopt; exactly 8 bytes give the codes
    // and an empty name.
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"seven bytes", {nec.begin(), nec.begin() + 7}, std::nullopt},
        {"codes only", {nec.begin(), nec.begin() + 8}, IrCode{0x12, 0xFF, ""}},
        // No NUL: the name is what the data holds, at most the 92-byte field.
        {"unterminated", Block(8, 5, 'A'), IrCode{0, 0, "AAAAA"}},
        {"past the field", Block(8, 200, 'B'), IrCode{0, 0, std::string(92, 'B')}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadIrCodeMessage(c.data), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
