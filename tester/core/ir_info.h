// One key slot of the tester and the table of 80 of them, as stored in a
// layout file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace velmora {

constexpr size_t kIrInfoSize = 176;
constexpr int kKeySlots = 80;
constexpr size_t kIrTableSize = kIrInfoSize * kKeySlots;  // 14,080
constexpr size_t kKeyTextMax = 50;                        // bytes of text in a 51-byte field

struct TIrInfo {
    uint8_t Used = 0;  // any non-zero value counts as placed
    std::array<uint8_t, 51> FormatName{};
    std::array<uint8_t, 51> KeyName{};
    std::array<uint8_t, 51> KeyDetail{};
    std::array<uint8_t, 2> Reserved{};  // carried over from the file, never written by us
    int32_t CustomCode = 0;
    int32_t KeyCode = 0;
    // In the Windows version a pointer to the key's panel; meaningless in a file.
    // We carry whatever bytes the slot holds and never interpret them.
    std::array<uint8_t, 4> Panel{};
    int32_t Left = 0;
    int32_t Top = 0;

    bool IsPlaced() const { return Used != 0; }
    bool operator==(const TIrInfo&) const = default;
};

using IrTable = std::array<TIrInfo, kKeySlots>;

void EncodeIrInfo(const TIrInfo& info, std::span<uint8_t, kIrInfoSize> out);
TIrInfo DecodeIrInfo(std::span<const uint8_t, kIrInfoSize> in);

void EncodeIrTable(const IrTable& table, std::span<uint8_t, kIrTableSize> out);
IrTable DecodeIrTable(std::span<const uint8_t, kIrTableSize> in);

}  // namespace velmora
