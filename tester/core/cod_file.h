// `*.cod` layout files: the 208-byte header followed by the 80 key slots,
// 14,288 bytes, no magic and no checksum.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tester/core/head_info.h"
#include "tester/core/ir_info.h"

namespace velmora {

constexpr size_t kCodFileSize = kHeadInfoSize + kIrTableSize;  // 14,288
static_assert(kCodFileSize == 14288);

std::vector<uint8_t> EncodeCodFile(const THeadInfo& head, const IrTable& table);

// Lays the file's bytes over the current header and table, as the Windows
// version read them straight into memory: a shorter file changes only the bytes it
// covers (the rest keep their values, so slots it does not reach stay as the
// caller left them), and bytes past 14,288 are not looked at.
void ApplyCodFile(std::span<const uint8_t> file, THeadInfo& head, IrTable& table);

// Whole-file helpers; `error` says why on failure.
bool WriteCodFile(const std::string& path, const THeadInfo& head, const IrTable& table, std::string* error);
// The file's bytes (at most the first 64 MiB are accepted); nullopt when it is
// missing or cannot be read (also a FIFO or device: never waited on).
std::optional<std::vector<uint8_t>> ReadCodFile(const std::string& path);

}  // namespace velmora
