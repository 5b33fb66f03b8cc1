// One user-defined pulse-distance format as it lies in the `userdef` store:
// 184 bytes, packed, little-endian. The record keeps the texts' raw bytes
// (the legacy code page, GBK), padding after the NUL and the reserved byte
// included, so that a record read and written back is the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr size_t kUserDefFormatSize = 184;
inline constexpr size_t kUserDefNameSize = 48;       // at most 47 bytes and a NUL
inline constexpr size_t kUserDefDivisionSize = 100;  // at most 99 bytes and a NUL

struct TUserDefFormat {
    // Timings in microseconds; -1 where the user typed something that is not an integer.
    int32_t LeadMark = 0;
    int32_t LeadSpace = 0;
    int32_t LeadTolerance = 0;  // a lead deviation equal to it still passes
    int32_t ZeroMark = 0;
    int32_t ZeroSpace = 0;
    int32_t OneMark = 0;
    int32_t OneSpace = 0;
    int32_t BitTolerance = 0;  // a bit deviation must be strictly smaller
    std::array<uint8_t, kUserDefNameSize> Name{};
    uint8_t AutoDecode = 0;  // 1 = tried by automatic user-format decoding
    uint8_t Reserved = 0;
    std::array<uint8_t, kUserDefDivisionSize> Division{};  // field widths, e.g. "8,8,8,8"
    uint8_t LsbFirst = 0;      // 1 = every field arrives least significant bit first
    uint8_t IgnoreErrors = 0;  // 1 = a pair matching neither bit is skipped

    // The texts' bytes up to their NUL, never beyond the field (a field
    // without a NUL gives all of its bytes).
    std::string_view NameBytes() const;
    std::string_view DivisionBytes() const;

    // Store legacy-code-page bytes: the first 47 (Name) or 99 (Division)
    // bytes up to any NUL, NUL-padded to the field's size.
    void SetNameBytes(std::string_view bytes);
    void SetDivisionBytes(std::string_view bytes);

    friend bool operator==(const TUserDefFormat&, const TUserDefFormat&) = default;
};

// True when every byte is 7-bit ASCII, so the text reads the same in the
// legacy code page and in UTF-8 and needs no conversion.
bool IsAsciiText(std::string_view bytes);

void EncodeUserDefRecord(const TUserDefFormat& format, std::span<uint8_t, kUserDefFormatSize> out);
std::array<uint8_t, kUserDefFormatSize> EncodeUserDefRecord(const TUserDefFormat& format);
TUserDefFormat DecodeUserDefRecord(std::span<const uint8_t, kUserDefFormatSize> bytes);
// Any other size than 184 bytes is no record.
std::optional<TUserDefFormat> DecodeUserDefRecord(std::span<const uint8_t> bytes);

}  // namespace velmora
