// Byte layout of TUserDefFormat.
#include "userdef_format.h"

#include <algorithm>
#include <cstring>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

// Field offsets of the stored record.
constexpr size_t kTimingsAt = 0;  // eight int32
// The name follows the eight 4-byte timings, so it starts at byte 8 × 4 = 32. Each later offset is
// the previous one plus that field's size.
constexpr size_t kNameAt = 32;
constexpr size_t kAutoDecodeAt = 80;
constexpr size_t kReservedAt = 81;
constexpr size_t kDivisionAt = 82;
constexpr size_t kLsbFirstAt = 182;
constexpr size_t kIgnoreErrorsAt = 183;

// These checks tie the offsets to the header's sizes, so changing a size without moving the
// offsets fails to build. With a 48-byte name AutoDecode lands at 32 + 48 = 80, and IgnoreErrors
// at 183 is the last byte of 184.
static_assert(kTimingsAt + 8 * 4 == kNameAt);
static_assert(kNameAt + kUserDefNameSize == kAutoDecodeAt);
static_assert(kReservedAt + 1 == kDivisionAt);
static_assert(kDivisionAt + kUserDefDivisionSize == kLsbFirstAt);
static_assert(kIgnoreErrorsAt + 1 == kUserDefFormatSize);

template <size_t N>
std::string_view TextOf(const std::array<uint8_t, N>& field)
{
    // strnlen stops at the first NUL or after N bytes, so a field with no NUL yields all N bytes
    // and the view never runs past the array.
    const auto* p = reinterpret_cast<const char*>(field.data());
    return {p, ::strnlen(p, N)};
}

template <size_t N>
void SetText(std::array<uint8_t, N>& field, std::string_view bytes)
{
    // find gives npos when there is no NUL, and the min with N - 1 keeps room for a terminator.
    // For the 48-byte name, a 60-byte input keeps 47 bytes and byte 47 stays 0.
    bytes = bytes.substr(0, std::min(bytes.find('\0'), N - 1));
    // Zeroing the whole field first wipes bytes left by a longer earlier text, so everything after
    // the copied bytes is NUL.
    field.fill(0);
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

}  // namespace

std::string_view TUserDefFormat::NameBytes() const { return TextOf(Name); }
std::string_view TUserDefFormat::DivisionBytes() const { return TextOf(Division); }
void TUserDefFormat::SetNameBytes(std::string_view bytes) { SetText(Name, bytes); }
void TUserDefFormat::SetDivisionBytes(std::string_view bytes) { SetText(Division, bytes); }

bool IsAsciiText(std::string_view bytes)
{
    // Casting to unsigned char keeps bytes of 0x80 and above from comparing as negative chars. An
    // empty view counts as ASCII, since all_of over an empty range is true.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void EncodeUserDefRecord(const TUserDefFormat& f, std::span<uint8_t, kUserDefFormatSize> out)
{
    // This order must match the pointer array in DecodeUserDefRecord, since both place the eight
    // timings by position at 4-byte steps.
    const int32_t timings[8] = {f.LeadMark, f.LeadSpace, f.LeadTolerance, f.ZeroMark,
                                f.ZeroSpace, f.OneMark,  f.OneSpace,      f.BitTolerance};
    for (size_t i = 0; i < 8; ++i) PutLeInt32(&out[kTimingsAt + 4 * i], timings[i]);
    // The arrays are copied whole, bytes after the NUL included, so DecodeUserDefRecord reads back
    // the same bytes at the same offsets.
    std::copy(f.Name.begin(), f.Name.end(), out.begin() + kNameAt);
    out[kAutoDecodeAt] = f.AutoDecode;
    out[kReservedAt] = f.Reserved;
    std::copy(f.Division.begin(), f.Division.end(), out.begin() + kDivisionAt);
    out[kLsbFirstAt] = f.LsbFirst;
    out[kIgnoreErrorsAt] = f.IgnoreErrors;
}

std::array<uint8_t, kUserDefFormatSize> EncodeUserDefRecord(const TUserDefFormat& format)
{
    std::array<uint8_t, kUserDefFormatSize> bytes{};
    EncodeUserDefRecord(format, std::span<uint8_t, kUserDefFormatSize>(bytes));
    return bytes;
}

TUserDefFormat DecodeUserDefRecord(std::span<const uint8_t, kUserDefFormatSize> in)
{
    TUserDefFormat f;
    int32_t* timings[8] = {&f.LeadMark, &f.LeadSpace, &f.LeadTolerance, &f.ZeroMark,
                           &f.ZeroSpace, &f.OneMark,  &f.OneSpace,      &f.BitTolerance};
    for (size_t i = 0; i < 8; ++i) *timings[i] = GetLeInt32(&in[kTimingsAt + 4 * i]);
    std::copy_n(in.begin() + kNameAt, kUserDefNameSize, f.Name.begin());
    f.AutoDecode = in[kAutoDecodeAt];
    f.Reserved = in[kReservedAt];
    std::copy_n(in.begin() + kDivisionAt, kUserDefDivisionSize, f.Division.begin());
    f.LsbFirst = in[kLsbFirstAt];
    f.IgnoreErrors = in[kIgnoreErrorsAt];
    return f;
}

std::optional<TUserDefFormat> DecodeUserDefRecord(std::span<const uint8_t> bytes)
{
    // Only an exact 184-byte span is accepted; shorter or longer input gives nullopt rather than a
    // partial record. first<> then turns the checked span into the fixed-size one.
    if (bytes.size() != kUserDefFormatSize) return std::nullopt;
    return DecodeUserDefRecord(bytes.first<kUserDefFormatSize>());
}

}  // namespace velmora
