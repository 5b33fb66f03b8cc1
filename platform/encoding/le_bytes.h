// Little-endian access to the bytes of records, messages and files: the
// lowest byte first, whatever the order of the machine. A signed value is
// stored as the two's complement bits of its width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

namespace le_bytes_detail {

template <class U>
constexpr U Get(const uint8_t* p)
{
    U v = 0;
    for (size_t i = sizeof(U); i-- > 0;) v = static_cast<U>(static_cast<U>(v << 8) | p[i]);
    return v;
}

template <class U>
constexpr void Put(uint8_t* p, U v)
{
    for (size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <class U>
void Append(std::vector<uint8_t>& out, U v)
{
    const size_t at = out.size();
    out.resize(at + sizeof(U));
    Put<U>(out.data() + at, v);
}

}  // namespace le_bytes_detail

constexpr uint16_t GetLeUint16(const uint8_t* p) { return le_bytes_detail::Get<uint16_t>(p); }
constexpr uint32_t GetLeUint32(const uint8_t* p) { return le_bytes_detail::Get<uint32_t>(p); }
constexpr uint64_t GetLeUint64(const uint8_t* p) { return le_bytes_detail::Get<uint64_t>(p); }
constexpr int16_t GetLeInt16(const uint8_t* p) { return static_cast<int16_t>(GetLeUint16(p)); }
constexpr int32_t GetLeInt32(const uint8_t* p) { return static_cast<int32_t>(GetLeUint32(p)); }
constexpr int64_t GetLeInt64(const uint8_t* p) { return static_cast<int64_t>(GetLeUint64(p)); }

constexpr void PutLeUint16(uint8_t* p, uint16_t v) { le_bytes_detail::Put(p, v); }
constexpr void PutLeUint32(uint8_t* p, uint32_t v) { le_bytes_detail::Put(p, v); }
constexpr void PutLeUint64(uint8_t* p, uint64_t v) { le_bytes_detail::Put(p, v); }
constexpr void PutLeInt16(uint8_t* p, int16_t v) { PutLeUint16(p, static_cast<uint16_t>(v)); }
constexpr void PutLeInt32(uint8_t* p, int32_t v) { PutLeUint32(p, static_cast<uint32_t>(v)); }
constexpr void PutLeInt64(uint8_t* p, int64_t v) { PutLeUint64(p, static_cast<uint64_t>(v)); }

// The same, added at the end of a growing message.
inline void AppendLeUint16(std::vector<uint8_t>& out, uint16_t v) { le_bytes_detail::Append(out, v); }
inline void AppendLeUint32(std::vector<uint8_t>& out, uint32_t v) { le_bytes_detail::Append(out, v); }

}  // namespace velmora
