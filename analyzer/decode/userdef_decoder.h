// Decoding a capture with a user-defined format. This decoder shares nothing
// with the standard decoder's working state: it reads the raw durations
// itself (no masking, no read past the end) and keeps only the caller's
// field-width list between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "userdef_format.h"

namespace velmora {

// Turns the format's Division ("8,8,8,8") into field widths of 0 to 32 bits.
// The list is cleared first; on false it holds the widths accepted before the
// bad piece. No format (null) is false.
bool ParseDivision(const TUserDefFormat* format, std::vector<int32_t>& widths);

// Reads the first `levelCount` of `durations` (clipped to the span, so a bad
// count never reads beyond it) as `format`, every timing scaled by `factor`.
// On success `result` is every field in upper-case hexadecimal followed by a
// blank; on failure it is `errorText` (the language's failure text). The
// widths of the format are left in `fieldWidths`.
bool DecodeUserDefFormat(const TUserDefFormat* format, std::span<const int32_t> durations,
                         int32_t levelCount, float factor, std::string& result,
                         std::string_view errorText, std::vector<int32_t>& fieldWidths);

}  // namespace velmora
