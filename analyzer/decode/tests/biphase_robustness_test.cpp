// Arbitrary captures of up to 1024 levels through every bi-phase, slot,
// run-length and fixed-timing format: each call ends, reads nothing past the
// capture and writes nothing past its buffers (the sanitizer build checks the
// writes). The captures are good frames with some levels changed or levels
// drawn near the formats' own timings, so that the methods get deep into
// their loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analyzer/decode/ir_decoder.h"
#include "encoders_fixed.h"

namespace velmora {
namespace {

using namespace test;

// A format entry with a well-formed capture for it. Even rounds build their captures by repeating
// and damaging this frame.
struct Seed {
    int format;
    TWave frame;
};

// Entries 2 and 3 share the same Gemini-C17 frame with its 20000 gap. Most frames get a trailing
// space so that repeated copies are parted by a long space.
std::vector<Seed> Seeds()
{
    const TSymbols sym16 = {3, 0, 1, 2, 2, 1, 0, 3, 0, 0, 3, 3, 1, 2, 1, 2};
    TWave gemini = GeminiFrame(2, {1, 1, 0, 0, 1, 0, 1, 0, 0, 1});
    gemini.Space(20000);
    return {
        {1, Rc5Frame({1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1}).Space(90000)},
        {2, gemini},
        {3, gemini},
        {4, GeminiFrame(4, {0, 1, 1, 0, 1, 0, 1}).Space(30000)},
        {50, SlotFrame({1, 1, 0, 1, 0, 0}).Space(25000)},
        {34, RunFrame(34, {1, 0, 0, 1, 1, 1, 0}, false)},
        {35, RunFrame(35, {1, 1, 0, 1, 0, 0, 1}, false).Space(30000)},
        {37, RunFrame(37, {0, 1, 1, 0, 0, 1, 0, 1}, true).Space(30000)},
        {38, UnitPairFrame({0, 1, 1, 0, 1}).Space(30000)},
        {31, NokiaFrame({1, 2, 3, 0, 0, 0, 3, 3, 2, 1, 2, 1}).Space(30000)},
        {32, PhilipsFrame({0, 1, 0, 1}, 1, {1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0}).Space(30000)},
        {62, WarpFrame({2, 2, 1, 1, 0, 3, 0, 3, 1, 2, 3, 0}, 20000)},
        {16, Ppm4Frame(sym16, 6000)},
        {15, Ppm4Frame(sym16, 6000)},
        {17, Ppm4Frame({1, 3, 0, 2, 3, 3, 1, 1, 0, 2, 2, 0, 3, 2}, 6000)},
        {18, KonkaFrame({0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1})},
        {19, SixKeysFrame({0, 1, 1, 0, 1, 1}).Space(30000)},
    };
}

// Lengths the format's windows may accept: its own lead and unit timings and small multiples of
// them, plus a fixed list of values shared by all formats.
std::vector<int32_t> Timings(const TIrFormat& f)
{
    std::vector<int32_t> t = {f.LeadMark, f.LeadSpace, f.ZeroMark, f.ZeroSpace, 2 * f.ZeroMark, 3 * f.ZeroMark,
                              2 * f.ZeroSpace, 150, 290, 300, 320, 400, 450, 610, 640, 690, 800, 890, 900, 930,
                              960, 1160, 1350, 1500, 2500, 2660, 3000, 4000, 6000, 12000, 18000, 30000};
    return t;
}

TEST(DemodRobustness, ArbitraryCapturesStayInBounds)
{
    // A fixed seed, so every run draws the same captures and a failure can be repeated.
    std::mt19937 rng(20261215);
    // Zero, negative, huge and NaN factors are included; per ScaleTiming's own tests these give
    // timings of 0 or negative values rather than trapping.
    const float factors[] = {1.0f, 1.1f, 0.5f, 2.0f, 0.0f, -1.0f, 1e6f, std::nanf("")};
    for (const Seed& seed : Seeds()) {
        const int format = seed.format;
        const std::vector<int32_t> timings = Timings(IrFormats[static_cast<size_t>(format)]);
        // One draw in sixteen is a raw 32-bit value, whose cast can be negative or carry top bits.
        // One in sixteen is a short level below 300. The rest are a timing moved by up to 60
        // either way.
        auto nearTiming = [&] {
            const uint32_t pick = rng() % 16;
            if (pick == 0) return static_cast<int32_t>(rng());  // top bits set, negative values
            if (pick == 1) return static_cast<int32_t>(rng() % 300);
            return timings[rng() % timings.size()] + static_cast<int32_t>(rng() % 121) - 60;
        };
        for (int round = 0; round < 400; ++round) {
            const size_t count = std::uniform_int_distribution<size_t>(0, 1024)(rng);
            std::vector<int32_t> levels;
            if (round % 2 == 0) {
                while (levels.size() < count)
                    levels.insert(levels.end(), seed.frame.Levels().begin(), seed.frame.Levels().end());
                levels.resize(count);
                // Up to three levels are replaced. The count > 0 check keeps rng() % count from
                // dividing by zero on an empty capture.
                for (size_t k = rng() % 4; k > 0 && count > 0; --k) levels[rng() % count] = nearTiming();
            } else {
                for (size_t k = 0; k < count; ++k) levels.push_back(nearTiming());
            }
            const float factor = factors[rng() % std::size(factors)];
            TIrDecoder d;
            // Random leftovers in the unit registers must not push any cursor out of bounds.
            d.UnitRegister = rng();
            d.UnitAccumulator = (uint64_t{rng()} << 32) | rng();
            std::string text;
            const bool ok = d.DecodeStdFormat(format, levels.data(), static_cast<int32_t>(count), text, factor);
            // Only bounds are checked: ReadIndex within the capture, ByteCursor within
            // DecodedBytes, and the error text on failure. Whether a decode succeeds is not
            // checked.
            ASSERT_LE(d.ReadIndex, static_cast<int32_t>(count)) << format;
            ASSERT_LE(d.ByteCursor, kDecodedBytesSize) << format;
            if (!ok) {
                ASSERT_EQ(text, kErrorPulse) << format;
            }
        }
    }
}

}  // namespace
}  // namespace velmora
