// Indices into IrFormats of the formats the decoder tests name.
#pragma once

namespace velmora::test {

inline constexpr int kRc5 = 1;  // SAA3010 RC-5
inline constexpr int kGeminiC17 = 2;  // Gemini-C17 (31.36K)
inline constexpr int kGeminiC6 = 4;  // Gemini-C6 (31.36K)
inline constexpr int kUpd6121g = 7;  // uPD6121G
inline constexpr int kM50560 = 11;  // M50560
inline constexpr int kPpm64 = 15;  // PPM4-64BIT
inline constexpr int kPpm32 = 16;  // PPM4-32BIT
inline constexpr int kPpm28 = 17;  // PPM4-28BIT
inline constexpr int kKonka = 18;  // KONKA KK-Y261
inline constexpr int kSixKeys = 19;  // 6 keys
inline constexpr int kUpd6124 = 27;  // uPD6124
inline constexpr int kUpd6124a = 28;  // uPD6124a
inline constexpr int kNokia = 31;  // Nokia
inline constexpr int kPhilips = 32;  // PHILIPS
inline constexpr int kUnknownD7 = 34;  // Unknown-D7
inline constexpr int kUnknownD5 = 38;  // Unknown-D5(36K)
inline constexpr int kUnknown32Bit01 = 42;  // Unknown-32BIT-01
inline constexpr int kUpd1986c = 50;  // uPD1986C
inline constexpr int kHtsC5d6p = 59;  // HTS-C5D6P
inline constexpr int kSaf1039 = 61;  // SAF1039
inline constexpr int kWarp = 62;  // WARP
inline constexpr int kZenithS10 = 63;  // Zenith S10

}  // namespace velmora::test
