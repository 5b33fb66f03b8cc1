// Output methods: decoded bytes to custom code, key data and code text.
//
// Every method either fails (a redundancy test did not hold) and writes no
// text, or writes its whole text and ends it with a NUL. The text writers are
// bounded to DecodeText, so no byte pattern can run past it.
#include "ir_decoder.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// WARP renders one group of three bytes per 28 levels of the capture; a group
// is 10 characters ("12 34 56 " and a space).
constexpr int kWarpLevelsPerGroup = 28;
constexpr int kWarpGroupChars = 10;
constexpr int kWarpMaxGroups =
    std::min(kDecodedBytesSize / 3, (kDecodeTextSize - 1) / kWarpGroupChars);  // 19

class Writer {
public:
    explicit Writer(TIrDecoder& d) : d_(d) {}

    int B(int k) const { return d_.Byte(k); }
    void Hex(int x) { d_.PutHexByte(static_cast<uint8_t>(x & 0xFF)); }
    // h(x) without its space: the two digits only.
    void HexDigits(int x)
    {
        d_.PutChar(kHexDigits[(x >> 4) & 0x0F]);
        d_.PutChar(kHexDigits[x & 0x0F]);
    }
    void Digit(int x) { d_.PutChar(kHexDigits[x & 0x0F]); }
    void Space() { d_.PutChar(' '); }
    void Bit(int x) { d_.PutChar(x != 0 ? '1' : '0'); }
    // n bits of x, least significant first.
    void Bits(int x, int n)
    {
        for (int i = 0; i < n; ++i) Bit((x >> i) & 1);
    }
    // Bits hi down to lo of x, most significant first.
    void BitsDown(int x, int hi, int lo)
    {
        for (int i = hi; i >= lo; --i) Bit((x >> i) & 1);
    }
    // The first BitCount bits of the frame as received, with a space after
    // bit number `gap1` and `gap2` (counted from 1; 0 = none), then a space.
    void FrameBits(int gap1, int gap2)
    {
        const int count = d_.WorkFormat.BitCount;
        for (int i = 0; i < count; ++i) {
            Bit((B(i / 8) >> (i % 8)) & 1);
            if (i + 1 == gap1 || i + 1 == gap2) Space();
        }
        Space();
    }
    void SetCodes(int32_t custom, int32_t key)
    {
        d_.DecodedCustomCode = custom;
        d_.DecodedKeyData = key;
    }
    void End() { d_.EndText(); }

private:
    TIrDecoder& d_;
};

int32_t Word(int b0, int b1, int b2, int b3)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
                                static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24);
}

// The low n bits of x in reverse order (bit 0 becomes bit n - 1); bits above
// n are kept as they are.
int32_t ReverseLowBits(int32_t x, int n)
{
    n = std::clamp(n, 0, 31);
    const uint32_t bits = static_cast<uint32_t>(x);
    uint32_t out = bits & ~((1u << n) - 1u);
    for (int i = 0; i < n; ++i)
        if ((bits >> i) & 1u) out |= 1u << (n - 1 - i);
    return static_cast<int32_t>(out);
}

}  // namespace

void TIrDecoder::RenderStdCode()
{
    TextCursor = 0;
    ByteCursor = 0;
    Writer w(*this);
    auto B = [this](int k) -> int { return Byte(k); };

    switch (WorkFormat.OutputMethod) {
    // Formats: TC9012, uPD6122-001 -002.
    case 0:  // TC9012, uPD6122: the key byte is followed by its inverse
    // Formats: uPD6121G, TC9028.
    case 2:  // uPD6121G, TC9028
        w.SetCodes(B(1) << 8 | B(0), B(2));
        if (B(2) != (~B(3) & 0xFF)) return Fail();
        w.Hex(B(0)); w.Hex(B(1)); w.Hex(B(2)); w.Hex(B(3));
        break;
    // Formats: Victor-C8D8, M50560, M50560-001P -003P, KONKA KK-Y261, M50462, MIT-C8D8.
    case 1:
        w.SetCodes(B(0), B(1));
        PutHexBytes();
        return;
    // Formats: Sharp(IX0773CE), Sharp(LX0773).
    case 3:   // Sharp, 15 bits
    // Formats: Sharp.
    case 51: {  // Sharp, 14 bits
        const int key = ((B(1) << 3) | (B(0) >> 5)) & 0xFF;
        w.SetCodes(B(0) & 0x1F, key);
        w.FrameBits(5, 13);
        w.Hex(key);
        break;
    }
    // Formats: M50119P, M50119P-01.
    case 4: {
        const int key = B(1) >> 1;
        w.SetCodes((B(0) >> 5) & 7, key);
        w.Bit(B(0) & 0x20); w.Bit(B(0) & 0x40); w.Bit(B(0) & 0x80); w.Space();
        w.Bits(key, 7); w.Space();
        w.Hex(key);
        break;
    }
    // Formats: M50119L, M50119L-01(21K).
    case 5: {
        const int key = (B(0) >> 3) | (B(1) << 5);
        w.SetCodes(B(0) & 7, key);
        w.Bit(B(0) & 1); w.Bit(B(0) & 2); w.Bit(B(0) & 4); w.Space();
        w.Bits(key, 7); w.Space();
        w.Hex(key);
        break;
    }
    // Formats: uPD6124, uPD6124-D7C8.
    case 6: {
        const int key = B(0) & 0x7F;
        w.SetCodes((B(0) >> 7) | (B(1) << 1), key);
        w.FrameBits(7, 0);
        w.Hex(key);
        break;
    }
    // Formats: M3004/6C LAB1.
    case 7: {  // M3004: the key bits arrive most significant first
        const int32_t key = ReverseLowBits(((B(0) >> 5) | (B(1) << 3)) & 0x3F, WorkFormat.BitCount - 5);
        w.SetCodes(B(0) & 0x1F, key);
        w.FrameBits(5, 0);
        w.Hex(key);
        break;
    }
    // Formats: MN6014A/W-C6D6.
    case 8: {  // MN6014A/W-C6D6: inverted copies of both fields follow
        const int x = B(0) & 0x3F;
        const int y = (B(0) >> 6) | ((B(1) << 2) & 0x3C);
        w.SetCodes(x, y);
        if (x != (~((B(1) >> 4) | ((B(2) << 4) & 0x30)) & 0x3F)) return Fail();
        if (y != (~(B(2) >> 2) & 0x3F)) return Fail();
        w.Bits(x, 6); w.Space(); w.Bits(y, 6); w.Space();
        w.Hex(x); w.Hex(y);
        break;
    }
    // Formats: MN6014W-C5D6.
    case 9: {  // MN6014W-C5D6
        const int x = B(0) & 0x1F;
        const int y = (B(0) >> 5) | ((B(1) << 3) & 0x38);
        w.SetCodes(x, y);
        if (x != (~(B(1) >> 3) & 0x1F)) return Fail();
        if (y != (~B(2) & 0x3F)) return Fail();
        w.Bits(x, 5); w.Space(); w.Bits(y, 6); w.Space();
        w.Hex(x); w.Hex(y);
        break;
    }
    // Formats: SAA3010 RC-5.
    case 10: {  // RC-5: start bit, toggle and field bits, most significant first
        const int key = B(2) & 0x3F;
        w.SetCodes(((B(0) << 5) | (B(1) & 0x1F)) & 0xFF, key);
        w.Bit(1); w.Bit(B(0) & 2); w.Bit(B(0) & 1); w.Space();
        w.BitsDown(B(1), 4, 0); w.Space();
        w.BitsDown(B(2), 5, 0); w.Space();
        w.Hex(key);
        break;
    }
    // Formats: uPD1986C.
    case 11:  // uPD1986C: a frame without bit 2 set is no frame
        if ((B(0) & 4) == 0) return Fail();
        w.SetCodes(-1, B(0) >> 3);
        w.Hex(B(0) >> 3);
        break;
    // Formats: uPD6124a.
    case 12:
        w.SetCodes(B(1) & 0x0F, B(0));
        if (B(0) != 0x22) return Fail();
        PutHexBytes();
        return;
    // Formats: M50560-008P.
    case 13:
        w.SetCodes(B(0), B(1));
        if ((B(0) & 0xE0) != 0xC0) return Fail();
        PutHexBytes();
        return;
    // Formats: M9148.
    case 14:
        w.SetCodes(B(0) >> 5, B(1));
        w.Bit(B(0) & 0x20); w.Bit(B(0) & 0x40); w.Bit(B(0) & 0x80); w.Space();
        w.Bits(B(1), 8); w.Space();
        w.Hex(B(1));
        break;
    // Formats: LC7464M Panasonic.
    case 15:
        w.SetCodes(Word(B(0), B(1), B(2), B(3)), B(4));
        w.Hex(B(1)); w.Hex(B(0)); w.Hex(B(3)); w.Hex(B(2)); w.Hex(B(5)); w.Hex(B(4));
        break;
    // Formats: LC7461M-C13.
    case 16: {  // LC7461M-C13: 13-bit custom code
        const int key = ((B(3) >> 2) | (B(4) << 6)) & 0xFF;
        w.SetCodes(((B(1) & 0x1F) << 8) + B(0), key);
        w.HexDigits(B(1) & 0x1F); w.Hex(B(0));
        w.Hex(key);
        break;
    }
    // Formats: CUSTOM-C1D6.
    case 17: {
        const int custom = B(0) & 1;
        const int key = (B(0) >> 1) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key);
        break;
    }
    // Formats: uPD6121G-001, Unknown-32BIT(45K).
    case 18:
        w.SetCodes(B(0) | B(1) << 8 | B(2) << 16, B(3));
        w.Hex(B(0)); w.Hex(B(1)); w.Hex(B(2)); w.Hex(B(3));
        break;
    // Formats: 6 keys, CUSTOM-6BIT.
    case 19:
    // Formats: no built-in format.
    case 30:
    // Formats: Unknown-D8-01(28K).
    case 42:
    // Formats: Unknown-D5(36K).
    case 43:
        w.SetCodes(-1, B(0));
        w.Hex(B(0));
        break;
    // Formats: MN6125L.
    case 20:
        w.SetCodes(-1, B(0) & 0x1F);
        w.Hex(B(0) & 0x1F); w.Hex(((B(0) >> 5) | (B(1) << 3)) & 0x1F);
        break;
    // Formats: HTS-C5D6P.
    case 21: {
        const int custom = B(0) & 0x1F;
        const int key = ((B(1) << 3) | (B(0) >> 5)) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key); w.Space(); w.Bit(B(1) & 8);
        break;
    }
    // Formats: Zenith D10.
    case 22:
        w.SetCodes(B(0) & 3, B(1));
        w.Hex(B(0) & 3); w.Space(); w.Hex(B(1));
        break;
    // Formats: SAF1039.
    case 23:
    // Formats: MV500-01( 0Hz), MV500-02( 0Hz), MV500-03( 0Hz), MV500-04( 0Hz), MV500-05( 0Hz),
    // SL490( 0Hz), SL490-01( 0Hz).
    case 32:
    // Formats: Unknown-D5( 0Hz), Unknown-D5-01( 0Hz).
    case 38:
        w.SetCodes(-1, B(0) & 0x1F);
        w.Hex(B(0) & 0x1F);
        break;
    // Formats: Zenith S10.
    case 24:
        w.SetCodes(B(1) & 3, B(0));
        w.Hex(B(0)); w.Space(); w.Hex(B(1) & 3);
        break;
    // Formats: IRT1250C5D6( 0Hz), IRT1250C5D6-01( 0Hz), IRT1250C5D6-02( 0Hz).
    case 25: {
        const int custom = B(0) & 0x1F;
        const int key = ((B(0) >> 5) | ((B(1) >> 2) & 0x38)) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key);
        break;
    }
    // Formats: IRT1250C5D7(M708 0Hz).
    case 26: {
        const int custom = B(0) & 0x1F;
        const int key = ((B(0) >> 5) | ((B(1) >> 1) & 0x78)) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key); w.Space(); w.Bit(B(1) & 0x80);
        break;
    }
    // Formats: ZenithsimC6D5( 0Hz).
    case 27: {
        const int custom = B(0) & 0x3F;
        const int key = ((B(0) >> 6) | ((B(1) >> 3) & 0x1C)) & 0x1F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key);
        break;
    }
    // Formats: Gemini-C6 (31.36K).
    case 28: {
        const int custom = (B(0) >> 1) & 1;
        const int key = (B(0) >> 2) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key);
        break;
    }
    // Formats: Gemini-C17 (31.36K), Gemini-C10 (31.36K).
    case 29: {  // Gemini: 10-bit custom code as three digits
        const int custom = B(0) + ((B(1) >> 6) << 8);
        const int key = (B(2) >> 1) | ((B(3) << 1) & 0x80);
        w.SetCodes(custom, key);
        w.Digit(custom >> 8); w.Hex(custom);
        w.Space(); w.Bit(B(3) & 0x80); w.Hex(key);
        break;
    }
    // Formats: RCA (56K), RCA-01 (56K), RCA-02 (56K), Unknown-C4D8.
    case 31: {
        const int custom = B(0) >> 4;
        const int key = ((B(0) << 4) | (B(1) >> 4)) & 0xFF;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key);
        break;
    }
    // Formats: ZenithsimC2D8( 0Hz).
    case 33:
    // Formats: Unknown-C2D8( 0Hz).
    case 35:
    // Formats: M3004-C5D8.
    case 46: {
        const int custom = WorkFormat.OutputMethod == 46 ? (B(0) & 7) : (B(0) & 3);
        w.SetCodes(custom, B(1));
        w.Hex(custom); w.Hex(B(1));
        break;
    }
    // Formats: Unknown-C5D7( 0Hz), Unknown-C5D7-01( 0Hz).
    case 34: {
        const int key = (B(0) >> 7) | ((B(1) << 1) & 0x1E);
        w.SetCodes(B(0) & 0x7F, key);
        w.Hex(B(0) & 0x7F); w.Hex(key);
        w.Hex((B(1) >> 4) | ((B(2) << 4) & 0x70)); w.Hex(B(2) >> 3);
        break;
    }
    // Formats: Unknown-C8D5.
    case 36:
        w.SetCodes(B(3), B(2) & 0x1F);
        w.Hex(B(0) & 1); w.Hex(B(1)); w.Hex(B(2) & 0x1F); w.Hex(B(3)); w.Hex(B(4) & 0x1F);
        break;
    // Formats: Unknown-C3D6(40K).
    case 37:
        w.SetCodes(B(0) & 7, B(1) & 0x3F);
        w.Hex(B(0) & 7); w.Hex(B(1) & 0x3F); w.Hex(B(2) & 1);
        w.Hex(B(3) & 7); w.Hex(B(4) & 0x3F); w.Hex(B(5) & 1);
        break;
    // Formats: Unknown-D8.
    case 39:
        w.SetCodes(B(1), B(0));
        w.Hex(B(0)); w.Hex(B(1));
        break;
    // Formats: Unknown-D7, Unknown-D7-01(28K).
    case 40:
        w.SetCodes(-1, B(0) >> 2);
        w.Hex(B(0) >> 2);
        break;
    // Formats: Unknown-D6C10(58K).
    case 41:
        w.SetCodes(((B(0) & 3) << 8) + B(1), B(0) >> 2);
        w.Hex(B(0) >> 2);
        w.HexDigits(B(0) & 3); w.Hex(B(1));
        break;
    // Formats: Unknown-40BIT, Unknown-40BIT-01.
    case 44:
        w.SetCodes(Word(B(0), B(2), B(3), B(4)), B(1));
        for (int k = 0; k < 5; ++k) w.Hex(B(k));
        break;
    // Formats: Unknown-12BIT.
    case 45:
        w.SetCodes(B(1) & 0x0F, B(0));
        w.Hex(B(0)); w.Hex(B(1) & 0x0F);
        break;
    // Formats: Unknown-32BIT-01.
    case 47:
        w.SetCodes(B(2), B(0));
        for (int k = 0; k < 4; ++k) w.Hex(B(k));
        break;
    // Formats: Unknown-50BIT.
    case 48:
        w.SetCodes(Word(B(0), B(1), B(2), B(3)), B(4));
        for (int k = 0; k < 6; ++k) w.Hex(B(k));
        w.Hex(B(6) & 3);
        break;
    // Formats: uPD6124-D7C13.
    case 49: {  // uPD6124-D7C13: 7 key bits, then a 13-bit custom code
        const int custom = static_cast<int>((static_cast<uint32_t>(Word(B(0), B(1), B(2), B(3))) >> 7) & 0x1FFF);
        const int key = B(0) & 0x7F;
        w.SetCodes(custom, key);
        w.Hex(key);
        w.HexDigits(custom >> 8); w.Hex(custom);
        break;
    }
    // Formats: Unknown-C5D7-02( 0Hz).
    case 50:
    // Formats: Unknown-C6D6.
    case 55: {
        const int custom = WorkFormat.OutputMethod == 50 ? (B(0) & 0x1F) : (B(0) & 0x3F);
        const int key = WorkFormat.OutputMethod == 50 ? ((B(0) >> 5) | ((B(1) >> 1) & 0xF8)) & 0x7F
                                                      : ((B(0) >> 6) | ((B(1) << 2) & 0xFC)) & 0x3F;
        w.SetCodes(custom, key);
        w.Hex(custom); w.Space(); w.Hex(key); w.Space();
        break;
    }
    // Formats: 2185.
    case 52: {  // 2185: two 5+5-bit frames, the second the inverse of the first
        for (int k = 0; k < 4; ++k) DecodedBytes[static_cast<size_t>(k)] = static_cast<uint8_t>((B(k) >> 3) & 0x1F);
        if ((B(0) ^ B(2)) != 0x1F || (B(1) ^ B(3)) != 0x1F) return Fail();
        w.SetCodes(B(0), B(1));
        for (int k = 0; k < 4; ++k) w.Hex(B(k));
        break;
    }
    // Formats: Nokia.
    case 53:  // Nokia: twelve symbols of two bits, first symbol in the top bits
        w.SetCodes(-1, 0);
        for (int i = 0; i < 12; ++i) {
            if (i == 8) w.Space();
            w.Digit((B(i / 4) >> (6 - 2 * (i % 4))) & 3);
        }
        break;
    // Formats: PHILIPS.
    case 54:  // PHILIPS: the demodulation leaves every bit inverted
        for (int k = 0; k < 4; ++k) DecodedBytes[static_cast<size_t>(k)] = static_cast<uint8_t>(~B(k));
        w.SetCodes(B(2), B(3));
        w.Digit(B(0)); w.Space(); w.Bit(B(1) & 1); w.Space();
        w.Hex(B(2)); w.Hex(B(3));
        break;
    // Formats: WARP.
    case 56: {  // WARP: one group per 28 levels, as far as bytes and text reach
        w.SetCodes(B(0), 0);
        const int groups = std::clamp(DecodeLevelCount / kWarpLevelsPerGroup, 0, kWarpMaxGroups);
        for (int g = 0; g < groups; ++g) {
            w.Hex(B(3 * g)); w.Hex(B(3 * g + 1)); w.Hex(B(3 * g + 2)); w.Space();
        }
        break;
    }
    // Formats: PPM4-32BIT, PPM4-28BIT.
    case 57:
        w.SetCodes(-1, 0);
        for (int k = 0; k < 4; ++k) w.Hex(B(k));
        break;
    // Formats: PPM4-64BIT.
    case 58:
        w.SetCodes(-1, 0);
        for (int k = 0; k < 8; ++k) w.Hex(B(k));
        break;
    default:  // no format renders with any other number
        return Fail();
    }
    w.End();
}

}  // namespace velmora
