/*
 * Checks the LZH container decoder and the capture unmasking that reads its output. Containers
 * come from three places: LzhCompress for whole round trips, LzhContainer for a chosen declared
 * size around a raw stream, and TLzhStreamWriter for chosen literals and matches. Each is decoded
 * by LzhDecompress, or by DecodeCopyDataContainer for the full path to a capture, and checked by
 * status and bytes. Every failing status must come with empty data. The unmask tests build decoded
 * bytes with MaskCapture or by hand and check the mask halves, the level count and the
 * 1024-duration cap.
 */
#include <gtest/gtest.h>

#include <random>

#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/lzh_decompress.h"
#include "tools/lzh_compress/lzh_compress.h"

namespace velmora {
namespace {

// Gives the same bytes for the same seed, so a failing case reproduces. Values fall in
// 0..alphabet-1, and alphabet must be at least 1. A small alphabet such as 4 gives data the
// compressor can match; 256 gives data with few repeats.
Bytes RandomBytes(size_t n, uint32_t seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> d(0, alphabet - 1);
    Bytes out(n);
    for (auto& b : out) {
        b = static_cast<uint8_t>(d(rng));
    }
    return out;
}

// Cycles through unit until exactly n bytes exist, so the last copy may be cut short:
// Repeat("abc", 5) gives "abcab". unit must not be empty, because its size is the modulus.
Bytes Repeat(const std::string& unit, size_t n)
{
    Bytes out;
    while (out.size() < n) {
        out.push_back(static_cast<uint8_t>(unit[out.size() % unit.size()]));
    }
    return out;
}

// Streams worked out by hand from the initial tree, where leaf x hangs under
// node 314 + x / 2 and an odd node is a right child (bit 1).
TEST(LzhDecompress, HandCodedStreams)
{
    // Each case holds the declared size, the raw bit stream after the header and the bytes it must
    // decode to.
    struct Case {
        const char* what;
        uint32_t size;
        Bytes stream;
        Bytes decoded;
    } cases[] = {
        // Literal 0x00: path 625 623 618 608 588 549 471 314 0 -> 110001100.
        {"literal 0", 1, {0xC6, 0x00}, {0x00}},
        // Literal 'A' (65): 625 623 619 610 592 557 487 346 65 -> 111001101.
        {"literal A", 1, {0xE6, 0x80}, {'A'}},
        // Match of length 3 (symbol 256, 10001100) at position 0 (000 000000):
        // the byte before the first write position, a blank.
        {"match of blanks", 3, {0x8C, 0x00, 0x00}, {' ', ' ', ' '}},
    };
    // Each stream is checked both ways: the decoder must produce the bytes, and the encoder must
    // rebuild the stream from them.
    for (const Case& c : cases) {
        // LzhContainer puts a header declaring c.size in front of the raw stream.
        const TLzhResult r = LzhDecompress(LzhContainer(c.size, c.stream));
        EXPECT_EQ(r.Status, TLzhStatus::Ok) << c.what;
        EXPECT_EQ(r.Data, c.decoded) << c.what;
        // The test-side encoder writes the same bits.
        EXPECT_EQ(LzhEncodeStream(c.decoded), c.stream) << c.what;
    }
}

// Cases cover a single byte, blanks that match the ring's starting content, runs and periods, data
// that wraps the ring, a tree rebuild and the largest size the decoder accepts.
TEST(LzhDecompress, RoundTrips)
{
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"one byte", {0x7F}},
        {"three bytes", {1, 2, 3}},
        {"leading blanks", Repeat(" ", 100)},
        {"zeros 4100", Bytes(4100, 0)},
        {"short period", Repeat("abc", 4100)},
        {"long period", Repeat("The quick brown fox jumps over the lazy dog. ", 4100)},
        {"random 4100", RandomBytes(4100, 1)},
        {"few symbols 4100", RandomBytes(4100, 2, 4)},
        {"ring wraps", RandomBytes(9000, 3, 16)},
        // More than 0x8000 coded symbols: the tree is rebuilt on the way.
        {"tree rebuilt", RandomBytes(40000, 4)},
        {"largest allowed", RandomBytes(kLzhMaxDecodedSize, 5, 3)},
    };
    for (const Case& c : cases) {
        // Compress, then decode: the output must equal the input byte for byte.
        const Bytes container = LzhCompress(c.data);
        const TLzhResult r = LzhDecompress(container);
        ASSERT_EQ(r.Status, TLzhStatus::Ok) << c.what;
        EXPECT_EQ(r.Data, c.data) << c.what;
    }
    // A capture's worth of durations compresses.
    EXPECT_LT(LzhCompress(Repeat("abc", 4100)).size(), 400u);
}

// A declared size of 0 is accepted with no stream bytes at all.
TEST(LzhDecompress, DeclaredSizeZeroDecodesToNothing)
{
    const TLzhResult r = LzhDecompress(LzhContainer(0, {}));
    EXPECT_EQ(r.Status, TLzhStatus::Ok);
    EXPECT_TRUE(r.Data.empty());
}

TEST(LzhDecompress, MagicIsComparedByteForByte)
{
    // Each byte of the magic is damaged in turn, so a check of only part of the magic would fail
    // one of these cases.
    const Bytes good = LzhCompress(Repeat("xy", 40));
    for (size_t i = 0; i < kLzhMagic.size(); ++i) {
        Bytes bad = good;
        bad[i] ^= 0x20;  // case flip for the letters
        EXPECT_EQ(LzhDecompress(bad).Status, TLzhStatus::BadMagic) << i;
    }
    // Input too short to hold the magic is reported as BadMagic, not as a truncation.
    EXPECT_EQ(LzhDecompress(Bytes{}).Status, TLzhStatus::BadMagic);
    EXPECT_EQ(LzhDecompress(Bytes(good.begin(), good.begin() + 9)).Status, TLzhStatus::BadMagic);
}

TEST(LzhDecompress, RefusesBadHeadersAndStreams)
{
    // An 8-symbol alphabet gives a stream long enough to cut at many places.
    const Bytes data = RandomBytes(300, 7, 8);
    const Bytes good = LzhCompress(data);
    // Prefixes from 10 bytes up to one short of the header give TruncatedHeader, while the 9-byte
    // prefix above gave BadMagic.
    for (size_t cut = 10; cut < kLzhHeaderSize; ++cut) {
        EXPECT_EQ(LzhDecompress(Bytes(good.begin(), good.begin() + cut)).Status, TLzhStatus::TruncatedHeader) << cut;
    }
    // Every cut of the stream is noticed, down to its last byte.
    for (size_t cut = kLzhHeaderSize; cut < good.size(); ++cut) {
        const TLzhResult r = LzhDecompress(Bytes(good.begin(), good.begin() + cut));
        EXPECT_EQ(r.Status, TLzhStatus::TruncatedStream) << cut;
        EXPECT_TRUE(r.Data.empty());
    }
    // So is a declared size beyond what the stream holds.
    const Bytes stream(good.begin() + kLzhHeaderSize, good.end());
    // The stream itself is whole, but it runs out 40 bytes before the declared size.
    EXPECT_EQ(LzhDecompress(LzhContainer(static_cast<uint32_t>(data.size() + 40), stream)).Status,
              TLzhStatus::TruncatedStream);
    // Sizes above the limit are refused before decoding anything.
    EXPECT_EQ(LzhDecompress(LzhContainer(kLzhMaxDecodedSize + 1, stream)).Status, TLzhStatus::TooLarge);
    // The stream is empty, so TooLarge here shows the size check runs before any stream byte is
    // read.
    EXPECT_EQ(LzhDecompress(LzhContainer(0xFFFFFFFFu, {})).Status, TLzhStatus::TooLarge);
    // The second argument lowers the limit: a declared size of 100 against a limit of 99 is
    // refused.
    EXPECT_EQ(LzhDecompress(LzhContainer(100, stream), 99).Status, TLzhStatus::TooLarge);
}

TEST(LzhDecompress, LastMatchRunsPastTheDeclaredSize)
{
    TLzhStreamWriter w;
    w.Literal('q');
    w.Match(0, 10);
    // The declared size is 2, yet the match of 10 after the literal is finished in full. The match
    // copies the byte just written over and over, so the output is 11 'q'.
    const TLzhResult r = LzhDecompress(LzhContainer(2, w.Finish()));
    ASSERT_EQ(r.Status, TLzhStatus::Ok);
    EXPECT_EQ(r.Data, Bytes(11, 'q'));
}

TEST(LzhDecompress, UnwrittenRingTailReadsZeroEveryTime)
{
    // Position 4095 starts at the first write position itself, which no
    // stream has written yet. Decode something that fills that part of the
    // ring first: nothing of it may leak into the next decode.
    ASSERT_EQ(LzhDecompress(LzhCompress(Bytes(200, 'Z'))).Status, TLzhStatus::Ok);
    TLzhStreamWriter w;
    // Reads 5 bytes starting at ring position 4095 without writing anything first.
    w.Match(4095, 5);
    const TLzhResult r = LzhDecompress(LzhContainer(5, w.Finish()));
    ASSERT_EQ(r.Status, TLzhStatus::Ok);
    // Zeros, not 'Z': the earlier decode's ring content does not carry into this call.
    EXPECT_EQ(r.Data, Bytes(5, 0));
}

// MaskCapture lays out the masked durations, the mask halves and the given padding. Padding of 1
// to 3 bytes must not change the unmasked result.
TEST(CopyDataCapture, UnmasksTheDurations)
{
    const std::vector<int32_t> levels = {9000, 4500, 560, 560, 560, 1690, 560};
    struct Case {
        uint32_t mask;
        size_t padding;
    } cases[] = {{0, 0}, {0x12345678, 0}, {0xFFFFFFFF, 1}, {0xA5A50F0F, 2}, {0x00010000, 3}};
    for (const Case& c : cases) {
        const Bytes decoded = MaskCapture(levels, c.mask, c.padding);
        // Each level takes 4 bytes, the two mask halves take 4 more, and then the padding follows.
        ASSERT_EQ(decoded.size(), 4 * levels.size() + 4 + c.padding);
        TCopyDataCapture capture;
        ASSERT_TRUE(UnmaskCopyDataCapture(decoded, capture));
        EXPECT_EQ(capture.Mask, c.mask);
        EXPECT_EQ(capture.LevelsSent, levels.size());
        EXPECT_EQ(capture.Durations, levels) << std::hex << c.mask << " padding " << c.padding;
    }
}

TEST(CopyDataCapture, MaskHalvesComeFromBothEnds)
{
    // S = 10: MaskLow 0x0201, one duration, MaskHigh 0x0807.
    const Bytes decoded = {0x01, 0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x07, 0x08};
    TCopyDataCapture capture;
    ASSERT_TRUE(UnmaskCopyDataCapture(decoded, capture));
    // The first two bytes give the low half and the last two give the high half, each
    // little-endian.
    EXPECT_EQ(capture.Mask, 0x08070201u);
    ASSERT_EQ(capture.Durations.size(), 1u);
    // 0x44332211 ^ 0x08070201; bytes 6 and 7 are ignored.
    EXPECT_EQ(capture.Durations[0], static_cast<int32_t>(0x4C342010u));
}

// The level count is (size - 4) / 4, rounded down, and sizes under 4 fail. For example, 11 bytes
// gives 7 / 4 = 1 level, and 4104 gives 1025, which is stored as 1024.
TEST(CopyDataCapture, CountsFromTheDecodedSize)
{
    struct Case {
        size_t size;
        bool ok;
        size_t levels;
    } cases[] = {{0, false, 0}, {1, false, 0}, {3, false, 0}, {4, true, 0}, {7, true, 0},
                 {8, true, 1},  {11, true, 1}, {12, true, 2}, {4100, true, 1024}, {4104, true, 1024}};
    for (const Case& c : cases) {
        TCopyDataCapture capture;
        EXPECT_EQ(UnmaskCopyDataCapture(Bytes(c.size, 0), capture), c.ok) << c.size;
        EXPECT_EQ(capture.Durations.size(), c.levels) << c.size;
    }
    TCopyDataCapture capture;
    // 6004 bytes declare 1500 levels: LevelsSent keeps the full count while Durations holds only
    // the first 1024.
    ASSERT_TRUE(UnmaskCopyDataCapture(Bytes(4 * 1500 + 4, 0), capture));
    EXPECT_EQ(capture.LevelsSent, 1500u);
    EXPECT_EQ(capture.Durations.size(), 1024u);
}

TEST(CopyDataCapture, WholeContainer)
{
    std::vector<int32_t> levels;
    for (int i = 0; i < 1100; ++i) {
        // A mix of 560 and 1690 with 1100 levels, more than the 1024 kept.
        levels.push_back(i % 2 == 0 ? 560 : (i % 4 == 1 ? 560 : 1690));
    }
    // BuildCaptureContainer masks the levels with the given mask and compresses them into a
    // container.
    TCopyDataResult r = DecodeCopyDataContainer(BuildCaptureContainer(levels, 0xDEADBEEF));
    ASSERT_EQ(r.Status, TCopyDataStatus::Ok);
    EXPECT_EQ(r.Capture.LevelsSent, 1100u);
    EXPECT_EQ(r.Capture.Durations, std::vector<int32_t>(levels.begin(), levels.begin() + 1024));

    struct Case {
        const char* what;
        Bytes container;
        TCopyDataStatus status;
    } cases[] = {
        {"empty capture", BuildCaptureContainer({}, 0x1234), TCopyDataStatus::Ok},
        {"declared size 0", LzhContainer(0, {}), TCopyDataStatus::TooShort},
        {"three bytes", LzhCompress({1, 2, 3}), TCopyDataStatus::TooShort},
        {"bad magic", Bytes{'k', 'e', 'm'}, TCopyDataStatus::BadMagic},
        {"cut header", Bytes(kLzhMagic.begin(), kLzhMagic.end()), TCopyDataStatus::TruncatedHeader},
        {"too large", LzhContainer(kLzhMaxDecodedSize + 1, {}), TCopyDataStatus::TooLarge},
        {"cut stream", LzhContainer(100, {0xC6}), TCopyDataStatus::TruncatedStream},
    };
    // LZH failures map to the matching TCopyDataStatus. Decoded data shorter than 4 bytes gives
    // TooShort, because the unmask needs at least the mask halves.
    for (const Case& c : cases) {
        r = DecodeCopyDataContainer(c.container);
        EXPECT_EQ(r.Status, c.status) << c.what;
        if (r.Status != TCopyDataStatus::Ok) {
            EXPECT_TRUE(r.Capture.Durations.empty()) << c.what;
        }
    }
}

}  // namespace
}  // namespace velmora
