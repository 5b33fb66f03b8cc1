// Fixed-size NUL-terminated text fields of the tester's records. The bytes
// are legacy code page text (GBK); conversion to UTF-8 happens where texts
// reach the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The text of a field: up to its first NUL, or the whole field without one.
template <size_t N>
std::string FieldText(const std::array<uint8_t, N>& field)
{
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field.data()), n);
}

// Stores at most `maxBytes` (< N) bytes of `text`, then a NUL; the field's
// last byte is NUL as well. Bytes after the NUL keep what they held.
template <size_t N>
void SetFieldText(std::array<uint8_t, N>& field, std::string_view text, size_t maxBytes)
{
    static_assert(N > 0);
    if (maxBytes > N - 1) maxBytes = N - 1;
    const size_t n = text.size() < maxBytes ? text.size() : maxBytes;
    for (size_t i = 0; i < n; ++i) field[i] = static_cast<uint8_t>(text[i]);
    field[n] = 0;
    field[N - 1] = 0;
}

}  // namespace velmora
