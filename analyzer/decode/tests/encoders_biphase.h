// Test-side building of captures: a level writer, and frames of the bi-phase,
// slot and run-length formats built from their own timings.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analyzer/decode/ir_decoder.h"

namespace velmora::test {

using TBits = std::vector<int>;

// A capture under construction. Marks and spaces alternate from the first
// mark; a level of the same kind as the last one lengthens it, and a space
// before the first mark is not seen (the receiver starts at the first mark).
class TWave {
public:
    TWave& Mark(int32_t us);
    TWave& Space(int32_t us);
    TWave& Then(const TWave& next);  // levels of the same kind merge at the seam
    const std::vector<int32_t>& Levels() const { return levels_; }
    int32_t Count() const { return static_cast<int32_t>(levels_.size()); }

private:
    std::vector<int32_t> levels_;
};

// Units of equal length, true for a mark unit; a run of n mark units lasts
// markRun(n), a run of n space units spaceRun(n).
using TUnits = std::vector<bool>;
using TRunLength = std::function<int32_t(int)>;
void PutUnits(TWave& w, const TUnits& units, const TRunLength& markRun, const TRunLength& spaceRun);
TRunLength Multiples(int32_t unit);

// Two half-bit units per bit; `oneIsSpaceFirst` picks the convention.
TUnits BiphaseUnits(const TBits& bits, bool oneIsSpaceFirst);

// "SAA3010 RC-5": 14 bits, a 1 as space-mark; the leading space half is unseen.
TWave Rc5Frame(const TBits& bits);
// Gemini formats (entries 2, 3, 4): lead, then bits with a 1 as mark-space;
// a first space half lengthens the lead space.
TWave GeminiFrame(int format, const TBits& bits);
// "uPD1986C": lead, then one slot per bit, a mark slot for 1.
TWave SlotFrame(const TBits& bits);
// Run-length formats (entries 34, 35, 37): lead, then runs of ones as marks and
// of zeros as spaces; `startUnit` lengthens the first mark by one unit.
TWave RunFrame(int format, const TBits& bits, bool startUnit);
// "Unknown-D5(36K)": lead, a start mark unit, each bit as a unit pair (1 as
// space-mark), then two closing mark units.
TWave UnitPairFrame(const TBits& bits);

// DecodeStdFormat up to and including the demodulation, without rendering:
// the bytes a method leaves, whatever the output method later makes of them.
bool Demodulate(TIrDecoder& d, int format, const std::vector<int32_t>& levels, float factor = 1.0f);

std::vector<uint8_t> FirstBytes(const TIrDecoder& d, size_t n);

// One format's frame as a test row: what its demodulation leaves, what the
// whole decode yields, and two damaged copies that must fail.
struct TFormatCase {
    const char* what;
    int format;
    std::vector<int32_t> levels;
    std::vector<uint8_t> bytes;  // DecodedBytes after the demodulation
    int32_t custom;
    int32_t key;
    const char* text;
    size_t brokenAt;  // this level replaced by brokenValue fails the decode
    int32_t brokenValue;
    size_t cutTo;  // so does the capture cut to this many levels
};
void ExpectFormatCase(const TFormatCase& c);

}  // namespace velmora::test
