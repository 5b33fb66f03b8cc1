// Every format read by the fixed-timing methods, from a frame built with the
// method's own timings to the custom code, key and text.
#include <gtest/gtest.h>

#include "encoders_fixed.h"

namespace velmora {
namespace {

using namespace test;

TEST(FixedFormats, FramesDecodeAndDamagedCopiesFail)
{
    // WARP packs each symbol from the low bits up: {2,2,1,1} gives 2+8+16+64 = 0x5A. The second
    // frame adds FF 00 55 after the first frame's three bytes.
    TWave warp = WarpFrame({2, 2, 1, 1, 0, 3, 0, 3, 1, 2, 3, 0}, 20000);
    warp.Then(WarpFrame({3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1}, 20000));
    // PPM4 packs from the high bits: {3,0,1,2} gives 11 00 01 10 = 0xC6, and {2,1,0,3} gives 0x93.
    const TWave ppm32 = Ppm4Frame({3, 0, 1, 2, 2, 1, 0, 3, 0, 0, 3, 3, 1, 2, 1, 2}, 6000);
    TWave ppm64 = ppm32;
    ppm64.Then(Ppm4Frame({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, 6000));
    // PHILIPS bytes are the header bits 0101 (0x05), the double bit (0x01), then two bytes of the
    // sixteen bits; 0x3C and 0xA5 are the bitwise complements of C3 and 5A. 6 keys reads bits LSB
    // first, so {0,1,1,0,1,1} is 2+4+16+32 = 0x36.
    const TFormatCase cases[] = {
        {"Nokia", 31, NokiaFrame({1, 2, 3, 0, 0, 0, 3, 3, 2, 1, 2, 1}).Levels(), {0x6C, 0x0F, 0x99}, -1, 0,
         "12300033 2121", 7, 1000, 10},
        {"PHILIPS", 32,
         PhilipsFrame({0, 1, 0, 1}, 1, {1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0}).Space(5000).Levels(),
         {0x05, 0x01, 0xC3, 0x5A}, 0x3C, 0xA5, "A 0 3C A5 ", 4, 1120, 10},
        {"WARP, two frames", 62, warp.Levels(), {0x5A, 0xCC, 0x39, 0xFF, 0x00, 0x55}, 0x5A, 0,
         "5A CC 39  FF 00 55  ", 6, 700, 20},
        {"PPM4-32BIT", 16, ppm32.Levels(), {0xC6, 0x93, 0x0F, 0x66}, -1, 0, "C6 93 0F 66 ", 1, 1300, 20},
        {"PPM4-64BIT", 15, ppm64.Levels(), {0xC6, 0x93, 0x0F, 0x66, 0x1B, 0x1B, 0x1B, 0x1B}, -1, 0,
         "C6 93 0F 66 1B 1B 1B 1B ", static_cast<size_t>(ppm32.Count()) + 3, 480,
         static_cast<size_t>(ppm32.Count())},
        {"PPM4-28BIT", 17, Ppm4Frame({1, 3, 0, 2, 3, 3, 1, 1, 0, 2, 2, 0, 3, 2}, 6000).Levels(),
         {0x72, 0xF5, 0x28, 0x0E}, -1, 0, "72 F5 28 0E ", 2, 480, 20},
        {"KONKA KK-Y261", 18, KonkaFrame({0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1}).Levels(), {0x5A, 0xC3},
         0x5A, 0xC3, "5A C3 ", 5, 2000, 34},
        {"6 keys", 19, SixKeysFrame({0, 1, 1, 0, 1, 1}).Levels(), {0x36}, -1, 0x36, "36 ", 3, 7000, 6},
    };
    for (const TFormatCase& c : cases) ExpectFormatCase(c);
}

}  // namespace
}  // namespace velmora
