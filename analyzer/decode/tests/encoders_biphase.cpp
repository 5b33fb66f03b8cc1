/*
 * Builds test captures as alternating mark and space levels in microseconds and drives the
 * decoder's demodulation directly. TWave keeps marks at even and spaces at odd indices, merging a
 * new level into the last one when both are of the same kind. PutUnits turns runs of equal units
 * into such levels, and the frame builders place a lead pair before their format's units.
 * Demodulate prepares the working state and calls the format's method. ExpectFormatCase runs one
 * table row through demodulation, the full decode, a damaged copy and a cut copy.
 */
#include "encoders_biphase.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace velmora::test {

namespace {

const TIrFormat& Format(int index) { return IrFormats[static_cast<size_t>(index)]; }

}  // namespace

TWave& TWave::Mark(int32_t us)
{
    // An odd count means the last level is a mark, so this mark lengthens it instead of starting a
    // new level.
    if (levels_.size() % 2 == 1)
        levels_.back() += us;
    else
        levels_.push_back(us);
    return *this;
}

TWave& TWave::Space(int32_t us)
{
    // A space before any mark is dropped. An even, non-empty count means the last level is a
    // space, which this one lengthens.
    if (levels_.empty()) return *this;
    if (levels_.size() % 2 == 0)
        levels_.back() += us;
    else
        levels_.push_back(us);
    return *this;
}

TWave& TWave::Then(const TWave& next)
{
    // Next is replayed by index parity. Only its first level, a mark, can merge, and only with a
    // trailing mark here; the rest alternate as in next.
    for (size_t i = 0; i < next.levels_.size(); ++i) {
        if (i % 2 == 0)
            Mark(next.levels_[i]);
        else
            Space(next.levels_[i]);
    }
    return *this;
}

void PutUnits(TWave& w, const TUnits& units, const TRunLength& markRun, const TRunLength& spaceRun)
{
    // With Multiples(510), the units mark, space, space, mark give Mark 510, Space 1020, Mark 510.
    // The first run can still merge with the wave's last level.
    for (size_t i = 0; i < units.size();) {
        size_t j = i;
        while (j < units.size() && units[j] == units[i]) ++j;
        const int n = static_cast<int>(j - i);
        if (units[i])
            w.Mark(markRun(n));
        else
            w.Space(spaceRun(n));
        i = j;
    }
}

TRunLength Multiples(int32_t unit)
{
    return [unit](int n) { return unit * n; };
}

TUnits BiphaseUnits(const TBits& bits, bool oneIsSpaceFirst)
{
    TUnits units;
    for (int b : bits) {
        // With oneIsSpaceFirst true, bit 1 gives space then mark and bit 0 gives the opposite;
        // with false the roles swap.
        const bool markFirst = (b != 0) != oneIsSpaceFirst;
        units.push_back(markFirst);
        units.push_back(!markFirst);
    }
    return units;
}

TWave Rc5Frame(const TBits& bits)
{
    // Both halves last T = ZeroMark of entry 1. A leading 1 bit starts with a space half, which
    // Space drops on the empty wave.
    const int32_t t = Format(1).ZeroMark;
    TWave w;
    PutUnits(w, BiphaseUnits(bits, true), Multiples(t), Multiples(t));
    return w;
}

TWave GeminiFrame(int format, const TBits& bits)
{
    const TIrFormat& f = Format(format);
    TWave w;
    w.Mark(f.LeadMark).Space(f.LeadSpace);
    // A first 0 bit starts with a space half, which joins the lead space, as in the 3060 = 2550 +
    // 510 lead space of the pinned Gemini-C6 case.
    PutUnits(w, BiphaseUnits(bits, false), Multiples(f.ZeroMark), Multiples(f.ZeroMark));
    return w;
}

TWave SlotFrame(const TBits& bits)
{
    // A slot lasts as long as the lead mark, and a leading 0 bit lengthens the lead space.
    const int32_t slot = Format(50).LeadMark;
    TWave w;
    w.Mark(Format(50).LeadMark).Space(Format(50).LeadSpace);
    TUnits units;
    for (int b : bits) units.push_back(b != 0);
    PutUnits(w, units, Multiples(slot), Multiples(slot));
    return w;
}

TWave RunFrame(int format, const TBits& bits, bool startUnit)
{
    const TIrFormat& f = Format(format);
    TWave w;
    w.Mark(f.LeadMark).Space(f.LeadSpace);
    TUnits units;
    for (int b : bits) units.push_back(b != 0);
    size_t i = 0;
    bool first = true;
    while (i < units.size()) {
        size_t j = i;
        while (j < units.size() && units[j] == units[i]) ++j;
        const int n = static_cast<int>(j - i);
        // With startUnit, the first run gains one mark unit: a run of ones becomes one ZeroMark
        // longer, and a run of zeros gets a lone ZeroMark mark before it. Without startUnit, a
        // leading run of zeros joins the lead space.
        if (units[i]) {
            w.Mark(f.ZeroMark * (n + (first && startUnit ? 1 : 0)));
        } else {
            if (first && startUnit) w.Mark(f.ZeroMark);
            w.Space(f.ZeroSpace * n);
        }
        first = false;
        i = j;
    }
    return w;
}

TWave UnitPairFrame(const TBits& bits)
{
    const TIrFormat& f = Format(38);
    TWave w;
    w.Mark(f.LeadMark).Space(f.LeadSpace);
    // For example, bits 0,1 give units M, M S, S M, M M, so after the lead the levels are a 2-unit
    // mark, a 2-unit space and a 3-unit mark.
    TUnits units{true};
    for (int b : bits) {
        units.push_back(b == 0);
        units.push_back(b != 0);
    }
    units.push_back(true);
    units.push_back(true);
    PutUnits(w, units, Multiples(f.ZeroMark), Multiples(f.ZeroSpace));
    return w;
}

bool Demodulate(TIrDecoder& d, int format, const std::vector<int32_t>& levels, float factor)
{
    d.DecodeLevels = levels.data();
    d.DecodeLevelCount = static_cast<int32_t>(levels.size());
    d.ReadIndex = 0;
    d.WorkFormat = Format(format);
    // Works on a copy of the table entry, scaling seven timings with ScaleTiming and EndGap with
    // ScaleGap. The decoder keeps a pointer into levels, so the vector must outlive its reads.
    TIrFormat& w = d.WorkFormat;
    for (int32_t* t : {&w.LeadMark, &w.LeadSpace, &w.ZeroMark, &w.ZeroSpace, &w.OneMark, &w.OneSpace,
                       &w.Tolerance})
        *t = TIrDecoder::ScaleTiming(*t, factor);
    w.EndGap = TIrDecoder::ScaleGap(w.EndGap, factor);
    // Output buffers, the fail flag and the byte cursor are cleared, so nothing from an earlier
    // call reaches the result.
    d.DecodedBytes.fill(0);
    d.FrameScratch.fill(0);
    d.DecodeFailed = false;
    d.ByteCursor = 0;
    d.RunDemodMethod(w.DemodMethod);
    return !d.DecodeFailed;
}

std::vector<uint8_t> FirstBytes(const TIrDecoder& d, size_t n)
{
    // n must not exceed the size of DecodedBytes.
    return std::vector<uint8_t>(d.DecodedBytes.begin(), d.DecodedBytes.begin() + static_cast<std::ptrdiff_t>(n));
}

void ExpectFormatCase(const TFormatCase& c)
{
    SCOPED_TRACE(c.what);
    TIrDecoder d;
    ASSERT_TRUE(Demodulate(d, c.format, c.levels));
    EXPECT_EQ(FirstBytes(d, c.bytes.size()), c.bytes);

    std::string text;
    // The same decoder serves all steps; each DecodeStdFormat call is given its capture and factor
    // 1 anew.
    ASSERT_TRUE(d.DecodeStdFormat(c.format, c.levels.data(), static_cast<int32_t>(c.levels.size()), text, 1.0f));
    EXPECT_EQ(d.DecodedCustomCode, c.custom);
    EXPECT_EQ(d.DecodedKeyData, c.key);
    EXPECT_EQ(text, c.text);

    std::vector<int32_t> broken = c.levels;
    ASSERT_LT(c.brokenAt, broken.size());
    // Replacing this single level must turn the result into a failure and the text into
    // kErrorPulse.
    broken[c.brokenAt] = c.brokenValue;
    EXPECT_FALSE(d.DecodeStdFormat(c.format, broken.data(), static_cast<int32_t>(broken.size()), text, 1.0f))
        << "level " << c.brokenAt << " := " << c.brokenValue;
    EXPECT_EQ(text, kErrorPulse);

    ASSERT_LT(c.cutTo, c.levels.size());
    // The same levels are passed with a smaller count, so only the first cutTo levels are visible.
    EXPECT_FALSE(d.DecodeStdFormat(c.format, c.levels.data(), static_cast<int32_t>(c.cutTo), text, 1.0f))
        << "cut to " << c.cutTo;
}

}  // namespace velmora::test
