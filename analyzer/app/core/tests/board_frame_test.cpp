/*
 * Checks how TSamplerLink turns a serial byte stream into board frames: tick-count conversion,
 * unscrambling, the raw16, delta and nibble payloads, the noise rule, the timing echo, the
 * checksum, and resynchronising after line glitches. Frames are built with BuildSamplerFrame over
 * CountedBody or NibbleBody, fed with Append and read one per Step; each step reports Frame,
 * Dropped or Waiting, and QueuedBytes shows what the link still holds. Echoes of kTiming's timer16
 * or timer24 need no timing resend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "analyzer/app/core/board_protocol.h"
#include "analyzer/app/core/copy_data_capture.h"
#include "analyzer/app/core/sampler_frame.h"
#include "analyzer/app/core/wave_record.h"

namespace velmora {
namespace {

// Both capture sources fill a TWaveRecord.
static_assert(kMaxCaptureLevels == kMaxLevels && kCopyDataMaxLevels == kMaxLevels);

// The timing the window holds at 32 ms: timer16 36044, timer24 32537.
const TBoardTiming kTiming{32000, 36044, 32537};

// Packs each value low byte first into a counted raw16 body; default keys 0x3C and 0xA5.
Bytes Raw16Frame(uint16_t echo, std::initializer_list<uint16_t> values, uint8_t key1 = 0x3C, uint8_t key2 = 0xA5)
{
    Bytes data;
    for (uint16_t v : values) {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    }
    return BuildSamplerFrame(frRaw16, CountedBody(echo, data), key1, key2);
}

// A counted delta body around groups that are already encoded, with fixed keys.
Bytes DeltaFrame(uint16_t echo, const Bytes& groups)
{
    return BuildSamplerFrame(frDelta, CountedBody(echo, groups), 0x11, 0xEE);
}

// Appends and takes one step, as one serial tick would.
TFrameStep Feed(TSamplerLink& link, const Bytes& bytes, const TBoardTiming& timing = kTiming)
{
    link.Append(bytes);
    return link.Step(timing);
}

TEST(BoardTickConversion, TruncatesTheProductWithTheTick)
{
    struct Case {
        uint32_t v;
        int32_t raw16;
        int64_t delta;
    } cases[] = {
        {0, 0, 0},        {1, 2, 1},          {100, 217, 108},     {288, 624, 312},
        {576, 1249, 624}, {1000, 2170, 1085}, {32767, 71108, 35554},
        {357, 774, 387},  {16741, 36330, 18165},
    };
    // Each count goes through both conversions; raw16 gives about twice the delta figure, as 100
    // counts give 217 and 108.
    for (const Case& c : cases) {
        EXPECT_EQ(Raw16CountToUs(c.v), c.raw16) << c.v;
        EXPECT_EQ(DeltaCountToUs(c.v), c.delta) << c.v;
    }
    // The largest sum 1024 delta groups can reach.
    EXPECT_EQ(DeltaCountToUs(4294966272u), (625 * int64_t{4294966272} - 1) / 576);
}

TEST(BoardUnscramble, RunsBothPassesOverTheScrambledBytes)
{
    struct Case {
        Bytes in;
        Bytes out;
    } cases[] = {
        // Keys 0: the key grows 1, 3, 7, 15 and the second pass feeds on
        // the first pass's output.
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 7, 11, 0, 0, 0}},
        // Key 0x80 rotates into bit 0; the keys and the sum stay as they are.
        {{0xFF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0x80, 0, 0}, {0xFF, 0x6D, 0xB2, 0x4D, 0xF1, 0x9A, 0x80, 0, 0}},
    };
    for (Case& c : cases) {
        // Unscrambles in place; each case compares the whole payload, keys and sum included.
        UnscramblePayload(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(BoardFrame, Raw16ValuesIgnoreBit15)
{
    TSamplerLink link;
    // 0x8000 | 1000 reads as 1000 and gives 2170 like 1000 in the conversion table; 32767 is the
    // largest 15-bit value.
    const TFrameStep step = Feed(link, Raw16Frame(36044, {1, 100, 0x8000 | 1000, 32767}));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Type, frRaw16);
    EXPECT_EQ(step.Frame.Echo, 36044);
    EXPECT_EQ(step.Frame.Durations, (std::vector<int32_t>{2, 217, 2170, 71108}));
    EXPECT_TRUE(step.Accepted);
    EXPECT_FALSE(step.ResendTiming);
    EXPECT_EQ(link.QueuedBytes(), 0u);
}

TEST(BoardFrame, Raw16OddCountDropsTheHalfValue)
{
    Bytes data = {100, 0, 200, 0, 7};  // n = 5: two values
    TSamplerLink link;
    const TFrameStep step = Feed(link, BuildSamplerFrame(frRaw16, CountedBody(1, data), 0, 0));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    // Values 100 and 200 convert; the lone trailing byte 7 is not a value.
    EXPECT_EQ(step.Frame.Durations, (std::vector<int32_t>{217, 434}));
}

TEST(BoardFrame, DeltaGroupsOfOneTwoAndThreeBytes)
{
    TSamplerLink link;
    // 0x64 is one group of 100; 0x81 0x02 is 1 + 2 * 128 = 257; 0x80 0x80 0x01 is 0 + 0 * 128 + 1
    // * 16384 = 16384. The running sums convert to 108, 387 and 18165 us, and each duration is the
    // difference from the one before, giving 108, 279 and 17778.
    const TFrameStep step = Feed(link, DeltaFrame(32537, {0x64, 0x81, 0x02, 0x80, 0x80, 0x01}));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Type, frDelta);
    // Cumulative counts 100, 357, 16741.
    EXPECT_EQ(step.Frame.Durations, (std::vector<int32_t>{108, 279, 17778}));
    EXPECT_TRUE(step.Accepted);
    EXPECT_FALSE(step.ResendTiming);  // echo is timer24
}

TEST(BoardFrame, DeltaThirdByteKeepsAllEightBits)
{
    Bytes groups;
    // The third byte carries all eight bits: 127 + 127 * 128 + 255 * 16384 = 0x3FFFFF. 200 takes
    // two bytes, 0xC8 (72 with the continue bit) and 0x01.
    AppendDeltaGroup(groups, 0x3FFFFF);  // 0xFF 0xFF 0xFF
    AppendDeltaGroup(groups, 5);
    AppendDeltaGroup(groups, 200);
    EXPECT_EQ(groups, (Bytes{0xFF, 0xFF, 0xFF, 0x05, 0xC8, 0x01}));
    TSamplerLink link;
    const TFrameStep step = Feed(link, DeltaFrame(0, groups));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    const int64_t t1 = DeltaCountToUs(0x3FFFFF);
    const int64_t t2 = DeltaCountToUs(0x3FFFFF + 5);
    const int64_t t3 = DeltaCountToUs(0x3FFFFF + 205);
    // Durations come from converting running sums and subtracting, so they add up to the
    // conversion of the total count.
    EXPECT_EQ(step.Frame.Durations, (std::vector<int32_t>{int32_t(t1), int32_t(t2 - t1), int32_t(t3 - t2)}));
}

TEST(BoardFrame, DeltaGroupMayEndInTheBytesAfterTheData)
{
    // n = 1 but the byte has bit 7 set: the group takes the next payload
    // bytes (the first key and the sum), still inside the frame.
    TSamplerLink link;
    const Bytes frame = BuildSamplerFrame(frDelta, CountedBody(0, Bytes{0x85}), 0x02, 0x00);
    const TFrameStep step = Feed(link, frame);
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    ASSERT_EQ(step.Frame.Durations.size(), 1u);
    EXPECT_EQ(step.Frame.Durations[0], DeltaCountToUs(5 + 128 * 2));  // key1 0x02 < 0x80
}

TEST(BoardFrame, FramesOfMoreThan1024LevelsAreReadAndCut)
{
    // Low bytes 0x30 and zero high bytes; `extra` adds an odd trailing byte.
    auto raw16 = [](size_t levels, size_t extra) {
        Bytes data(2 * levels + extra, 0);
        for (size_t i = 0; i < data.size(); i += 2) {
            data[i] = 0x30;  // 48 counts: 104 us
        }
        return BuildSamplerFrame(frRaw16, CountedBody(36044, data), 1, 2);
    };
    // Each group repeats `value`; 0x10 takes one byte and 0x4000 three.
    auto delta = [](size_t levels, uint32_t value) {
        Bytes groups;
        for (size_t i = 0; i < levels; ++i) {
            AppendDeltaGroup(groups, value);
        }
        return BuildSamplerFrame(frDelta, CountedBody(36044, groups), 1, 2);
    };
    struct Case {
        const char* what;
        Bytes frame;
        size_t len;
    } cases[] = {
        {"raw16 1100 levels", raw16(1100, 0), 2208},
        {"raw16 1100 levels, n odd", raw16(1100, 1), 2209},
        {"raw16 the longest len", raw16((kMaxSamplerPayload - 8) / 2, 1), kMaxSamplerPayload},
        {"delta 1100 one-byte groups", delta(1100, 0x10), 1108},
        {"delta 1100 three-byte groups", delta(1100, 0x4000), 3308},
    };
    // len is the data plus 8: 2 * 1100 + 8 = 2208, 1100 + 8 = 1108, 3 * 1100 + 8 = 3308; the
    // longest raw16 case reaches kMaxSamplerPayload with an odd byte. Each frame is read whole and
    // cut to kMaxCaptureLevels.
    for (const Case& c : cases) {
        ASSERT_EQ(c.frame.size(), kFrameHeaderSize + c.len) << c.what;
        TSamplerLink link;
        const TFrameStep step = Feed(link, c.frame);
        ASSERT_EQ(step.Status, TFrameStepStatus::Frame) << c.what;
        EXPECT_EQ(step.Frame.Durations.size(), kMaxCaptureLevels) << c.what;
        EXPECT_TRUE(step.Accepted) << c.what;
        EXPECT_EQ(link.QueuedBytes(), 0u) << c.what;
    }
}

TEST(BoardFrame, NibbleCodesLowNibbleFirst)
{
    // Entry i is i + 1 and entry 15 is 255; each duration is the entry times 64 us.
    std::array<uint8_t, 16> table{};
    for (size_t i = 0; i < 16; ++i) {
        table[i] = static_cast<uint8_t>(i + 1);
    }
    table[15] = 255;
    const Bytes codes = {0x21, 0xF0, 0x0F};
    TSamplerLink link;
    const TFrameStep step = Feed(link, BuildSamplerFrame(frNibble, NibbleBody(codes, table), 0x77, 0x99));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Type, frNibble);
    // 0x21 gives nibbles 1 then 2, entries 2 and 3, so 128 and 192; 0xF0 gives 0 then 15, so 64
    // and 255 * 64 = 16320; 0x0F the reverse.
    EXPECT_EQ(step.Frame.Durations, (std::vector<int32_t>{128, 192, 64, 16320, 16320, 64}));
    // No echo in this frame type: it reports timer16 and never asks again.
    EXPECT_EQ(step.Frame.Echo, kTiming.BoardTimer16);
    EXPECT_FALSE(step.ResendTiming);
}

TEST(BoardFrame, NibbleCountIsTheByteAsReceived)
{
    std::array<uint8_t, 16> table{};
    table.fill(10);
    TSamplerLink link;
    // 112 code bytes of two levels each make 224 levels; the frame is 4 header bytes and a
    // 133-byte body.
    const Bytes frame = BuildSamplerFrame(frNibble, NibbleBody(Bytes(112, 0x00), table), 0x5A, 0xC3);
    ASSERT_EQ(frame.size(), 4u + 133u);
    EXPECT_EQ(frame[4 + 129], 112);  // on the wire, not scrambled
    const TFrameStep step = Feed(link, frame);
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Durations.size(), 224u);
}

TEST(BoardFrame, NoiseRuleOnShortCaptures)
{
    struct Case {
        std::vector<int32_t> d;
        bool accepted;
    } cases[] = {
        {{}, false},
        {{9000}, false},
        {{150, 4000}, false},
        {{200, 4000}, false},
        {{201, 4000}, true},
        {{250, 4000}, true},
        {{65600, 4000}, false},  // low 16 bits 64
        {{65536 + 201, 4000}, true},
        {{0, 0, 0}, true},
    };
    // Two-level captures are judged by the first level: above 200 passes, 200 and below fails, and
    // only its low 16 bits count, so 65600 (low bits 64) fails while 65536 + 201 passes. Empty and
    // single-level captures fail; the three zeros pass.
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptedCapture(c.d), c.accepted) << (c.d.empty() ? -1 : c.d[0]) << " n=" << c.d.size();
    }
    // Through a frame: 250 us is 116 counts (2 * 116 * tick = 251.7 -> 251).
    TSamplerLink link;
    TFrameStep step = Feed(link, Raw16Frame(36044, {116, 1000}));
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Durations[0], 251);
    EXPECT_TRUE(step.Accepted);
    step = Feed(link, Raw16Frame(36044, {69, 1000}));  // 149 us
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_FALSE(step.Accepted);
}

TEST(BoardFrame, EchoDifferentFromBothTimersAsksForTheTiming)
{
    struct Case {
        uint16_t echo;
        std::initializer_list<uint16_t> values;
        bool resend;
    } cases[] = {
        {36044, {100, 100, 100}, false},
        {32537, {100, 100, 100}, false},
        {12345, {100, 100, 100}, true},
        {12345, {10}, true},  // also for a capture the noise rule drops
    };
    // An echo of either timer in kTiming needs no resend; any other echo asks for the timing, even
    // when the capture is dropped as noise.
    for (const Case& c : cases) {
        TSamplerLink link;
        const TFrameStep step = Feed(link, Raw16Frame(c.echo, c.values));
        ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
        EXPECT_EQ(step.ResendTiming, c.resend) << c.echo;
    }
    EXPECT_TRUE(EchoNeedsTimingResend(1, kTiming));
    EXPECT_FALSE(EchoNeedsTimingResend(36044, kTiming));
}

TEST(BoardFrame, SumCoversKeysAndWrapsAt65536)
{
    // 600 data bytes: the wire bytes add up to far more than 65535.
    Bytes data(600, 0xF0);
    const Bytes frame = BuildSamplerFrame(frRaw16, CountedBody(0, data), 0xFF, 0xFF);
    // Adds the wire bytes from offset 4, after the header, up to but not including the two sum
    // bytes at the end; 600 bytes of 0xF0 alone pass 65535, so the frame is only read if the sum
    // wraps.
    uint32_t total = 0;
    for (size_t i = 4; i + 2 < frame.size(); ++i) {
        total += frame[i];
    }
    ASSERT_GT(total, 65535u);
    TSamplerLink link;
    EXPECT_EQ(Feed(link, frame).Status, TFrameStepStatus::Frame);

    // Any changed byte of the payload, keys and sum included, fails the sum:
    // the frame is not read, and the one behind it is.
    const Bytes good = Raw16Frame(36044, {100, 200, 300});
    const Bytes next = DeltaFrame(12345, {0x64, 0x64, 0x64});
    // Flips one bit at each payload position; the damaged frame yields nothing, and the delta
    // frame after it is read in the same step, leaving an empty queue.
    for (size_t at = 4; at < good.size(); ++at) {
        Bytes stream = good;
        stream[at] ^= 0x01;
        stream.insert(stream.end(), next.begin(), next.end());
        TSamplerLink l;
        const TFrameStep step = Feed(l, stream);
        ASSERT_EQ(step.Status, TFrameStepStatus::Frame) << at;
        EXPECT_EQ(step.Frame.Type, frDelta) << at;
        EXPECT_EQ(l.QueuedBytes(), 0u) << at;
        EXPECT_EQ(l.Step(kTiming).Status, TFrameStepStatus::Waiting) << at;
    }
}

// Header for a frame of the given type and payload length, then the payload.
Bytes RawFrame(uint8_t type, const Bytes& payload)
{
    // Type and length are taken as given; the length goes low byte first.
    Bytes f = {0xAA, type, static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8)};
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

// A payload with a correct sum around the given (already scrambled) middle.
Bytes SummedPayload(Bytes s)
{
    uint32_t sum = 0;
    for (uint8_t b : s) {
        sum += b;
    }
    // The sum is appended low byte first, the form the link accepts as a correct sum.
    s.push_back(static_cast<uint8_t>(sum));
    s.push_back(static_cast<uint8_t>(sum >> 8));
    return s;
}

TEST(BoardFrame, AFrameTooShortForWhatItDeclaresIsDroppedWholeAndTheNextOneIsRead)
{
    // n claims 3 data bytes but the frame has room for 2 (len = n + 7).
    Bytes claimsThree = CountedBody(0, Bytes{1, 2, 3});
    claimsThree.pop_back();
    Bytes nibbleCount = NibbleBody(Bytes{}, std::array<uint8_t, 16>{});
    // A 140-byte body plus four bytes of keys and sum gives len 144.
    nibbleCount.resize(140, 0);
    nibbleCount[kNibbleCountOffset - 1] = 150;  // m + 1 > len 144
    struct Case {
        const char* what;
        Bytes frame;
        TFrameDrop drop;
    } cases[] = {
        {"len below n + 8", BuildSamplerFrame(frRaw16, claimsThree, 0, 0), TFrameDrop::ShortForCount},
        {"nibble below 133", BuildSamplerFrame(frNibble, Bytes(100, 0), 1, 2), TFrameDrop::ShortNibble},
        {"nibble below m + 1", BuildSamplerFrame(frNibble, nibbleCount, 1, 2), TFrameDrop::ShortNibble},
    };
    const Bytes next = Raw16Frame(36044, {500, 500, 500});
    for (const Case& c : cases) {
        TSamplerLink link;
        Bytes stream = c.frame;
        stream.insert(stream.end(), next.begin(), next.end());
        link.Append(stream);
        const TFrameStep bad = link.Step(kTiming);
        EXPECT_EQ(bad.Status, TFrameStepStatus::Dropped) << c.what;
        EXPECT_EQ(bad.Drop, c.drop) << c.what;
        EXPECT_EQ(bad.FrameBytes, c.frame.size()) << c.what;
        EXPECT_FALSE(bad.ResendTiming) << c.what;
        EXPECT_EQ(link.QueuedBytes(), next.size()) << c.what;  // exactly its own bytes went
        const TFrameStep good = link.Step(kTiming);
        EXPECT_EQ(good.Status, TFrameStepStatus::Frame) << c.what;
    }
}

// Frames of each type: 1024 raw16 values, 1024 three-byte delta groups,
// 112 packed nibble bytes.
Bytes LongFrame(TSamplerFrameType type)
{
    if (type == frRaw16) {
        Bytes data;
        for (size_t i = 0; i < kMaxCaptureLevels; ++i) {
            data.push_back(static_cast<uint8_t>(i));
            // High byte 0x40 | i >> 8 keeps each value distinct, between 16384 and 17407 counts.
            data.push_back(static_cast<uint8_t>(0x40 | (i >> 8)));
        }
        return BuildSamplerFrame(frRaw16, CountedBody(36044, data), 0x5A, 0xC3);
    }
    if (type == frDelta) {
        Bytes groups;
        for (size_t i = 0; i < kMaxCaptureLevels; ++i) {
            // Values of 0x4000 and above need the three-byte form.
            AppendDeltaGroup(groups, 0x4000 + static_cast<uint32_t>(i));
        }
        return BuildSamplerFrame(frDelta, CountedBody(36044, groups), 0x5A, 0xC3);
    }
    std::array<uint8_t, 16> table{};
    for (size_t i = 0; i < 16; ++i) {
        table[i] = static_cast<uint8_t>(10 + i);
    }
    // Each 0x5F byte gives entries 25 then 15, that is 1600 and 960 us.
    return BuildSamplerFrame(frNibble, NibbleBody(Bytes(112, 0x5F), table), 0x5A, 0xC3);
}

Bytes NibbleFrame(uint8_t code, size_t bodySize = kNibbleCountOffset)
{
    std::array<uint8_t, 16> table{};
    table.fill(4);  // 256 us: two levels pass the noise rule
    Bytes body = NibbleBody(Bytes{code}, table);
    // Resized to `bodySize` with zero padding; the 150 case makes a nibble frame longer than 133
    // bytes.
    body.resize(bodySize, 0);
    return BuildSamplerFrame(frNibble, body, 9, 8);
}

TEST(BoardLink, LongFramesCompleteAcrossTicks)
{
    // Data that, with the counted layout's 8 extra bytes, reaches len kMaxSamplerPayload.
    Bytes longest(kMaxSamplerPayload - 8, 0x11);
    struct Case {
        const char* what;
        Bytes frame;
        size_t levels;
    } cases[] = {
        {"raw16 1024 levels", LongFrame(frRaw16), 1024},
        {"delta 1024 three-byte groups", LongFrame(frDelta), 1024},
        {"nibble 224 levels", LongFrame(frNibble), 224},
        {"nibble longer than 133", NibbleFrame(0x11, 150), 2},
        {"raw16 of len 65535", BuildSamplerFrame(frRaw16, CountedBody(36044, longest), 0x5A, 0xC3), 1024},
    };
    for (const Case& c : cases) {
        const Bytes& frame = c.frame;
        TSamplerLink link;
        TFrameStep step;
        // Feeds one serial chunk per step; until the last chunk the link waits and keeps every
        // byte, so a long frame is never given up early.
        for (size_t at = 0; at < frame.size(); at += kSerialReadChunk) {
            link.Append(std::span(frame).subspan(at, std::min(kSerialReadChunk, frame.size() - at)));
            step = link.Step(kTiming);
            if (at + kSerialReadChunk < frame.size()) {
                ASSERT_EQ(step.Status, TFrameStepStatus::Waiting) << c.what << " at " << at;
                ASSERT_EQ(link.QueuedBytes(), at + kSerialReadChunk) << c.what;  // nothing of it goes
            }
        }
        ASSERT_EQ(step.Status, TFrameStepStatus::Frame) << c.what;
        EXPECT_EQ(step.FrameBytes, frame.size()) << c.what;
        EXPECT_EQ(step.Frame.Durations.size(), c.levels) << c.what;
        EXPECT_EQ(link.QueuedBytes(), 0u) << c.what;
    }
}

// A stream of line glitches and frames, read in ticks of a given size.
struct StreamPart {
    Bytes bytes;
    bool frame = false;  // a frame that must be read
};

// Bytes not expected to come out as a frame.
StreamPart Glitch(Bytes bytes)
{
    return {std::move(bytes), false};
}

// A frame that must be read, in stream order.
StreamPart Good(Bytes bytes)
{
    return {std::move(bytes), true};
}

TEST(BoardLink, ALineGlitchCostsAtMostTheFrameItLandsIn)
{
    const Bytes raw16 = Raw16Frame(36044, {500, 500, 500});
    const Bytes delta = DeltaFrame(36044, {0x64, 0x81, 0x02, 0x80, 0x80, 0x01});
    const Bytes nibble = NibbleFrame(0x21);
    const Bytes longRaw16 = LongFrame(frRaw16);
    // A frame with glitch bytes in it: its sum fails.
    Bytes hit = Raw16Frame(36044, {700, 700, 700});
    hit[9] ^= 0x40;
    // Glitch bytes within a frame: it is longer than its header says.
    Bytes stretched = DeltaFrame(36044, {1, 2, 3, 4});
    const Bytes inside = {0xAA, 0xAA, 0x08, 0x08};
    stretched.insert(stretched.begin() + 8, inside.begin(), inside.end());

    struct Case {
        const char* what;
        std::vector<StreamPart> parts;
    } cases[] = {
        {"no glitch", {Good(raw16), Good(delta), Good(nibble)}},
        {"raw16 header of 2056 (AAAA0808)", {Glitch({0xAA, 0xAA, 0x08, 0x08}), Good(raw16), Good(delta), Good(nibble)}},
        {"delta header of 3080 (AABB080C)", {Glitch({0xAA, 0xBB, 0x08, 0x0C}), Good(nibble), Good(raw16), Good(delta)}},
        {"nibble header of 133", {Glitch({0xAA, 0xCC, 0x85, 0x00}), Good(delta), Good(raw16), Good(nibble)}},
        {"raw16 header of 65535", {Glitch({0xAA, 0xAA, 0xFF, 0xFF}), Good(raw16), Good(longRaw16), Good(delta)}},
        {"delta header of 65535", {Glitch({0xAA, 0xBB, 0xFF, 0xFF}), Good(delta), Good(nibble)}},
        {"nibble header of 65535", {Glitch({0xAA, 0xCC, 0xFF, 0xFF}), Good(nibble), Good(raw16)}},
        {"header too short for a frame", {Glitch({0xAA, 0xAA, 0x05, 0x00}), Good(raw16), Good(delta)}},
        {"len 7 with a sum that verifies", {Glitch(RawFrame(0xBB, SummedPayload({1, 2, 3, 4, 5}))), Good(raw16)}},
        {"len 0", {Glitch(RawFrame(0xAA, {})), Good(nibble)}},
        {"nibble of 133 with a wrong sum", {Glitch(RawFrame(0xCC, Bytes(133, 0x01))), Good(delta)}},
        {"header of 8 ending inside the frame", {Glitch({0xAA, 0xBB, 0x08, 0x00}), Good(delta), Good(raw16)}},
        {"header and bytes", {Glitch({0xAA, 0xAA, 0x40, 0x00, 0x13, 0x55}), Good(raw16), Good(nibble)}},
        {"several in a row",
         {Glitch({0xAA, 0xAA, 0x08, 0x08, 0xAA, 0xBB, 0xFF, 0x07, 0xAA, 0xCC, 0x90, 0x00, 0xAA, 0xAA, 0x0C, 0x00}),
          Good(delta), Good(raw16), Good(nibble)}},
        {"several apart",
         {Glitch({0xAA, 0xAA, 0x08, 0x08}), Good(raw16), Glitch({0xAA, 0xBB, 0x08, 0x0C}), Good(delta),
          Glitch({0xAA, 0xCC, 0xFF, 0xFF}), Good(nibble)}},
        {"a frame the glitch hit", {Good(raw16), Glitch(hit), Good(delta), Good(nibble)}},
        {"a frame with a header inside", {Good(nibble), Glitch(stretched), Good(raw16), Good(delta)}},
        {"a frame cut short", {Glitch(Bytes(longRaw16.begin(), longRaw16.begin() + 300)), Good(delta), Good(raw16)}},
        // Glitch bytes that make a header out of the start of the next frame:
        // long frames behind let that header complete before the end.
        {"one 0xAA before raw16", {Glitch({0xAA}), Good(raw16), Good(longRaw16), Good(longRaw16), Good(delta)}},
        {"one 0xAA before delta", {Glitch({0xAA}), Good(delta), Good(longRaw16), Good(longRaw16), Good(nibble)}},
        {"one 0xAA before nibble", {Glitch({0xAA}), Good(nibble), Good(longRaw16), Good(longRaw16), Good(raw16)}},
        {"0xAA 0xAA before raw16", {Glitch({0xAA, 0xAA}), Good(raw16), Good(longRaw16), Good(longRaw16), Good(delta)}},
        {"0xAA 0xBB before delta", {Glitch({0xAA, 0xBB}), Good(delta), Good(longRaw16), Good(longRaw16), Good(raw16)}},
        {"0xAA 0xCC 0x10 before raw16",
         {Glitch({0xAA, 0xCC, 0x10}), Good(raw16), Good(longRaw16), Good(longRaw16), Good(delta)}},
        {"0xAA 0xAA 0x10 before nibble",
         {Glitch({0xAA, 0xAA, 0x10}), Good(nibble), Good(longRaw16), Good(longRaw16), Good(delta)}},
    };
    // Joins the parts and records where each good frame ends; glitch parts only add bytes.
    for (const Case& c : cases) {
        Bytes stream;
        std::vector<size_t> ends;  // where each frame to read ends
        std::vector<Bytes> frames;
        for (const StreamPart& part : c.parts) {
            stream.insert(stream.end(), part.bytes.begin(), part.bytes.end());
            if (part.frame) {
                ends.push_back(stream.size());
                frames.push_back(part.bytes);
            }
        }
        // Also all of it before the first step: every header is complete then.
        for (size_t tick : {size_t{1}, size_t{20}, kSerialReadChunk, stream.size()}) {
            SCOPED_TRACE(testing::Message() << c.what << ", ticks of " << tick << " bytes");
            TSamplerLink link;
            std::vector<size_t> readAt;  // bytes in when each frame was read
            std::vector<TFrameStep> read;
            // In these streams no step may report Dropped: only Frame or Waiting.
            auto step = [&](size_t in) {
                TFrameStep s = link.Step(kTiming);
                EXPECT_NE(s.Status, TFrameStepStatus::Dropped);
                if (s.Status == TFrameStepStatus::Frame) {
                    readAt.push_back(in);
                    read.push_back(std::move(s));
                    return true;
                }
                return false;
            };
            for (size_t at = 0; at < stream.size(); at += tick) {
                const size_t n = std::min(tick, stream.size() - at);
                link.Append(std::span(stream).subspan(at, n));
                step(at + n);
            }
            // Drains frames still queued after the last byte, which matters when the whole stream
            // comes in one tick.
            while (step(stream.size())) {
            }
            EXPECT_EQ(read.size(), frames.size());
            for (size_t i = 0; i < std::min(read.size(), frames.size()); ++i) {
                // frames[i][1] is the type byte of the header.
                EXPECT_EQ(read[i].Frame.Type, frames[i][1]) << "frame " << i;
                EXPECT_EQ(read[i].FrameBytes, frames[i].size()) << "frame " << i;
                EXPECT_TRUE(read[i].Accepted) << "frame " << i;
            }
            // Byte by byte, each frame is read on the tick its last byte comes.
            if (tick == 1) {
                EXPECT_EQ(readAt, ends);
            }
            // Whatever is left must fit in the six bytes the link keeps between ticks.
            EXPECT_LE(link.QueuedBytes(), 6u);
        }
    }
}

// A frame whose wire bytes hold the given bytes at payload offset 5 on: the
// data bytes are chosen one by one so that they scramble into them.
Bytes Raw16FrameCarrying(const Bytes& wire)
{
    // A wire byte depends on the bytes before it only.
    Bytes data(wire.size() + wire.size() % 2 + 4, 0x10);
    for (size_t i = 0; i < wire.size(); ++i) {
        // Rebuilds the frame on each try and raises data[i] until its wire byte matches; the bytes
        // already fixed stay matched, since later bytes cannot change them.
        while (BuildSamplerFrame(frRaw16, CountedBody(36044, data), 0x3C, 0xA5)[kFrameHeaderSize + 5 + i] != wire[i]) {
            ++data[i];
        }
    }
    return BuildSamplerFrame(frRaw16, CountedBody(36044, data), 0x3C, 0xA5);
}

TEST(BoardLink, OfTwoCompleteFramesThatVerifyTheEarlierIsRead)
{
    const Bytes inner = DeltaFrame(12345, {0x64, 0x64, 0x64});
    const Bytes outer = Raw16FrameCarrying(inner);
    ASSERT_TRUE(std::search(outer.begin(), outer.end(), inner.begin(), inner.end()) != outer.end());
    TSamplerLink link;
    // Both frames would verify; the link reads the outer one, which starts first, and the inner
    // goes with it.
    const TFrameStep step = Feed(link, outer);
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Type, frRaw16);
    EXPECT_EQ(step.FrameBytes, outer.size());
    EXPECT_EQ(link.QueuedBytes(), 0u);
}

TEST(BoardLink, SynchronisesPastNoise)
{
    TSamplerLink link;
    // Noise, including a stray 0xAA, before a delta frame.
    Bytes stream = {0x00, 0x13, 0xAA, 0x55};
    const Bytes frame = DeltaFrame(32537, {0x64, 0x64, 0x64});
    stream.insert(stream.end(), frame.begin(), frame.end());
    const TFrameStep step = Feed(link, stream);
    ASSERT_EQ(step.Status, TFrameStepStatus::Frame);
    EXPECT_EQ(step.Frame.Durations.size(), 3u);
    EXPECT_EQ(link.QueuedBytes(), 0u);
}

TEST(BoardLink, KeepsShortQueuesForTheNextTick)
{
    // Six bytes or fewer are never dropped, even when they cannot start a frame.
    TSamplerLink link;
    EXPECT_EQ(Feed(link, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}).Status, TFrameStepStatus::Waiting);
    EXPECT_EQ(link.QueuedBytes(), 6u);
    // A seventh byte lets the noise go down to the last six.
    EXPECT_EQ(Feed(link, {0x07}).Status, TFrameStepStatus::Waiting);
    EXPECT_EQ(link.QueuedBytes(), 6u);
}

TEST(BoardLink, FrameSplitAcrossTicksIsReadWhenComplete)
{
    const Bytes frame = Raw16Frame(36044, {300, 300, 300, 300});
    TSamplerLink link;
    for (size_t i = 0; i + 1 < frame.size(); ++i) {
        EXPECT_EQ(Feed(link, {frame[i]}).Status, TFrameStepStatus::Waiting) << i;
    }
    EXPECT_EQ(Feed(link, {frame.back()}).Status, TFrameStepStatus::Frame);
}

TEST(BoardLink, OneFramePerStep)
{
    Bytes stream = Raw16Frame(36044, {100, 100, 100});
    const Bytes second = DeltaFrame(36044, {1, 2, 3, 4});
    stream.insert(stream.end(), second.begin(), second.end());
    TSamplerLink link;
    link.Append(stream);
    TFrameStep a = link.Step(kTiming);
    EXPECT_EQ(a.Frame.Type, frRaw16);
    // After the first step exactly the second frame remains.
    EXPECT_EQ(link.QueuedBytes(), second.size());
    TFrameStep b = link.Step(kTiming);
    EXPECT_EQ(b.Frame.Type, frDelta);
    EXPECT_EQ(link.Step(kTiming).Status, TFrameStepStatus::Waiting);
}

TEST(BoardLink, BoundedQueueKeepsTheNewestBytes)
{
    TSamplerLink link;
    // A header of a frame that never completes, then babble.
    link.Append(Bytes{0xAA, 0xAA, 0x00, 0x08});
    const Bytes babble(kSerialReadChunk, 0x00);
    for (int i = 0; i < 300; ++i) {
        link.Append(babble);
        // The queue never grows past kSerialQueueLimit; the oldest bytes, the header first, are
        // lost.
        EXPECT_LE(link.QueuedBytes(), kSerialQueueLimit);
    }
    EXPECT_EQ(link.QueuedBytes(), kSerialQueueLimit);
    // Everything appended beyond the limit is counted as overflowed: 4 header bytes plus 300
    // chunks, less what is kept.
    EXPECT_EQ(link.OverflowedBytes(), 4u + 300u * kSerialReadChunk - kSerialQueueLimit);
    const Bytes frame = Raw16Frame(36044, {100, 100, 100});
    link.Append(frame);
    TFrameStep step;
    // Allows up to three steps to reach the frame at the end of the queue.
    for (int i = 0; i < 3 && step.Status != TFrameStepStatus::Frame; ++i) {
        step = link.Step(kTiming);
    }
    EXPECT_EQ(step.Status, TFrameStepStatus::Frame);

    // One oversized append keeps its last bytes.
    TSamplerLink big;
    Bytes flood(kSerialQueueLimit + 10, 0x00);
    flood.insert(flood.end(), frame.begin(), frame.end());
    big.Append(flood);
    EXPECT_EQ(big.QueuedBytes(), kSerialQueueLimit);
    // The kept tail holds the whole frame, so one step reads it past the zero bytes before it.
    EXPECT_EQ(big.Step(kTiming).Status, TFrameStepStatus::Frame);
}

TEST(BoardLink, AHeaderIsKeptUntilItsBytesAreInThenItsFirstByteGoesOnABadSum)
{
    // A delta header claiming len 65535 over 0x01 bytes: the wire sum of 65533 ones is 0xFFFD,
    // while the last two bytes read 0x0101, so the sum fails.
    Bytes frame = {0xAA, 0xBB, 0xFF, 0xFF};
    frame.resize(kFrameHeaderSize + kMaxSamplerPayload, 0x01);
    TSamplerLink link;
    for (size_t at = 0; at < frame.size(); at += kSerialReadChunk) {
        const size_t n = std::min(kSerialReadChunk, frame.size() - at);
        link.Append(std::span<const uint8_t>(frame.data() + at, n));
        // Even the final chunk gives Waiting: the failed sum is not reported as Dropped.
        EXPECT_EQ(link.Step(kTiming).Status, TFrameStepStatus::Waiting);
        if (at + n < frame.size()) {
            ASSERT_EQ(link.QueuedBytes(), at + n);
        }
    }
    // After the bad sum only the 0xAA goes; with no further 0xAA in the rest, the link trims the
    // noise down to the six bytes it always keeps.
    EXPECT_EQ(link.QueuedBytes(), 6u);
}

}  // namespace
}  // namespace velmora
