// Little-endian access to bytes of records and messages.
#pragma once

#include <cstdint>

namespace velmora {

// Byte 0 is the least significant; the unsigned result is cast, so bytes FF FF FF FF give -1.
inline int32_t GetLeInt32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void PutLeInt32(uint8_t* p, int32_t value)
{
    // Shifting an unsigned copy keeps negative values well defined; each byte takes the low eight
    // bits.
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace velmora
