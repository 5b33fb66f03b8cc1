// The standard and air-conditioner decoders share one working state. The
// analyzer owns a single TIrDecoder and reads DecodedCustomCode and
// DecodedKeyData from it right after a successful call; every call overwrites
// the state, carry-over between calls included, exactly as the methods expect.
//
// Nothing here ever writes outside DecodedBytes, HalfBits or DecodeText,
// whatever the capture holds: a cursor that runs past the end of its buffer
// writes into a sink and reads zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ir_format.h"

namespace velmora {

class TAirResultGrid;

// The text a failed standard decode leaves in the caller's result string.
inline constexpr const char* kErrorPulse = "    Error Pulse     ";

inline constexpr int kDecodedBytesSize = 100;
inline constexpr int kHalfBitsSize = 52;
inline constexpr int kDecodeTextSize = 200;

class TIrDecoder {
public:
    // Reads the capture as standard format `formatIndex` (1..88). On success
    // `result` holds the code text; on failure kErrorPulse.
    bool DecodeStdFormat(int32_t formatIndex, const int32_t* durations, int32_t count,
                         std::string& result, float factor);

    // Reads the capture as air-conditioner format `entry` (1..2) into `grid`.
    bool DecodeAirFormat(int32_t entry, const int32_t* durations, int32_t count,
                         TAirResultGrid& grid, float factor);

    // ---- working state (named as the format table and the methods use them) ----
    TIrFormat WorkFormat{};
    const int32_t* DecodeLevels = nullptr;
    int32_t DecodeLevelCount = 0;
    std::string* DecodeResult = nullptr;
    int32_t ReadIndex = 0;
    int32_t CurMark = 0;
    int32_t CurSpace = 0;
    bool DecodeFailed = false;
    uint8_t BitIndex = 0;
    uint8_t RunLength = 0;
    bool FirstRun = false;
    int32_t ByteCursor = 0;  // index into DecodedBytes
    std::array<uint8_t, kDecodedBytesSize> DecodedBytes{};
    std::array<uint8_t, kHalfBitsSize> HalfBits{};
    uint32_t UnitRegister = 0;
    uint64_t UnitAccumulator = 0;
    std::array<uint8_t, kDecodedBytesSize> FrameScratch{};
    int32_t DecodedCustomCode = 0;
    int32_t DecodedKeyData = 0;
    std::array<char, kDecodeTextSize> DecodeText{};
    int32_t TextCursor = 0;  // index into DecodeText

    // ---- reading primitives ----
    void ReadMark();
    void ReadSpace();
    bool IsNearMark(int32_t value, int32_t window) const;
    bool IsNearSpace(int32_t value, int32_t window) const;

    // Factor scaling of one timing: the exact product of the integer and the
    // single-precision factor, truncated toward zero.
    static int32_t ScaleTiming(int32_t value, float factor);
    // WorkFormat := the record, its lead, bit, tolerance and end-gap timings scaled.
    void LoadWorkFormat(const TIrFormat& format, float factor);
    static uint32_t ScaleGap(uint32_t value, float factor);

    // ---- output ----
    void RenderStdCode();
    void PutHexByte(uint8_t b);
    void PutHexBytes();
    void StoreDecodeText();

    // ---- small helpers shared by the methods ----
    void ReadPair() { ReadMark(); ReadSpace(); }
    void Fail() { DecodeFailed = true; }
    // Pair tests against the working copy; a window of -1 means Tolerance.
    bool IsLPair(int32_t markWindow = -1, int32_t spaceWindow = -1) const;
    bool IsZPair(int32_t markWindow = -1, int32_t spaceWindow = -1) const;
    bool IsOPair(int32_t markWindow = -1, int32_t spaceWindow = -1) const;
    bool IsEPair(int32_t markWindow = -1, int32_t spaceWindow = -1) const;
    int32_t Win(int32_t window) const { return window < 0 ? WorkFormat.Tolerance : window; }

    // The byte at ByteCursor (a sink once the cursor is past the buffer).
    uint8_t& CurrentByte();
    uint8_t Byte(int k) const { return (k >= 0 && k < kDecodedBytesSize) ? DecodedBytes[k] : 0; }
    void ShiftInLsb(bool bit);  // new bit enters at the top
    void ShiftInMsb(bool bit);  // new bit enters at the bottom
    void Advance() { if (ByteCursor < kDecodedBytesSize) ++ByteCursor; }
    void Align();

    // Text writing; characters beyond the 199th are dropped.
    void PutChar(char c);
    void PutText(const char* s);
    void EndText();  // NUL at TextCursor, without advancing

    // ---- demodulation methods, one per DemodMethod number ----
    void RunDemodMethod(uint8_t method);
    // pulse-distance pair readers
    void Demod0();
    void Demod1();
    void Demod4();
    void Demod5();
    void Demod7();
    void Demod8();
    void Demod9();
    void Demod10();
    void Demod11();
    void Demod12();
    void Demod13();
    void Demod17();
    void Demod18();
    void Demod19();
    void Demod20();
    void Demod21();
    void Demod22();
    void Demod23();
    void Demod24();
    void Demod28();
    void Demod29();
    void Demod30();
    void Demod31();
    // bi-phase, slot and run-length readers
    void SliceHalfBits();
    void Demod2();
    void Demod3();
    void Demod14();
    void Demod15();
    void Demod25();
    void Demod26();
    void Demod27();
    // fixed-timing readers
    void Demod32();
    void Demod33();
    void Demod34();
    void Demod35();
    void Demod36();
    void Demod37();
    void Demod38();
    void Demod39();

private:
    uint8_t byteSink_ = 0;
};

}  // namespace velmora
