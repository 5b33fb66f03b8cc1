/*
 * Builds TWave test frames for six fixed-timing formats by chaining Mark and Space calls with
 * durations written in the code. Nokia, WARP, KONKA and 6 keys emit level pairs directly. PHILIPS
 * and PPM4 first list on/off units, then hand them to PutUnits with a function that turns a run
 * length into microseconds.
 */
#include "encoders_fixed.h"

#include <cstddef>

namespace velmora::test {

namespace {

int32_t PhilipsRun(int n)
{
    static constexpr int32_t kRuns[] = {0, 450, 890, 1350};
    // One to three units take the table's 450, 890 and 1350; any other n falls to 450*n, so 4
    // gives 1800.
    return n >= 1 && n <= 3 ? kRuns[n] : 450 * n;
}

}  // namespace

TWave NokiaFrame(const TSymbols& symbols)
{
    static constexpr int32_t kSpaces[] = {290, 450, 610, 800};
    TWave w;
    w.Mark(400).Space(300);
    // Each symbol must be 0 to 3, since it indexes kSpaces directly.
    for (int s : symbols) w.Mark(150).Space(kSpaces[s]);
    return w.Mark(150);
}

TWave PhilipsFrame(const TBits& header, int doubleBit, const TBits& bits)
{
    TUnits units;
    auto put = [&units](int b) {
        units.push_back(b == 0);
        units.push_back(b != 0);
    };
    for (int b : header) put(b);
    // A zero double bit gives the units true, true, false, false; a nonzero one gives the reverse.
    for (bool u : {doubleBit == 0, doubleBit == 0, doubleBit != 0, doubleBit != 0}) units.push_back(u);
    for (int b : bits) put(b);
    TWave w;
    w.Mark(2660).Space(890);
    PutUnits(w, units, PhilipsRun, PhilipsRun);
    return w;
}

TWave WarpFrame(const TSymbols& symbols, int32_t gap)
{
    static constexpr int32_t kSpaces[] = {450, 690, 930, 1160};
    TWave w;
    w.Mark(900).Space(450);
    for (int s : symbols) w.Mark(450).Space(kSpaces[s]);
    return w.Mark(450).Space(gap);
}

TWave Ppm4Frame(const TSymbols& symbols, int32_t gap)
{
    TUnits units{true};
    for (int s : symbols)
        for (int slot = 0; slot < 4; ++slot) units.push_back(slot == s);
    TWave w;
    w.Mark(960).Space(960);
    PutUnits(w, units, Multiples(320), Multiples(320));
    return w.Space(gap);
}

TWave KonkaFrame(const TBits& bits, bool trailer)
{
    TWave w;
    w.Mark(3000).Space(3000);
    for (int b : bits) w.Mark(500).Space(b ? 2500 : 1500);
    if (trailer) w.Mark(500).Space(4000);
    return w;
}

TWave SixKeysFrame(const TBits& bits, int32_t leadMark)
{
    TWave w;
    w.Mark(leadMark);
    for (int b : bits) w.Space(6000).Mark(b ? 12000 : 6000);
    return w;
}

}  // namespace velmora::test
