// The code message the analyzer sends to the tester: int32 key code, int32
// custom code, then the format name NUL-terminated in a 92-byte field.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora {

constexpr size_t kIrCodeMessageSize = 100;
constexpr size_t kIrCodeNameField = 92;
constexpr size_t kIrCodeNameMax = 91;

struct IrCode {
    int32_t keyCode = 0;
    int32_t customCode = 0;
    std::string formatName;  // legacy code page bytes
};

// The code in a received data block; nullopt when it holds fewer than 8
// bytes. The name is read up to its first NUL, never past the 92-byte field
// nor past the data.
std::optional<IrCode> ReadIrCodeMessage(std::span<const uint8_t> data);

// The 100-byte message, zero-filled, the name cut to 91 bytes.
std::vector<uint8_t> EncodeIrCodeMessage(const IrCode& code);

// The custom code as the tester compares it: formats holding "SAA3010" keep
// bits 0-4 and 6-7, those holding "M3004" bits 0 and 2-7.
int32_t MaskCustomCode(const std::string& formatName, int32_t customCode);

}  // namespace velmora
