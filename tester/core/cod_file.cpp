/*
 * Converts between a header plus key table and the 14,288-byte image of a layout file, and reads
 * or writes such files whole.
 */
#include "tester/core/cod_file.h"

#include <algorithm>

#include "platform/files/atomic_file.h"

namespace velmora {

std::vector<uint8_t> EncodeCodFile(const THeadInfo& head, const IrTable& table)
{
    std::vector<uint8_t> bytes(kCodFileSize);
    EncodeHeadInfo(head, std::span(bytes).first<kHeadInfoSize>());
    EncodeIrTable(table, std::span(bytes).subspan<kHeadInfoSize, kIrTableSize>());
    return bytes;
}

void ApplyCodFile(std::span<const uint8_t> file, THeadInfo& head, IrTable& table)
{
    // Encoding the current values first is what lets uncovered bytes keep them. A 1000-byte file
    // replaces the 208-byte header and 792 table bytes: four 176-byte slots and half of the fifth.
    std::vector<uint8_t> image = EncodeCodFile(head, table);
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    head = DecodeHeadInfo(std::span(image).first<kHeadInfoSize>());
    table = DecodeIrTable(std::span(image).subspan<kHeadInfoSize, kIrTableSize>());
}

bool WriteCodFile(const std::string& path, const THeadInfo& head, const IrTable& table, std::string* error)
{
    return WriteFileAtomically(path, EncodeCodFile(head, table), error);
}

std::optional<std::vector<uint8_t>> ReadCodFile(const std::string& path)
{
    FileContents file = ReadWholeFile(path);
    // Read() failing covers both a missing and an unreadable file; the bytes are then moved out.
    if (!file.Read()) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace velmora
