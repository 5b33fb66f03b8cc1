// Demodulation with fixed timings of its own: the factor does not apply.
#include <cstdint>

#include "ir_decoder.h"

namespace velmora {

namespace {

// A level that must lie within `window` of `value`.
struct TNear {
    int32_t value;
    int32_t window;
};

bool MarkIs(const TIrDecoder& d, TNear n) { return d.IsNearMark(n.value, n.window); }
bool SpaceIs(const TIrDecoder& d, TNear n) { return d.IsNearSpace(n.value, n.window); }

// Nokia
constexpr TNear kNokiaLeadMark{400, 200};
constexpr TNear kNokiaLeadSpace{300, 200};
constexpr TNear kNokiaMark{150, 150};
constexpr TNear kNokiaSymbolSpaces[4] = {{290, 150}, {450, 100}, {610, 100}, {800, 100}};

// PHILIPS
constexpr TNear kPhilipsLeadMark{2660, 500};
constexpr TNear kPhilipsLeadSpace{890, 500};
constexpr int32_t kPhilipsUnitWindow = 200;
constexpr int32_t kPhilipsRuns[3] = {450, 890, 1350};  // one, two and three units
constexpr uint8_t kPhilipsUnits = 44;

// WARP
constexpr TNear kWarpLeadMark{900, 200};
constexpr TNear kWarpLeadSpace{450, 200};
constexpr TNear kWarpMark{450, 200};
constexpr TNear kWarpSymbolSpaces[4] = {{450, 50}, {690, 50}, {930, 50}, {1160, 50}};
constexpr int kWarpFrameLevels = 28;
constexpr int kWarpMaxFrames = kDecodedBytesSize / 3;  // 33 frames of three bytes

// PPM4
constexpr TNear kPpmLead{960, 300};
constexpr int32_t kPpmUnit = 320;
constexpr int32_t kPpmWindow = 160;

// KONKA KK-Y261
constexpr TNear kKonkaLead{3000, 500};
constexpr TNear kKonkaMark{500, 200};
constexpr TNear kKonkaZeroSpace{1500, 200};
constexpr TNear kKonkaOneSpace{2500, 200};
constexpr TNear kKonkaTrailerSpace{4000, 500};

// 6 keys
constexpr TNear kSixKeysLead{18000, 1000};
constexpr TNear kSixKeysSpace{6000, 1000};
constexpr TNear kSixKeysZero{6000, 1000};
constexpr TNear kSixKeysOne{12000, 1000};

uint64_t TopOnes(int n) { return ~(~uint64_t{0} >> n); }  // n from 1 to 63

// One PPM4 frame of `units` units of 320 us, read as `symbols` symbols of two
// bits. A mark unit enters UnitAccumulator at bit 63 as 0, a space unit as 1.
void ReadPpm4Frame(TIrDecoder& d, uint8_t units, uint8_t fillAbove, int symbols, int alignShift)
{
    d.ReadPair();
    if (!MarkIs(d, kPpmLead) || !SpaceIs(d, kPpmLead)) {
        d.Fail();
        return;
    }
    d.BitIndex = 0;
    auto zeros = [&d](int n) {
        d.UnitAccumulator >>= n;
        d.BitIndex = static_cast<uint8_t>(d.BitIndex + n);
    };
    auto ones = [&d](int n) {
        d.UnitAccumulator = (d.UnitAccumulator >> n) | TopOnes(n);
        d.BitIndex = static_cast<uint8_t>(d.BitIndex + n);
    };

    do {
        d.ReadPair();
        // The first mark holds a start unit that is not collected.
        if (d.IsNearMark(2 * kPpmUnit, kPpmWindow)) {
            zeros(d.BitIndex == 0 ? 1 : 2);
        } else if (d.IsNearMark(kPpmUnit, kPpmWindow)) {
            if (d.BitIndex != 0) zeros(1);
        } else {
            d.Fail();
            return;
        }

        int n = 0;
        for (int k = 1; k <= 6 && n == 0; ++k)
            if (d.IsNearSpace(k * kPpmUnit, kPpmWindow)) n = k;
        if (n != 0) {
            ones(n);
        } else if (d.BitIndex > fillAbove) {
            while (d.BitIndex < units) ones(1);  // the last space runs into the gap
        } else {
            d.Fail();
            return;
        }
    } while (d.BitIndex < units);

    d.UnitAccumulator >>= alignShift;
    for (int s = 0; s < symbols; ++s) {
        int symbol = -1;
        switch (d.UnitAccumulator & 15u) {  // bit 0 is the earliest slot
        case 14: symbol = 0; break;
        case 13: symbol = 1; break;
        case 11: symbol = 2; break;
        case 7: symbol = 3; break;
        default: break;
        }
        if (symbol < 0) {
            d.Fail();
            return;
        }
        uint8_t& b = d.CurrentByte();
        b = static_cast<uint8_t>(b * 4 + symbol);
        d.UnitAccumulator >>= 4;
        if (s % 4 == 3) d.Advance();
    }
}

}  // namespace

// Nokia: lead and 12 symbols of two bits, four to a byte, the first on top.
// Formats: Nokia.
void TIrDecoder::Demod32()
{
    ReadPair();
    if (!MarkIs(*this, kNokiaLeadMark) || !SpaceIs(*this, kNokiaLeadSpace)) {
        Fail();
        return;
    }
    for (int s = 0; s < 12; ++s) {
        ReadPair();
        int symbol = -1;
        for (int k = 0; k < 4 && symbol < 0; ++k)
            if (MarkIs(*this, kNokiaMark) && SpaceIs(*this, kNokiaSymbolSpaces[k])) symbol = k;
        if (symbol < 0) {
            Fail();
            return;
        }
        uint8_t& b = CurrentByte();
        b = static_cast<uint8_t>(b * 4 + symbol);
        if (s % 4 == 3) Advance();
    }
}

// PHILIPS: a bi-phase frame of 44 units of 450 us collected in
// UnitAccumulator, newest unit at bit 0, a mark unit 0 and a space unit 1.
// Formats: PHILIPS.
void TIrDecoder::Demod33()
{
    UnitAccumulator = 0;
    ReadPair();
    if (!MarkIs(*this, kPhilipsLeadMark) || !SpaceIs(*this, kPhilipsLeadSpace)) {
        Fail();
        return;
    }
    BitIndex = 0;
    // DecodeFailed marks a level that matched no run length.
    for (;;) {
        DecodeFailed = true;
        ReadMark();
        for (int n = 1; n <= 3; ++n) {
            if (IsNearMark(kPhilipsRuns[n - 1], kPhilipsUnitWindow)) {
                UnitAccumulator <<= n;
                BitIndex = static_cast<uint8_t>(BitIndex + n);
                DecodeFailed = false;
            }
        }
        if (DecodeFailed) return;
        if (BitIndex >= kPhilipsUnits) break;

        DecodeFailed = true;
        ReadSpace();
        for (int n = 1; n <= 3; ++n) {
            // The last space half runs into the gap after the frame.
            const bool last = n == 1 && BitIndex == kPhilipsUnits - 1;
            if (last || IsNearSpace(kPhilipsRuns[n - 1], kPhilipsUnitWindow)) {
                UnitAccumulator = (UnitAccumulator << n) | ((uint64_t{1} << n) - 1);
                BitIndex = static_cast<uint8_t>(BitIndex + n);
                DecodeFailed = false;
            }
        }
        if (DecodeFailed) return;
        if (BitIndex >= kPhilipsUnits) break;
    }

    // A pair whose higher bit is the earlier unit: mark-space is 0, space-mark 1.
    auto pairBit = [this](int p) { return static_cast<int>((UnitAccumulator >> p) & 3u); };
    for (int p = 42; p >= 36; p -= 2) {
        const int v = pairBit(p);
        if (v != 1 && v != 2) {
            Fail();
            return;
        }
        ShiftInMsb(v == 2);
    }
    Advance();
    const uint64_t trailer = (UnitAccumulator >> 32) & 15u;  // the double-width bit
    if (trailer != 3u && trailer != 12u) {
        Fail();
        return;
    }
    ShiftInMsb(trailer == 12u);
    Advance();
    for (int p = 30; p >= 0; p -= 2) {
        const int v = pairBit(p);
        if (v != 1 && v != 2) {
            Fail();
            return;
        }
        ShiftInMsb(v == 2);
        if (p == 16) Advance();
    }
}

// WARP: frames of 12 symbols, three bytes each, as many as the capture holds
// and DecodedBytes has room for.
// Formats: WARP.
void TIrDecoder::Demod34()
{
    for (;;) {
        ReadPair();
        if (!MarkIs(*this, kWarpLeadMark) || !SpaceIs(*this, kWarpLeadSpace)) {
            Fail();
            return;
        }
        for (int s = 0; s < 12; ++s) {
            ReadPair();
            if (!MarkIs(*this, kWarpMark)) {
                Fail();
                return;
            }
            int symbol = -1;
            for (int k = 0; k < 4 && symbol < 0; ++k)
                if (SpaceIs(*this, kWarpSymbolSpaces[k])) symbol = k;
            if (symbol < 0) {
                Fail();
                return;
            }
            uint8_t& b = CurrentByte();
            b = static_cast<uint8_t>((b >> 2) | (symbol << 6));
            if (s % 4 == 3) Advance();
        }
        ReadPair();  // stop mark and gap, not tested

        const int frames = ByteCursor / 3;
        if (frames >= kWarpMaxFrames) return;
        if (kWarpFrameLevels * frames + 26 >= DecodeLevelCount) return;
    }
}

// Formats: PPM4-32BIT.
void TIrDecoder::Demod35() { ReadPpm4Frame(*this, 64, 60, 16, 0); }

// Formats: PPM4-64BIT.
void TIrDecoder::Demod36()
{
    Demod35();
    if (DecodeFailed) return;
    Demod35();  // the second frame, with its own lead, fills B4 to B7
}

// Formats: PPM4-28BIT.
void TIrDecoder::Demod37() { ReadPpm4Frame(*this, 56, 52, 14, 8); }

// KONKA KK-Y261: lead, 16 bits MSB-first, trailer.
// Formats: KONKA KK-Y261.
void TIrDecoder::Demod38()
{
    ReadPair();
    if (!MarkIs(*this, kKonkaLead) || !SpaceIs(*this, kKonkaLead)) {
        Fail();
        return;
    }
    for (int i = 0; i < 16; ++i) {
        if (i == 8) Advance();
        ReadPair();
        if (!MarkIs(*this, kKonkaMark)) {
            Fail();
            return;
        }
        uint8_t& b = CurrentByte();
        b = static_cast<uint8_t>(b << 1);
        if (SpaceIs(*this, kKonkaOneSpace)) {
            b = static_cast<uint8_t>(b + 1);
        } else if (!SpaceIs(*this, kKonkaZeroSpace)) {
            Fail();
            return;
        }
    }
    ReadPair();
    if (!MarkIs(*this, kKonkaMark) || !SpaceIs(*this, kKonkaTrailerSpace)) Fail();
}

// 6 keys: a long mark, then six bits, each a space and a mark whose length is the bit.
// Formats: 6 keys.
void TIrDecoder::Demod39()
{
    ReadMark();
    if (!MarkIs(*this, kSixKeysLead)) {
        Fail();
        return;
    }
    for (int i = 0; i < 6; ++i) {
        ReadSpace();
        ReadMark();
        if (!SpaceIs(*this, kSixKeysSpace)) {
            Fail();
            return;
        }
        uint8_t& b = CurrentByte();
        b = static_cast<uint8_t>(b >> 1);
        if (MarkIs(*this, kSixKeysOne)) {
            b = static_cast<uint8_t>(b | 0x80);
        } else if (!MarkIs(*this, kSixKeysZero)) {
            Fail();
            return;
        }
    }
    uint8_t& b = CurrentByte();
    b = static_cast<uint8_t>(b >> 2);
}

}  // namespace velmora
