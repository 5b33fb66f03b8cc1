/*
 * Converts key slots between TIrInfo and the fixed 176-byte record of a layout file, and converts
 * a whole 80-slot table to and from 14,080 bytes. Each field sits at a fixed offset. Byte arrays
 * are copied raw, and the four int32 fields go through little-endian helpers, so the record does
 * not depend on the host's byte order or struct padding. The table calls walk the slots in order
 * and give each record call its own 176-byte window.
 */
#include "tester/core/ir_info.h"

#include <cstring>

#include "platform/encoding/le_bytes.h"

namespace velmora {

namespace {

// Offsets inside the 176-byte record.
constexpr size_t kUsed = 0;
constexpr size_t kFormatName = 1;
constexpr size_t kKeyName = 52;
constexpr size_t kKeyDetail = 103;
constexpr size_t kReserved = 154;
constexpr size_t kCustomCode = 156;
constexpr size_t kKeyCode = 160;
constexpr size_t kPanel = 164;
constexpr size_t kLeft = 168;
constexpr size_t kTop = 172;

// Each check ties an offset to the previous offset plus that field's size, e.g. 1 + 51 = 52. A
// resized array then fails to compile instead of silently shifting the later fields.
static_assert(kFormatName + sizeof(TIrInfo::FormatName) == kKeyName);
static_assert(kKeyName + sizeof(TIrInfo::KeyName) == kKeyDetail);
static_assert(kKeyDetail + sizeof(TIrInfo::KeyDetail) == kReserved);
static_assert(kReserved + sizeof(TIrInfo::Reserved) == kCustomCode);
static_assert(kPanel + sizeof(TIrInfo::Panel) == kLeft);
static_assert(kTop + 4 == kIrInfoSize);
static_assert(kIrTableSize == 14080);

template <size_t N>
void Put(uint8_t* out, size_t at, const std::array<uint8_t, N>& field)
{
    std::memcpy(out + at, field.data(), N);
}

template <size_t N>
void Get(const uint8_t* in, size_t at, std::array<uint8_t, N>& field)
{
    std::memcpy(field.data(), in + at, N);
}

}  // namespace

void EncodeIrInfo(const TIrInfo& info, std::span<uint8_t, kIrInfoSize> out)
{
    uint8_t* p = out.data();
    p[kUsed] = info.Used;
    Put(p, kFormatName, info.FormatName);
    Put(p, kKeyName, info.KeyName);
    Put(p, kKeyDetail, info.KeyDetail);
    // Reserved and Panel are written back exactly as they were decoded, so a decode followed by an
    // encode keeps whatever bytes the file held there.
    Put(p, kReserved, info.Reserved);
    PutLeInt32(p + kCustomCode, info.CustomCode);
    PutLeInt32(p + kKeyCode, info.KeyCode);
    Put(p, kPanel, info.Panel);
    PutLeInt32(p + kLeft, info.Left);
    PutLeInt32(p + kTop, info.Top);
}

TIrInfo DecodeIrInfo(std::span<const uint8_t, kIrInfoSize> in)
{
    const uint8_t* p = in.data();
    TIrInfo info;
    info.Used = p[kUsed];
    Get(p, kFormatName, info.FormatName);
    Get(p, kKeyName, info.KeyName);
    Get(p, kKeyDetail, info.KeyDetail);
    Get(p, kReserved, info.Reserved);
    info.CustomCode = GetLeInt32(p + kCustomCode);
    info.KeyCode = GetLeInt32(p + kKeyCode);
    Get(p, kPanel, info.Panel);
    info.Left = GetLeInt32(p + kLeft);
    info.Top = GetLeInt32(p + kTop);
    return info;
}

void EncodeIrTable(const IrTable& table, std::span<uint8_t, kIrTableSize> out)
{
    for (int s = 0; s < kKeySlots; ++s)
        EncodeIrInfo(table[s], out.subspan(static_cast<size_t>(s) * kIrInfoSize).first<kIrInfoSize>());
}

IrTable DecodeIrTable(std::span<const uint8_t, kIrTableSize> in)
{
    IrTable table;
    for (int s = 0; s < kKeySlots; ++s)
        table[s] = DecodeIrInfo(in.subspan(static_cast<size_t>(s) * kIrInfoSize).first<kIrInfoSize>());
    return table;
}

}  // namespace velmora
