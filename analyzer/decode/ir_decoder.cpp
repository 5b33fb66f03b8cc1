// DecodeStdFormat, the reading primitives and the byte and text cursors that
// every demodulation and output method shares.
#include "ir_decoder.h"

#include <cmath>
#include <cstdlib>

namespace velmora {

namespace {

// Serves as both the mask that clears the top four bits of every reading and the value a read past
// the end of the capture returns. A missing mark or space therefore reads as a very long duration
// that matches no nominal timing.
constexpr int32_t kPastEnd = 0x0FFFFFFF;

// Truncation of the exact product, as the x87 FPU does it: a product outside
// the 64-bit range becomes the "integer indefinite" value.
int64_t TruncProduct(double product)
{
    // The bounds are plus and minus 2^63. A NaN fails both comparisons and takes this branch too,
    // as do infinities.
    if (!(product > -9.2233720368547758e18 && product < 9.2233720368547758e18))
        return INT64_MIN;
    return static_cast<int64_t>(product);
}

}  // namespace

int32_t TIrDecoder::ScaleTiming(int32_t value, float factor)
{
    // Example: 563 with factor 1.1f gives 563 x 1.10000002384 = 619.30001, which truncates to 619.
    // The INT64_MIN of an out-of-range or NaN product keeps only its low 32 bits, which are zero.
    const int64_t t = TruncProduct(static_cast<double>(value) * static_cast<double>(factor));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t)));
}

uint32_t TIrDecoder::ScaleGap(uint32_t value, float factor)
{
    const int64_t t = TruncProduct(static_cast<double>(value) * static_cast<double>(factor));
    return static_cast<uint32_t>(static_cast<uint64_t>(t));
}

void TIrDecoder::LoadWorkFormat(const TIrFormat& format, float factor)
{
    // Copying first keeps every unscaled field, such as methods, BitCount and labels. ExtraMark
    // and ExtraSpace are copied as stored and are not scaled.
    WorkFormat = format;
    WorkFormat.LeadMark = ScaleTiming(WorkFormat.LeadMark, factor);
    WorkFormat.LeadSpace = ScaleTiming(WorkFormat.LeadSpace, factor);
    WorkFormat.ZeroMark = ScaleTiming(WorkFormat.ZeroMark, factor);
    WorkFormat.ZeroSpace = ScaleTiming(WorkFormat.ZeroSpace, factor);
    WorkFormat.OneMark = ScaleTiming(WorkFormat.OneMark, factor);
    WorkFormat.OneSpace = ScaleTiming(WorkFormat.OneSpace, factor);
    WorkFormat.Tolerance = ScaleTiming(WorkFormat.Tolerance, factor);
    WorkFormat.EndGap = ScaleGap(WorkFormat.EndGap, factor);
}

bool TIrDecoder::DecodeStdFormat(int32_t formatIndex, const int32_t* durations, int32_t count,
                                 std::string& result, float factor)
{
    // The capture and result pointers are set before the index check, so the helpers never see a
    // previous call's capture. A null durations pointer forces a count of 0, and then every read
    // returns kPastEnd. A negative count has the same effect, because ReadIndex 0 is never below
    // it.
    DecodeLevels = durations;
    DecodeLevelCount = durations ? count : 0;
    DecodeResult = &result;
    ReadIndex = 0;

    if (formatIndex < 1 || formatIndex > kStdFormatCount) {
        result = kErrorPulse;
        return false;
    }
    LoadWorkFormat(IrFormats[static_cast<size_t>(formatIndex)], factor);

    // All bytes start at zero, because the shift helpers merge new bits into whatever the byte
    // already holds.
    DecodedBytes.fill(0);
    FrameScratch.fill(0);
    DecodeFailed = false;
    ByteCursor = 0;

    RunDemodMethod(WorkFormat.DemodMethod);
    // The render step can also call Fail, so the flag is tested again afterwards rather than
    // folded into an else.
    if (!DecodeFailed) RenderStdCode();
    if (DecodeFailed) {
        result = kErrorPulse;
        return false;
    }
    StoreDecodeText();
    return true;
}

void TIrDecoder::ReadMark()
{
    if (ReadIndex < DecodeLevelCount) {
        CurMark = DecodeLevels[ReadIndex] & kPastEnd;
        ++ReadIndex;
    } else {
        CurMark = kPastEnd;
    }
}

void TIrDecoder::ReadSpace()
{
    if (ReadIndex < DecodeLevelCount) {
        CurSpace = DecodeLevels[ReadIndex] & kPastEnd;
        ++ReadIndex;
    } else {
        CurSpace = kPastEnd;
    }
}

bool TIrDecoder::IsNearMark(int32_t value, int32_t window) const
{
    return std::llabs(static_cast<int64_t>(value) - CurMark) < window;
}

bool TIrDecoder::IsNearSpace(int32_t value, int32_t window) const
{
    return std::llabs(static_cast<int64_t>(value) - CurSpace) < window;
}

bool TIrDecoder::IsLPair(int32_t markWindow, int32_t spaceWindow) const
{
    return IsNearMark(WorkFormat.LeadMark, Win(markWindow)) &&
           IsNearSpace(WorkFormat.LeadSpace, Win(spaceWindow));
}

bool TIrDecoder::IsZPair(int32_t markWindow, int32_t spaceWindow) const
{
    return IsNearMark(WorkFormat.ZeroMark, Win(markWindow)) &&
           IsNearSpace(WorkFormat.ZeroSpace, Win(spaceWindow));
}

bool TIrDecoder::IsOPair(int32_t markWindow, int32_t spaceWindow) const
{
    return IsNearMark(WorkFormat.OneMark, Win(markWindow)) &&
           IsNearSpace(WorkFormat.OneSpace, Win(spaceWindow));
}

bool TIrDecoder::IsEPair(int32_t markWindow, int32_t spaceWindow) const
{
    return IsNearMark(WorkFormat.ExtraMark, Win(markWindow)) &&
           IsNearSpace(WorkFormat.ExtraSpace, Win(spaceWindow));
}

uint8_t& TIrDecoder::CurrentByte()
{
    // Past the buffer, the sink is zeroed on every call. Reads past the end therefore give 0, and
    // writes there go nowhere.
    if (ByteCursor >= 0 && ByteCursor < kDecodedBytesSize)
        return DecodedBytes[static_cast<size_t>(ByteCursor)];
    byteSink_ = 0;
    return byteSink_;
}

void TIrDecoder::ShiftInLsb(bool bit)
{
    uint8_t& b = CurrentByte();
    // Example: 0x01 with bit 1 becomes 0x80. LSB-first input fills the byte from the top down.
    b = static_cast<uint8_t>((b >> 1) | (bit ? 0x80 : 0));
}

void TIrDecoder::ShiftInMsb(bool bit)
{
    uint8_t& b = CurrentByte();
    b = static_cast<uint8_t>((b << 1) | (bit ? 1 : 0));
}

void TIrDecoder::Align()
{
    // Example: with BitCount 12, the last byte holds only 4 LSB-first bits, at the top. Bits
    // 1,0,1,1 leave 0xD0, and shifting by 4 gives 0x0D.
    const int rest = WorkFormat.BitCount % 8;
    if (rest != 0) {
        uint8_t& b = CurrentByte();
        b = static_cast<uint8_t>(b >> (8 - rest));
    }
}

void TIrDecoder::PutChar(char c)
{
    // Index 199 is never written here, so EndText always has room for the NUL.
    if (TextCursor >= 0 && TextCursor < kDecodeTextSize - 1) {
        DecodeText[static_cast<size_t>(TextCursor)] = c;
        ++TextCursor;
    }
}

void TIrDecoder::PutText(const char* s)
{
    while (*s) PutChar(*s++);
}

void TIrDecoder::EndText()
{
    const int at = (TextCursor >= 0 && TextCursor < kDecodeTextSize) ? TextCursor : kDecodeTextSize - 1;
    DecodeText[static_cast<size_t>(at)] = '\0';
}

void TIrDecoder::PutHexByte(uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    PutChar(kDigits[b >> 4]);
    PutChar(kDigits[b & 0x0F]);
    PutChar(' ');
}

void TIrDecoder::PutHexBytes()
{
    // Only whole bytes are printed, starting at the current ByteCursor, so the caller positions it
    // first. BitCount 32 prints "XX XX XX XX " with a trailing space, and a 12-bit code prints one
    // byte.
    for (int n = WorkFormat.BitCount / 8; n > 0; --n) {
        PutHexByte(CurrentByte());
        Advance();
    }
    EndText();
}

void TIrDecoder::StoreDecodeText()
{
    // Forcing the last slot to NUL keeps assign inside the array even when no EndText ran.
    DecodeText[kDecodeTextSize - 1] = '\0';
    if (DecodeResult) DecodeResult->assign(DecodeText.data());
}

void TIrDecoder::RunDemodMethod(uint8_t method)
{
    switch (method) {
    case 0: Demod0(); break;
    case 1: Demod1(); break;
    case 2: Demod2(); break;
    case 3: Demod3(); break;
    case 4: Demod4(); break;
    case 5: Demod5(); break;
    case 7: Demod7(); break;
    case 8: Demod8(); break;
    case 9: Demod9(); break;
    case 10: Demod10(); break;
    case 11: Demod11(); break;
    case 12: Demod12(); break;
    case 13: Demod13(); break;
    case 14: Demod14(); break;
    case 15: Demod15(); break;
    case 17: Demod17(); break;
    case 18: Demod18(); break;
    case 19: Demod19(); break;
    case 20: Demod20(); break;
    case 21: Demod21(); break;
    case 22: Demod22(); break;
    case 23: Demod23(); break;
    case 24: Demod24(); break;
    case 25: Demod25(); break;
    case 26: Demod26(); break;
    case 27: Demod27(); break;
    case 28: Demod28(); break;
    case 29: Demod29(); break;
    case 30: Demod30(); break;
    case 31: Demod31(); break;
    case 32: Demod32(); break;
    case 33: Demod33(); break;
    case 34: Demod34(); break;
    case 35: Demod35(); break;
    case 36: Demod36(); break;
    case 37: Demod37(); break;
    case 38: Demod38(); break;
    case 39: Demod39(); break;
    // An unknown method counts as a failed decode, so DecodeStdFormat returns kErrorPulse.
    default: Fail(); break;  // 6, 16 and anything else belong to no format
    }
}

}  // namespace velmora
