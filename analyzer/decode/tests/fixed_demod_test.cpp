// Fixed-timing demodulation on pinned captures: symbol packing, the units
// that run into the gap, WARP's frame count and the factor that never applies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"
#include "encoders_fixed.h"
#include "format_indices.h"

namespace velmora {
namespace {

using namespace test;

using test::Demodulate;
using test::FirstBytes;
using test::TWave;
using Levels = std::vector<int32_t>;
using Bytes = std::vector<uint8_t>;

// Lead 2660/890, then unit runs of 450, 890 and 1350 as PhilipsRun yields, closed by a 5000 space;
// it decodes to 00 00 A5 CA.
const Levels kPhilipsCapture = {2660, 890, 450, 450, 450, 450, 450, 450, 450, 450, 890, 1350, 890, 890, 890, 450,
                                450,  890, 890, 890, 450, 450, 450, 450, 890, 450, 450, 890, 890, 890, 890, 5000};

// Overwrites the final level; levels must not be empty, since back() on an empty vector is
// undefined.
Levels WithLast(Levels levels, int32_t last)
{
    levels.back() = last;
    return levels;
}

// Keeps the first count levels; a count above the size pads with zero durations.
Levels Cut(Levels levels, size_t count)
{
    levels.resize(count);
    return levels;
}

// Joins `frames` copies of frame with Then; zero copies give no levels.
Levels Repeated(const TWave& frame, size_t frames)
{
    TWave w;
    for (size_t i = 0; i < frames; ++i) w.Then(frame);
    return w.Levels();
}

// ok is what Demodulate must return; bytes are the leading DecodedBytes expected, checked only
// when ok holds.
struct PinnedCase {
    const char* what;
    int format;
    Levels levels;
    bool ok;
    Bytes bytes;
};

TEST(FixedDemod, PinnedCaptures)
{
    const TWave warp = test::WarpFrame({0, 1, 2, 3, 3, 3, 0, 0, 1, 2, 1, 2}, 20000);
    const TWave ppm32 = test::Ppm4Frame({0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2, 0, 0, 3, 3}, 6000);
    const TWave konkaBits = test::KonkaFrame({1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0});
    TWave nokia439;
    nokia439.Mark(400).Space(300).Mark(150).Space(439);
    // A first symbol space of 439 against 440 pins the split between symbols 0 and 1. Nokia packs
    // symbols two bits each from the top, so symbol 1 first gives 0x40 and {0,1,2,3} gives 0x1B.
    for (int s = 1; s < 12; ++s) nokia439.Mark(150).Space(290);
    TWave nokia440;
    nokia440.Mark(400).Space(300).Mark(150).Space(440);
    for (int s = 1; s < 12; ++s) nokia440.Mark(150).Space(290);
    TWave warpBadSecond = TWave(warp);
    warpBadSecond.Then(test::WarpFrame({0, 1, 2, 3, 3, 3, 0, 0, 1, 2, 1, 2}, 20000));
    Levels warpBad = warpBadSecond.Levels();
    // Frame two starts at level 28; after its two lead levels, index 5 is its second symbol's
    // space, and 1300 lies above WARP's longest symbol space of 1160.
    warpBad[28 + 5] = 1300;  // a symbol space of the second frame that is no symbol

    // WARP packs the first symbol into the low bits: {0,1,2,3} gives 0+4+32+192 = 0xE4. One WARP
    // frame is 28 levels, so cutting two frames to 54 drops the second frame's stop mark and gap
    // and leaves its bytes 0, while 55 keeps that stop mark. PPM4-28 right-aligns its last two
    // symbols {3,1} as 0x0D. 6 keys reads bits LSB first, so {1,0,1,1,0,0} gives 0x0D.
    const PinnedCase cases[] = {
        {"Nokia symbols", kNokia, test::NokiaFrame({0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2}).Levels(), true,
         {0x1B, 0xE4, 0x5A}},
        {"Nokia space 439 is symbol 0", kNokia, nokia439.Levels(), true, {0x00}},
        {"Nokia space 440 is symbol 1", kNokia, nokia440.Levels(), true, {0x40}},
        {"Nokia capture ends inside the frame", kNokia,
         Cut(test::NokiaFrame({0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2}).Levels(), 20), false, {}},
        {"PHILIPS", kPhilips, kPhilipsCapture, true, {0x00, 0x00, 0xA5, 0xCA}},
        {"PHILIPS without its last level", kPhilips, Cut(kPhilipsCapture, kPhilipsCapture.size() - 1), true,
         {0x00, 0x00, 0xA5, 0xCA}},
        {"PHILIPS last space of any length", kPhilips, WithLast(kPhilipsCapture, 100000), true,
         {0x00, 0x00, 0xA5, 0xCA}},
        {"PHILIPS frame whose last unit is a mark", kPhilips,
         test::PhilipsFrame({0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}).Levels(), true,
         {0x00, 0x00, 0x00, 0xFF}},
        {"PHILIPS unit level of no length", kPhilips, [] {
             Levels l = kPhilipsCapture;
             // Level 12 was 890; 1120 falls between the two- and three-unit runs 890 and 1350, so
             // it matches no unit count.
             l[12] = 1120;
             return l;
         }(), false, {}},
        {"PHILIPS lead mark 500 off", kPhilips, [] {
             Levels l = kPhilipsCapture;
             // 2160 is 500 under the 2660 lead mark.
             l[0] = 2160;
             return l;
         }(), false, {}},
        {"WARP", kWarp, warp.Levels(), true, {0xE4, 0x0F, 0x99}},
        {"WARP 54 durations: one frame", kWarp, Cut(Repeated(warp, 2), 54), true, {0xE4, 0x0F, 0x99, 0, 0, 0}},
        {"WARP 55 durations: two frames", kWarp, Cut(Repeated(warp, 2), 55), true,
         {0xE4, 0x0F, 0x99, 0xE4, 0x0F, 0x99}},
        {"WARP a bad second frame fails the decode", kWarp, warpBad, false, {}},
        {"PPM4-32BIT", kPpm32, ppm32.Levels(), true, {0x1B, 0xE4, 0x5A, 0x0F}},
        {"PPM4-32BIT last symbol 0 runs into the gap", kPpm32,
         test::Ppm4Frame({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0}, 6000).Levels(), true,
         {0xFF, 0xFF, 0xFF, 0xFC}},
        {"PPM4-32BIT last symbol 0 at the end of the capture", kPpm32,
         Cut(test::Ppm4Frame({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0}, 6000).Levels(),
             test::Ppm4Frame({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0}, 6000).Levels().size() - 1),
         true, {0xFF, 0xFF, 0xFF, 0xFC}},
        {"PPM4-32BIT space runs into the gap too early", kPpm32,
         Cut(ppm32.Levels(), 20), false, {}},
        {"PPM4-28BIT", kPpm28, test::Ppm4Frame({0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2, 3, 1}, 6000).Levels(), true,
         {0x1B, 0xE4, 0x5A, 0x0D}},
        {"PPM4-64BIT two frames", kPpm64, Repeated(ppm32, 2), true,
         {0x1B, 0xE4, 0x5A, 0x0F, 0x1B, 0xE4, 0x5A, 0x0F}},
        {"PPM4-64BIT first frame only", kPpm64, ppm32.Levels(), false, {}},
        {"KONKA", kKonka, konkaBits.Levels(), true, {0xA5, 0x3C}},
        {"KONKA without the trailer", kKonka,
         test::KonkaFrame({1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0}, false).Levels(), false, {}},
        {"KONKA trailer mark without its space", kKonka, Cut(konkaBits.Levels(), konkaBits.Levels().size() - 1),
         false, {}},
        {"6 keys", kSixKeys, test::SixKeysFrame({1, 0, 1, 1, 0, 0}).Levels(), true, {0x0D}},
        {"6 keys lead 18999", kSixKeys, test::SixKeysFrame({1, 0, 1, 1, 0, 0}, 18999).Levels(), true, {0x0D}},
        {"6 keys lead 19000", kSixKeys, test::SixKeysFrame({1, 0, 1, 1, 0, 0}, 19000).Levels(), false, {}},
        {"6 keys lead 17001", kSixKeys, test::SixKeysFrame({1, 0, 1, 1, 0, 0}, 17001).Levels(), true, {0x0D}},
    };
    for (const PinnedCase& c : cases) {
        TIrDecoder d;
        // Each case gets a fresh decoder. ASSERT_EQ ends the test at the first case whose result
        // differs, so the byte check below never reads a decode with the wrong outcome.
        ASSERT_EQ(Demodulate(d, c.format, c.levels), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(FirstBytes(d, c.bytes.size()), c.bytes) << c.what;
        }
    }
}

TEST(FixedDemod, WarpStopsAfterThirtyThreeFramesOfALongCapture)
{
    const TWave frame = test::WarpFrame({1, 2, 3, 0, 0, 3, 2, 1, 1, 1, 1, 1}, 20000);
    // At 28 levels a frame, 37 copies make 1036 levels; the cut to 1024 keeps 36 whole frames
    // (1008 levels) and 16 more.
    const Levels one = frame.Levels();
    // 36 whole frames and a partial one: 1024 levels, more than the buffer holds.
    Levels levels = Cut(Repeated(frame, 37), 1024);
    TIrDecoder d;
    ASSERT_TRUE(Demodulate(d, kWarp, levels));
    TIrDecoder single;
    ASSERT_TRUE(Demodulate(single, kWarp, one));
    // Only 33 frames are decoded: 99 bytes, each frame matching the lone frame's three, byte 99
    // left at 0, and ReadIndex at 33 × 28 = 924 levels.
    for (int f = 0; f < 33; ++f)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(d.DecodedBytes[3 * f + k], single.DecodedBytes[k]) << "frame " << f;
    EXPECT_EQ(d.DecodedBytes[99], 0);
    EXPECT_EQ(d.ReadIndex, 33 * 28);
}

TEST(FixedDemod, UnitAccumulatorContentsFromEarlierCallsNeverReachTheResult)
{
    const Levels ppm28 = test::Ppm4Frame({0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2, 3, 1}, 6000).Levels();
    for (uint64_t before : {uint64_t{0}, ~uint64_t{0}, uint64_t{0xAAAAAAAAAAAAAAAA}}) {
        TIrDecoder d;
        // Seeds the accumulator with all zeros, all ones and an alternating pattern; the bytes
        // must match in each case, so no leftover bit may reach DecodedBytes.
        d.UnitAccumulator = before;
        ASSERT_TRUE(Demodulate(d, kPpm28, ppm28));
        EXPECT_EQ(FirstBytes(d, 4), (Bytes{0x1B, 0xE4, 0x5A, 0x0D})) << before;
    }
}

TEST(FixedDemod, FactorHasNoEffect)
{
    struct Case {
        int format;
        Levels levels;
    };
    const TWave ppm = test::Ppm4Frame({2, 0, 3, 1, 1, 3, 0, 2, 2, 2, 0, 0, 1, 3, 3, 1}, 6000);
    const Case cases[] = {
        {kNokia, test::NokiaFrame({3, 2, 1, 0, 0, 1, 2, 3, 2, 2, 1, 1}).Levels()},
        {kPhilips, kPhilipsCapture},
        {kWarp, Repeated(test::WarpFrame({3, 2, 1, 0, 0, 0, 1, 1, 2, 2, 3, 3}, 20000), 2)},
        {kPpm32, ppm.Levels()},
        {kPpm64, Repeated(ppm, 2)},
        {kPpm28, test::Ppm4Frame({2, 0, 3, 1, 1, 3, 0, 2, 2, 2, 0, 0, 1, 3}, 6000).Levels()},
        {kKonka, test::KonkaFrame({0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1}).Levels()},
        {kSixKeys, test::SixKeysFrame({0, 1, 0, 0, 1, 1}).Levels()},
    };
    for (const Case& c : cases) {
        TIrDecoder reference;
        // The reference decode uses Demodulate's default factor. Every other factor, 0 and -1
        // included, must give identical DecodedBytes and a true result from DecodeStdFormat.
        ASSERT_TRUE(Demodulate(reference, c.format, c.levels)) << c.format;
        for (float factor : {2.0f, 0.5f, 0.0f, -1.0f}) {
            TIrDecoder d;
            ASSERT_TRUE(Demodulate(d, c.format, c.levels, factor)) << c.format << " x " << factor;
            EXPECT_EQ(d.DecodedBytes, reference.DecodedBytes) << c.format << " x " << factor;
            std::string text;
            EXPECT_TRUE(d.DecodeStdFormat(c.format, c.levels.data(), static_cast<int32_t>(c.levels.size()), text,
                                          factor))
                << c.format << " x " << factor;
        }
    }
}

}  // namespace
}  // namespace velmora
