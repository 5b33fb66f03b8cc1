// Test-side frames of the formats with fixed timings of their own (Nokia,
// PHILIPS, WARP, PPM4, KONKA, 6 keys), built from those timings.
#pragma once

#include <cstdint>
#include <vector>

#include "encoders_biphase.h"

namespace velmora::test {

using TSymbols = std::vector<int>;  // two-bit symbols, 0 to 3

// "Nokia": lead 400/300, 12 symbols as a 150-us mark and a space per symbol.
TWave NokiaFrame(const TSymbols& symbols);
// "PHILIPS": lead 2660/890, then 44 units of 450 us: four header bits, one
// double-width bit and sixteen bits; a 0 as mark-space, a 1 as space-mark.
TWave PhilipsFrame(const TBits& header, int doubleBit, const TBits& bits);
// "WARP": lead 900/450, 12 symbols as a 450-us mark and a space per symbol,
// then a stop mark of 450 and `gap`: 28 levels.
TWave WarpFrame(const TSymbols& symbols, int32_t gap);
// PPM4: lead 960/960, a start mark unit, then per symbol four 320-us slots
// with the mark in slot `symbol`, then `gap`.
TWave Ppm4Frame(const TSymbols& symbols, int32_t gap);
// "KONKA KK-Y261": lead 3000/3000, 16 bits as a 500-us mark and a space of
// 1500 (0) or 2500 (1), then the trailer 500/4000 when asked for.
TWave KonkaFrame(const TBits& bits, bool trailer = true);
// "6 keys": a mark of 18000, then per bit a space of 6000 and a mark of 6000
// (0) or 12000 (1).
TWave SixKeysFrame(const TBits& bits, int32_t leadMark = 18000);

}  // namespace velmora::test
