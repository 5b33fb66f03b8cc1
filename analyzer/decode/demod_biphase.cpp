// Bi-phase, slot and run-length demodulation.
//
// Timings here are the scaled ones of WorkFormat; a huge or odd factor can
// make them anything, so sums and multiples wrap like the 32-bit registers
// they model instead of overflowing.
#include <cstdint>

#include "ir_decoder.h"

namespace velmora {

namespace {

constexpr int32_t kDropoutSpace = 200;   // a shorter space is a dropout inside a mark
constexpr uint8_t kSliceFull = 50;       // the slicer stops once this many halves are filled
constexpr int32_t kShortLevel = 200;     // the slot sampler skips a level shorter than this
constexpr int32_t kGeminiLeadMarkWindow = 300;
constexpr int32_t kGeminiC6MinGap = 25000;
constexpr int32_t kGeminiC17MaxGap = 30000;
constexpr int32_t kRunLeadWindow = 1000;

int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrapMul(int32_t a, int32_t n)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(n));
}

// One bit from half-bit entries 2k and 2k+1: the value of the first half, or
// -1 when both halves are alike.
int FirstHalfOfPair(const std::array<uint8_t, kHalfBitsSize>& halves, int k)
{
    const uint8_t a = halves[static_cast<size_t>(2 * k)];
    const uint8_t b = halves[static_cast<size_t>(2 * k + 1)];
    return a == b ? -1 : a;
}

void ClearSliceArea(std::array<uint8_t, kHalfBitsSize>& halves)
{
    for (size_t i = 0; i < kSliceFull; ++i) halves[i] = 0;
}

}  // namespace

void TIrDecoder::SliceHalfBits()
{
    const int32_t half = WorkFormat.ZeroMark;
    const int32_t full = WorkFormat.ZeroSpace;
    const int32_t tol = WorkFormat.Tolerance;
    // Every path below checks the count before appending at most three halves,
    // so the cap never changes a result; it only keeps the writes inside.
    auto append = [this](uint8_t h) {
        if (BitIndex < kHalfBitsSize) {
            HalfBits[BitIndex] = h;
            ++BitIndex;
        }
    };

    for (;;) {
        ReadPair();
        if (CurSpace < kDropoutSpace) {
            const int32_t first = CurMark;
            ReadMark();
            CurMark = WrapAdd(first, CurMark);
            ReadSpace();
        }

        bool matched = false;
        if (IsNearMark(half, tol)) {
            append(0);
            if (BitIndex >= kSliceFull) return;
            matched = true;
        }
        if (IsNearMark(full, tol)) {
            append(0);
            append(0);
            if (BitIndex >= kSliceFull) return;
            matched = true;
        }
        if (!matched) {
            Fail();
            return;
        }

        matched = false;
        if (IsNearSpace(half, tol)) {
            append(1);
            if (BitIndex >= kSliceFull) return;
            matched = true;
        }
        if (IsNearSpace(full, tol)) {
            append(1);
            append(1);
            if (BitIndex >= kSliceFull) return;
            matched = true;
        }
        if (!matched) {
            if (CurSpace > WorkFormat.LeadSpace) {  // the gap after the frame
                append(1);
                append(1);
                append(1);
            } else {
                Fail();
            }
            return;
        }
    }
}

// SAA3010 RC-5: 14 bi-phase bits, a 1 as space-mark, the first half unseen.
// Formats: SAA3010 RC-5.
void TIrDecoder::Demod2()
{
    ClearSliceArea(HalfBits);
    HalfBits[0] = 1;
    BitIndex = 1;
    SliceHalfBits();
    if (DecodeFailed) return;
    for (int k = 0; k < 14; ++k) {
        const int bit = FirstHalfOfPair(HalfBits, k);
        if (bit < 0) {
            Fail();
            return;
        }
        ShiftInMsb(bit == 1);
        if (k == 2 || k == 7) Advance();
    }
}

// uPD1986C: every level is cut into slots of LeadMark, one bit per slot.
// Formats: uPD1986C.
void TIrDecoder::Demod3()
{
    ReadPair();
    if (!IsLPair()) {
        Fail();
        return;
    }
    const int32_t slot = WorkFormat.LeadMark;
    const int32_t tol = WorkFormat.Tolerance;
    BitIndex = 0;

    for (;;) {
        // A level read past the end that gives no bit would be read again and
        // again unchanged: with such timings the frame can never complete.
        const bool pastEnd = ReadIndex >= DecodeLevelCount;
        ReadMark();
        RunLength = 0;
        CurMark = WrapAdd(CurMark, tol);
        while (CurMark < kShortLevel) {
            ReadMark();
            ++RunLength;
            if (RunLength >= 2) {
                Fail();
                return;
            }
        }

        bool gaveBit = false;
        for (;;) {
            CurMark = WrapSub(CurMark, slot);
            if (CurMark <= 0) break;
            ShiftInLsb((ReadIndex & 1) != 0);  // odd: the level read last was a mark
            ++BitIndex;
            gaveBit = true;
            if (BitIndex >= 6) {
                if (static_cast<uint32_t>(CurMark) >= WorkFormat.EndGap) return;
                ReadSpace();
                if (static_cast<uint32_t>(CurSpace) < WorkFormat.EndGap) Fail();
                return;
            }
        }
        CurMark = WrapSub(WrapAdd(CurMark, WrapMul(slot, 2)), tol);
        if (!IsNearMark(slot, tol) || (pastEnd && !gaveBit)) {
            Fail();
            return;
        }
    }
}

// Gemini-C6: lead, 7 bi-phase bits (a 1 as mark-space), then a gap of 25 ms or more.
// Formats: Gemini-C6 (31.36K).
void TIrDecoder::Demod14()
{
    ReadPair();
    ClearSliceArea(HalfBits);
    if (IsNearMark(WorkFormat.LeadMark, kGeminiLeadMarkWindow) &&
        IsNearSpace(WorkFormat.LeadSpace, WorkFormat.Tolerance)) {
        BitIndex = 0;
    } else if (IsNearMark(WorkFormat.LeadMark, kGeminiLeadMarkWindow) &&
               IsNearSpace(WrapAdd(WorkFormat.LeadSpace, WorkFormat.ZeroMark), WorkFormat.Tolerance)) {
        HalfBits[0] = 1;  // the first half is a space merged into the lead space
        BitIndex = 1;
    } else {
        Fail();
        return;
    }
    SliceHalfBits();
    if (DecodeFailed) return;
    if (CurSpace < kGeminiC6MinGap) {
        Fail();
        return;
    }
    for (int k = 0; k < 7; ++k) {
        const int first = FirstHalfOfPair(HalfBits, k);
        if (first < 0) {
            Fail();
            return;
        }
        ShiftInLsb(first == 0);
    }
}

// Gemini-C17 and C10: two frames of 10 bi-phase bits, at most 30 ms apart.
// Formats: Gemini-C17 (31.36K), Gemini-C10 (31.36K).
void TIrDecoder::Demod15()
{
    for (int frame = 0; frame < 2; ++frame) {
        ReadPair();
        if (!IsLPair(kRunLeadWindow, kRunLeadWindow)) {
            Fail();
            return;
        }
        ClearSliceArea(HalfBits);
        BitIndex = 0;
        SliceHalfBits();
        if (DecodeFailed) return;
        if (frame == 0 && CurSpace > kGeminiC17MaxGap) {
            Fail();
            return;
        }
        for (int k = 0; k < 10; ++k) {
            if (k == 8) Advance();
            const int first = FirstHalfOfPair(HalfBits, k);
            if (first < 0) {
                Fail();
                return;
            }
            ShiftInLsb(first == 0);
        }
        if (frame == 0) Advance();
    }
}

// Unknown-D7: seven bits as runs, a mark of n units is n ones, a space n zeros.
// DecodeFailed stays set when a level matched no run length.
// Formats: Unknown-D7, Unknown-D7-01(28K).
void TIrDecoder::Demod25()
{
    ReadPair();
    if (!IsLPair(kRunLeadWindow, kRunLeadWindow)) {
        Fail();
        return;
    }
    BitIndex = 0;
    for (;;) {
        ReadMark();
        DecodeFailed = true;
        for (int n = 1; 8 - BitIndex > n; ++n) {
            if (IsNearMark(WrapMul(WorkFormat.ZeroMark, n), WorkFormat.Tolerance)) {
                uint8_t& b = CurrentByte();
                b = static_cast<uint8_t>((b >> n) | RunMasks[static_cast<size_t>(n)]);
                BitIndex = static_cast<uint8_t>(BitIndex + n);
                DecodeFailed = false;
            }
        }
        if (DecodeFailed || BitIndex == 7) return;

        ReadSpace();
        DecodeFailed = true;
        for (int n = 1; 8 - BitIndex > n; ++n) {
            if (IsNearSpace(WrapMul(WorkFormat.ZeroSpace, n), WorkFormat.Tolerance)) {
                uint8_t& b = CurrentByte();
                b = static_cast<uint8_t>(b >> n);
                BitIndex = static_cast<uint8_t>(BitIndex + n);
                DecodeFailed = false;
            }
        }
        if (DecodeFailed || BitIndex == 7) return;
    }
}

// Unknown-D8-01: eight bits as runs; the first mark run carries a start unit.
// Formats: Unknown-D8-01(28K).
void TIrDecoder::Demod26()
{
    ReadPair();
    if (!IsLPair(kRunLeadWindow, kRunLeadWindow)) {
        Fail();
        return;
    }
    BitIndex = 0;
    FirstRun = false;
    for (;;) {
        ReadMark();
        DecodeFailed = true;
        for (int n = 1; 9 - BitIndex > n; ++n) {
            if (IsNearMark(WrapMul(WorkFormat.ZeroMark, n), WorkFormat.Tolerance)) {
                int ones = n;
                if (!FirstRun) {
                    --ones;
                    FirstRun = true;
                }
                uint8_t& b = CurrentByte();
                b = static_cast<uint8_t>((b >> ones) | RunMasks[static_cast<size_t>(ones)]);
                BitIndex = static_cast<uint8_t>(BitIndex + ones);
                DecodeFailed = false;
                break;
            }
        }
        if (DecodeFailed || BitIndex == 8) return;

        ReadSpace();
        DecodeFailed = true;
        for (int n = 1; 9 - BitIndex > n; ++n) {
            if (IsNearSpace(WrapMul(WorkFormat.ZeroSpace, n), WorkFormat.Tolerance)) {
                uint8_t& b = CurrentByte();
                b = static_cast<uint8_t>(b >> n);
                BitIndex = static_cast<uint8_t>(BitIndex + n);
                DecodeFailed = false;
                break;
            }
        }
        if (DecodeFailed || BitIndex == 8) return;
    }
}

// Unknown-D5: mark units enter UnitRegister as 1, space units as 0, at bit 31;
// the last 12 units are five bit pairs and a closing pair of mark units.
// Formats: Unknown-D5(36K).
void TIrDecoder::Demod27()
{
    ReadPair();
    if (!IsLPair(kRunLeadWindow, kRunLeadWindow)) {
        Fail();
        return;
    }
    BitIndex = 0;
    const int32_t mark = WorkFormat.ZeroMark;
    const int32_t space = WorkFormat.ZeroSpace;
    const int32_t tol = WorkFormat.Tolerance;
    auto units = [this](int n, uint32_t top) {
        UnitRegister = (UnitRegister >> n) | top;
        BitIndex = static_cast<uint8_t>(BitIndex + n);
        DecodeFailed = false;
        return BitIndex >= 13;
    };

    for (;;) {
        ReadMark();
        DecodeFailed = true;
        if (IsNearMark(mark, tol) && units(1, 0x80000000u)) break;
        if (IsNearMark(WrapMul(mark, 2), tol) && units(2, 0xC0000000u)) break;
        if (IsNearMark(WrapMul(mark, 3), tol) && units(3, 0xE0000000u)) break;
        if (DecodeFailed) break;

        ReadSpace();
        DecodeFailed = true;
        if (IsNearSpace(space, tol) && units(1, 0)) break;
        if (IsNearSpace(WrapMul(space, 2), tol) && units(2, 0)) break;
        if (DecodeFailed) break;
    }
    if (DecodeFailed) return;

    UnitRegister >>= 20;
    for (int k = 0; k < 5; ++k) {
        const uint32_t pair = UnitRegister & 3u;
        if (pair != 1u && pair != 2u) {
            Fail();
            return;
        }
        ShiftInLsb(pair == 2u);  // a space unit, then a mark unit
        UnitRegister >>= 2;
    }
    if ((UnitRegister & 3u) != 3u) {
        Fail();
        return;
    }
    uint8_t& b = CurrentByte();
    b = static_cast<uint8_t>(b >> 3);
}

}  // namespace velmora
