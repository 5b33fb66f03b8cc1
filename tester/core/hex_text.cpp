/*
 * Converts key and custom codes between 32-bit integers and hexadecimal text.
 */
#include "tester/core/hex_text.h"

#include <cstdio>

namespace velmora {

int32_t HexToIntDef(std::string_view text, int32_t def)
{
    if (text.empty()) return def;
    // Accumulating unsigned lets eight digits reach 0xFFFFFFFF, which the final cast makes -1.
    uint32_t value = 0;
    for (const char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else return def;
        // Leading zeros keep value at 0 and pass, so "000123456789" still parses; only a nonzero
        // ninth digit fails.
        if (value & 0xF0000000u) return def;  // a ninth significant digit
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

std::string Hex8(int32_t value)
{
    char text[16];
    // Passing through unsigned prints a negative value as its two's-complement digits.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    return text;
}

std::string Hex2(int32_t value)
{
    char text[16];
    // %02X sets only a minimum width, so larger values print all their digits.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    return text;
}

}  // namespace velmora
