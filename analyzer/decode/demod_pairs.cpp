// Pulse-distance demodulation: one bit per mark/space pair, timings from the format record.
//
// Every method returns as soon as a test fails. Bits go through ShiftInLsb /
// ShiftInMsb and Advance, which stop at the end of DecodedBytes, so no capture
// can make a method write outside the buffer. BitCount is at most 255, so the
// 8-bit BitIndex loops always end.
#include "ir_decoder.h"

namespace velmora {

namespace {

constexpr int32_t kLeadWindow = 1000;    // fixed lead window of the carrier formats
constexpr int32_t kNarrowMark = 50;      // mark window of the 0 Hz (unmodulated) formats
constexpr int32_t kLastSpaceMin = 5000;  // signed end-gap minimum of methods 5 and 29
constexpr int32_t kZenithS10Sync = 2700;

// Reads a pair and tests it as an L pair.
bool ReadLeadPair(TIrDecoder& d, int32_t markWindow, int32_t spaceWindow)
{
    d.ReadPair();
    return d.IsLPair(markWindow, spaceWindow);
}

// Reads a pair: 0 for a Z pair, 1 for an O pair (Z tested first), -1 for neither.
int ReadZeroOne(TIrDecoder& d, int32_t markWindow = -1, int32_t spaceWindow = -1)
{
    d.ReadPair();
    if (d.IsZPair(markWindow, spaceWindow)) return 0;
    if (d.IsOPair(markWindow, spaceWindow)) return 1;
    return -1;
}

// The stop mark and the gap after it, compared as unsigned numbers.
bool ReadEndGap(TIrDecoder& d)
{
    d.ReadPair();
    return static_cast<uint32_t>(d.CurSpace) >= d.WorkFormat.EndGap;
}

// A 1 whose space alternates: OneSpace at odd bit numbers, the unscaled
// ExtraSpace at even ones.
bool IsAlternatingOne(const TIrDecoder& d, uint8_t i, int32_t markWindow)
{
    const int32_t space = (i % 2 != 0) ? d.WorkFormat.OneSpace : d.WorkFormat.ExtraSpace;
    return d.IsNearMark(d.WorkFormat.OneMark, markWindow) && d.IsNearSpace(space, d.WorkFormat.Tolerance);
}

// Methods 0 and 1: optional lead, BitCount bits LSB-first, the end gap, align.
void ReadGenericPulseDistance(TIrDecoder& d, bool separatorAfterFirstByte)
{
    if (d.WorkFormat.LeadMark != 0 && !ReadLeadPair(d, kLeadWindow, kLeadWindow)) return d.Fail();
    for (d.BitIndex = 0; d.BitIndex < d.WorkFormat.BitCount; ++d.BitIndex) {
        const int bit = ReadZeroOne(d);
        if (bit < 0) return d.Fail();
        d.ShiftInLsb(bit != 0);
        if (d.BitIndex % 8 == 7) d.Advance();
        if (separatorAfterFirstByte && d.BitIndex == 7) {
            d.ReadPair();
            if (!d.IsNearMark(d.WorkFormat.ZeroMark, d.WorkFormat.Tolerance) ||
                !d.IsNearSpace(d.WorkFormat.LeadSpace, d.WorkFormat.Tolerance))
                return d.Fail();
        }
    }
    if (!ReadEndGap(d)) return d.Fail();
    d.Align();
}

// Z pair 0 / O pair 1 with the given windows, MSB-first; `advanceAfter` says
// after which bit numbers the cursor moves on. No lead, no end test.
template <typename AdvanceAfter>
void ReadMsbBits(TIrDecoder& d, int32_t markWindow, AdvanceAfter advanceAfter)
{
    for (d.BitIndex = 0; d.BitIndex < d.WorkFormat.BitCount; ++d.BitIndex) {
        const int bit = ReadZeroOne(d, markWindow, -1);
        if (bit < 0) return d.Fail();
        d.ShiftInMsb(bit != 0);
        if (advanceAfter(d.BitIndex)) d.Advance();
    }
}

bool EveryEighth(uint8_t i) { return i % 8 == 7; }

}  // namespace

// Formats: TC9012, uPD6121G, uPD6121G-001, uPD6122-001 -002, Victor-C8D8, Sharp(IX0773CE),
// Sharp(LX0773), Sharp, LC7464M Panasonic, LC7461M-C13, MN6014A/W-C6D6, MN6014W-C5D6, Unknown-D8,
// Unknown-40BIT, Unknown-12BIT, Unknown-32BIT(45K), Unknown-32BIT-01, Unknown-50BIT, Unknown-C6D6,
// M3004/6C LAB1, CUSTOM-6BIT, MN6125L, M50462, TC9028, M50119L, M50119L-01(21K), CUSTOM-C1D6,
// MIT-C8D8.
void TIrDecoder::Demod0() { ReadGenericPulseDistance(*this, false); }

// M50560 family: a separator pair (ZeroMark, LeadSpace) between the two bytes.
// Formats: M50560, M50560-001P -003P, M50560-008P, uPD6124a.
void TIrDecoder::Demod1() { ReadGenericPulseDistance(*this, true); }

// No lead; bits 0-2 in B0 (positions 5-7), the rest in B1 from the top.
// Formats: M9148, M50119P, M50119P-01.
void TIrDecoder::Demod4()
{
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        const int bit = ReadZeroOne(*this);
        if (bit < 0) return Fail();
        ShiftInLsb(bit != 0);
        if (BitIndex == 2) Advance();
    }
}

// uPD6124: the lead is read whatever LeadMark holds; only the mark tells the
// bits apart, and the space of the last bit is the gap to the next frame.
// Formats: uPD6124, uPD6124-D7C8, uPD6124-D7C13.
void TIrDecoder::Demod5()
{
    if (!ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsNearMark(WorkFormat.ZeroMark, WorkFormat.Tolerance))
            bit = false;
        else if (IsNearMark(WorkFormat.OneMark, WorkFormat.Tolerance))
            bit = true;
        else
            return Fail();
        ShiftInLsb(bit);
        if (BitIndex % 8 == 7) Advance();
    }
    if (CurSpace < kLastSpaceMin) return Fail();
    Align();
}

// HTS-C5D6P: a 1 at an even bit number has the unscaled ExtraSpace; the next
// frame's lead ends the frame.
// Formats: HTS-C5D6P.
void TIrDecoder::Demod7()
{
    const bool hasLead = WorkFormat.LeadMark != 0;
    if (hasLead && !ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsZPair())
            bit = false;
        else if (IsAlternatingOne(*this, BitIndex, WorkFormat.Tolerance))
            bit = true;
        else
            return Fail();
        ShiftInLsb(bit);
        if (BitIndex % 8 == 7) Advance();
    }
    if (hasLead && !ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    Align();
}

// Zenith D10: a 1 is a short pair (space as long as the mark) then an O pair.
// B0 holds bits 0-1, B1 bits 2-9, MSB-first.
// Formats: Zenith D10.
void TIrDecoder::Demod8()
{
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsZPair()) {
            bit = false;
        } else if (IsNearMark(WorkFormat.OneMark, WorkFormat.Tolerance) &&
                   IsNearSpace(WorkFormat.OneMark, WorkFormat.Tolerance)) {
            ReadPair();
            if (!IsOPair()) return Fail();
            bit = true;
        } else {
            return Fail();
        }
        if (BitIndex == 2) Advance();
        ShiftInMsb(bit);
    }
}

// SAF1039: a preamble of three Z/L pairs and a Z pair; then two Z pairs make
// a 1 and one O pair a 0. All five bits land in B0.
// Formats: SAF1039.
void TIrDecoder::Demod9()
{
    for (int k = 0; k < 3; ++k) {
        ReadPair();
        if (!IsZPair()) return Fail();
        ReadPair();
        if (!IsLPair()) return Fail();
    }
    ReadPair();
    if (!IsZPair()) return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsZPair()) {
            ReadPair();
            if (!IsZPair()) return Fail();
            bit = true;
        } else if (IsOPair()) {
            bit = false;
        } else {
            return Fail();
        }
        ShiftInLsb(bit);
    }
    DecodedBytes[0] = static_cast<uint8_t>(DecodedBytes[0] >> 3);
}

// Zenith S10: header L, Z, (LeadMark, 2700); a 1 is L then Z, a 0 is O then E.
// Formats: Zenith S10.
void TIrDecoder::Demod10()
{
    ReadPair();
    if (!IsLPair()) return Fail();
    ReadPair();
    if (!IsZPair()) return Fail();
    ReadPair();
    if (!IsNearMark(WorkFormat.LeadMark, WorkFormat.Tolerance) ||
        !IsNearSpace(kZenithS10Sync, WorkFormat.Tolerance))
        return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsLPair()) {
            ReadPair();
            if (!IsZPair()) return Fail();
            bit = true;
        } else if (IsOPair()) {
            ReadPair();
            if (!IsEPair()) return Fail();
            bit = false;
        } else {
            return Fail();
        }
        if (BitIndex == 8) Advance();
        ShiftInMsb(bit);
    }
}

namespace {

// Methods 11 to 13 (IRT1250, Zenithsim C6D5): narrow mark windows, LSB-first,
// B0 bits 0-7 and the rest in B1 from the top, no align.
void ReadIrt1250Bits(TIrDecoder& d, bool alternatingOne)
{
    for (d.BitIndex = 0; d.BitIndex < d.WorkFormat.BitCount; ++d.BitIndex) {
        d.ReadPair();
        bool bit;
        if (d.IsZPair(kNarrowMark, -1))
            bit = false;
        else if (alternatingOne ? IsAlternatingOne(d, d.BitIndex, kNarrowMark) : d.IsOPair(kNarrowMark, -1))
            bit = true;
        else
            return d.Fail();
        if (d.BitIndex == 8) d.Advance();
        d.ShiftInLsb(bit);
    }
}

void ReadIrt1250Frame(TIrDecoder& d, bool alternatingOne)
{
    if (!ReadLeadPair(d, kNarrowMark, -1)) return d.Fail();
    ReadIrt1250Bits(d, alternatingOne);
    if (d.DecodeFailed) return;
    if (!ReadLeadPair(d, kNarrowMark, -1)) return d.Fail();
}

}  // namespace

// Formats: IRT1250C5D6( 0Hz), IRT1250C5D6-01( 0Hz), IRT1250C5D6-02( 0Hz).
void TIrDecoder::Demod11() { ReadIrt1250Frame(*this, false); }

// As 11 with a parity bit; the space of a 1 alternates.
// Formats: IRT1250C5D7(M708 0Hz).
void TIrDecoder::Demod12() { ReadIrt1250Frame(*this, true); }

// Formats: ZenithsimC6D5( 0Hz).
void TIrDecoder::Demod13() { ReadIrt1250Bits(*this, false); }

// RCA family and Unknown-D6C10: optional lead, MSB-first bytes.
// Formats: Unknown-D6C10(58K), RCA (56K), RCA-01 (56K), RCA-02 (56K), Unknown-C4D8.
void TIrDecoder::Demod17()
{
    if (WorkFormat.LeadMark != 0 && !ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    ReadMsbBits(*this, -1, EveryEighth);
}

// MV500 / SL490 (0 Hz): narrow mark windows, MSB-first bytes.
// Formats: MV500-01( 0Hz), MV500-02( 0Hz), MV500-03( 0Hz), MV500-04( 0Hz), MV500-05( 0Hz), SL490(
// 0Hz), SL490-01( 0Hz).
void TIrDecoder::Demod18()
{
    if (WorkFormat.LeadMark != 0 && !ReadLeadPair(*this, kNarrowMark, kLeadWindow)) return Fail();
    ReadMsbBits(*this, kNarrowMark, EveryEighth);
}

// ZenithsimC2D8: a doubled lead; B0 holds bits 0-1, B1 the rest.
// Formats: ZenithsimC2D8( 0Hz).
void TIrDecoder::Demod19()
{
    if (WorkFormat.LeadMark != 0) {
        for (int k = 0; k < 2; ++k)
            if (!ReadLeadPair(*this, kNarrowMark, kLeadWindow)) return Fail();
    }
    ReadMsbBits(*this, kNarrowMark, [](uint8_t i) { return i == 1; });
}

// Unknown-C5D7: every bit is two pairs; the last bit (23) swaps the second
// pair's space for the frame's closing one.
// Formats: Unknown-C5D7( 0Hz), Unknown-C5D7-01( 0Hz).
void TIrDecoder::Demod20()
{
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        const bool last = BitIndex == 23;
        ReadPair();
        bool bit;
        if (IsLPair(kNarrowMark, -1)) {
            ReadPair();
            if (!IsNearMark(WorkFormat.ZeroMark, kNarrowMark) ||
                !IsNearSpace(last ? WorkFormat.OneSpace : WorkFormat.ZeroSpace, WorkFormat.Tolerance))
                return Fail();
            bit = false;
        } else if (IsOPair(kNarrowMark, -1)) {
            ReadPair();
            if (!IsNearMark(WorkFormat.ExtraMark, kNarrowMark) ||
                !IsNearSpace(last ? WorkFormat.LeadSpace : WorkFormat.ExtraSpace, WorkFormat.Tolerance))
                return Fail();
            bit = true;
        } else {
            return Fail();
        }
        ShiftInLsb(bit);
        if (BitIndex % 8 == 7) Advance();
    }
}

// Unknown-C2D8: B0 bits 0-1, B1 bits 2-9.
// Formats: Unknown-C2D8( 0Hz).
void TIrDecoder::Demod21()
{
    ReadMsbBits(*this, kNarrowMark, [](uint8_t i) { return i % 8 == 1; });
}

// Unknown-C8D5: a 1 is two O pairs; five fields of 1, 8, 5, 8 and 5 bits.
// Formats: Unknown-C8D5.
void TIrDecoder::Demod22()
{
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsZPair()) {
            bit = false;
        } else if (IsOPair()) {
            ReadPair();
            if (!IsOPair()) return Fail();
            bit = true;
        } else {
            return Fail();
        }
        if (BitIndex == 1 || BitIndex == 9 || BitIndex == 14 || BitIndex == 22) Advance();
        ShiftInMsb(bit);
    }
}

// Unknown-C3D6: two frames of 10 bits, each behind its own lead; six fields
// of 3, 6 and 1 bits.
// Formats: Unknown-C3D6(40K).
void TIrDecoder::Demod23()
{
    if (!ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        if (BitIndex == 10 && !ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
        const int bit = ReadZeroOne(*this);
        if (bit < 0) return Fail();
        if (BitIndex == 3 || BitIndex == 9 || BitIndex == 10 || BitIndex == 13 || BitIndex == 19) Advance();
        ShiftInMsb(bit != 0);
    }
}

// Unknown-D5 (0 Hz): five bits MSB-first into B0.
// Formats: Unknown-D5( 0Hz), Unknown-D5-01( 0Hz).
void TIrDecoder::Demod24()
{
    ReadMsbBits(*this, kNarrowMark, [](uint8_t) { return false; });
}

// M3004-C5D8: a doubled lead; B0 holds bits 0-2, B1 the rest.
// Formats: M3004-C5D8.
void TIrDecoder::Demod28()
{
    if (WorkFormat.LeadMark != 0) {
        for (int k = 0; k < 2; ++k)
            if (!ReadLeadPair(*this, -1, -1)) return Fail();
    }
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        const int bit = ReadZeroOne(*this);
        if (bit < 0) return Fail();
        if (BitIndex == 3) Advance();
        ShiftInMsb(bit != 0);
    }
}

// Unknown-40BIT-01: as 17 with a lead in the format's own window and a signed
// end-gap minimum of 5000.
// Formats: Unknown-40BIT-01.
void TIrDecoder::Demod29()
{
    if (WorkFormat.LeadMark != 0 && !ReadLeadPair(*this, -1, -1)) return Fail();
    ReadMsbBits(*this, -1, EveryEighth);
    if (DecodeFailed) return;
    ReadPair();
    if (CurSpace < kLastSpaceMin) return Fail();
}

// Unknown-C5D7-02 (0 Hz). Its output reads the custom code from B0 bits 0-4
// and the key from B0 bits 5-7 and the top half of B1, so all BitCount (12)
// bits are read and laid out as method 12 lays them: bits 0-7 in B0, bits
// 8-11 in B1 positions 4-7, no align. A fixed 10-bit read split five and five
// would leave the key's top bits empty and shift the custom code.
// Formats: Unknown-C5D7-02( 0Hz).
void TIrDecoder::Demod30()
{
    if (!ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    for (BitIndex = 0; BitIndex < WorkFormat.BitCount; ++BitIndex) {
        ReadPair();
        bool bit;
        if (IsZPair(kNarrowMark, -1))
            bit = false;
        else if (IsAlternatingOne(*this, BitIndex, kNarrowMark))
            bit = true;
        else
            return Fail();
        if (BitIndex == 8) Advance();
        ShiftInLsb(bit);
    }
}

// 2185: a frame of 10 bits and its inverted copy, five bits per byte in
// positions 3-7. The pair between the frames (stop mark and gap) is not tested.
// Formats: 2185.
void TIrDecoder::Demod31()
{
    constexpr uint8_t kFrameBits = 10;
    if (!ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 1) {
            ReadPair();
            if (!ReadLeadPair(*this, kLeadWindow, kLeadWindow)) return Fail();
            Advance();
        }
        for (BitIndex = 0; BitIndex < kFrameBits; ++BitIndex) {
            const int bit = ReadZeroOne(*this);
            if (bit < 0) return Fail();
            if (BitIndex == 5) Advance();
            ShiftInLsb(bit != 0);
        }
    }
}

}  // namespace velmora
