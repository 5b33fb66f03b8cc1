/*
 * Checks the bus frame codec. A frame is a 24-byte little-endian header (the magic VBUS, the
 * message kind, an 8-byte sender id, dwData and the data length) followed by the data. The tests
 * cover how DecodeBusFrame judges short, malformed and oversize input, and the signed 8-byte
 * reply.
 */
#include <gtest/gtest.h>

#include "platform/bus/message_bus.h"

namespace velmora {
namespace {

TEST(MessageBusFrame, EncodesTheHeaderLittleEndianAndDecodesItBack)
{
    BusFrame frame;
    frame.senderId = 0x1122334455667788ull;
    frame.dwData = 0xA1B2C3D4u;
    frame.data = {1, 2, 3};
    const auto bytes = EncodeBusFrame(frame);
    ASSERT_TRUE(bytes);
    const Bytes expected = {'V', 'B', 'U', 'S', 0x4A, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                            0xD4, 0xC3, 0xB2, 0xA1, 3, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(*bytes, expected);

    BusFrame back;
    size_t used = 0;
    // used covers the whole encoding, 27 bytes here: 24 of header and 3 of data.
    ASSERT_EQ(DecodeBusFrame(*bytes, &back, &used), BusFrameStatus::kComplete);
    EXPECT_EQ(used, bytes->size());
    // msg was never set, so the frame's default kind is what comes back.
    EXPECT_EQ(back.msg, kBusCopyData);
    EXPECT_EQ(back.senderId, frame.senderId);
    EXPECT_EQ(back.dwData, frame.dwData);
    EXPECT_EQ(back.data, frame.data);
}

TEST(MessageBusFrame, JudgesEveryPrefixOfAFrame)
{
    BusFrame frame;
    frame.data = Bytes(10, 0xEE);
    const Bytes bytes = *EncodeBusFrame(frame);
    // Every strict prefix, from zero bytes to one short of the end, is incomplete and never
    // malformed, so a reader keeps reading.
    for (size_t n = 0; n < bytes.size(); ++n) {
        BusFrame out;
        size_t used = 0;
        EXPECT_EQ(DecodeBusFrame(std::span(bytes.data(), n), &out, &used), BusFrameStatus::kIncomplete) << n;
    }
}

TEST(MessageBusFrame, RefusesMalformedAndOversizeFrames)
{
    Bytes header = *EncodeBusFrame(BusFrame{});
    // Rewrites the length field, bytes 20–23 little-endian, in a copy of an empty frame's header.
    auto withLength = [&](uint32_t cb) {
        Bytes b = header;
        for (int i = 0; i < 4; ++i) b[20 + i] = static_cast<uint8_t>(cb >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        BusFrameStatus status;
    };
    const Case cases[] = {
        {"wrong first byte", {'X'}, BusFrameStatus::kMalformed},
        {"wrong magic, full header", [&] { Bytes b = header; b[3] = 's'; return b; }(), BusFrameStatus::kMalformed},
        {"data beyond 1 MiB", withLength(static_cast<uint32_t>(kBusMaxData + 1)), BusFrameStatus::kTooLarge},
        {"length 0xFFFFFFFF", withLength(0xFFFFFFFFu), BusFrameStatus::kTooLarge},
        {"largest frame announced, data missing", withLength(static_cast<uint32_t>(kBusMaxData)),
         BusFrameStatus::kIncomplete},
        {"empty data", header, BusFrameStatus::kComplete},
    };
    // One wrong first byte is already malformed. A length above kBusMaxData is refused from the
    // header alone, before any data arrives, while exactly kBusMaxData only waits for its data.
    for (const Case& c : cases) {
        BusFrame out;
        size_t used = 0;
        EXPECT_EQ(DecodeBusFrame(c.bytes, &out, &used), c.status) << c.what;
    }
    BusFrame big;
    big.data.resize(kBusMaxData + 1);
    // Encoding holds the same limit: it returns no bytes when the data is above kBusMaxData.
    EXPECT_FALSE(EncodeBusFrame(big));
    big.data.resize(kBusMaxData);
    EXPECT_TRUE(EncodeBusFrame(big));
}

TEST(MessageBusFrame, ReplyIsASignedLittleEndianInt64)
{
    uint8_t reply[kBusReplySize];
    EncodeBusReply(-2, reply);
    // -2 in two's complement is FE followed by seven FF bytes.
    EXPECT_EQ(reply[0], 0xFE);
    EXPECT_EQ(reply[7], 0xFF);
    EXPECT_EQ(DecodeBusReply(reply), -2);
}

}  // namespace
}  // namespace velmora
