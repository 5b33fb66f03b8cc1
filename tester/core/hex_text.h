// Hexadecimal texts of key and custom codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Parses hexadecimal text; `def` for an empty text, a character that is not
// a hex digit, or more than 8 significant digits. "FFFFFFFF" gives -1.
int32_t HexToIntDef(std::string_view text, int32_t def);

// The 32-bit value as 8 upper-case digits ("FFFFFFFF" for -1).
std::string Hex8(int32_t value);
// Upper-case, at least 2 digits ("05", "1A2", "FFFFFFFF" for -1).
std::string Hex2(int32_t value);

}  // namespace velmora
