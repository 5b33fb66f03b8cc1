/*
 * Reads and builds the 100-byte code message: two little-endian int32 codes, then the format name
 * in a 92-byte field.
 */
#include "tester/core/ir_code_message.h"

#include "tester/core/le_bytes.h"

namespace velmora {

std::optional<IrCode> ReadIrCodeMessage(std::span<const uint8_t> data)
{
    if (data.size() < 8) return std::nullopt;
    IrCode code;
    code.keyCode = GetLeInt32(data.data());
    code.customCode = GetLeInt32(data.data() + 4);
    // The field shrinks to the data present: a 50-byte block yields a 42-byte field.
    const auto field = data.subspan(8, std::min(data.size() - 8, kIrCodeNameField));
    size_t n = 0;
    while (n < field.size() && field[n] != 0) ++n;
    // A field with no NUL gives a name as long as the field, up to 92 bytes.
    code.formatName.assign(reinterpret_cast<const char*>(field.data()), n);
    return code;
}

std::vector<uint8_t> EncodeIrCodeMessage(const IrCode& code)
{
    std::vector<uint8_t> bytes(kIrCodeMessageSize, 0);
    PutLeInt32(bytes.data(), code.keyCode);
    PutLeInt32(bytes.data() + 4, code.customCode);
    // Capping at 91 keeps the field's last byte zero, so a reader always finds a terminator.
    const size_t n = std::min(code.formatName.size(), kIrCodeNameMax);
    for (size_t i = 0; i < n; ++i) bytes[8 + i] = static_cast<uint8_t>(code.formatName[i]);
    return bytes;
}

int32_t MaskCustomCode(const std::string& formatName, int32_t customCode)
{
    // Under an M3004 format, 0xFF becomes 0xFD (bit 1 cleared).
    if (formatName.find("SAA3010") != std::string::npos) customCode &= 0x000000DF;
    if (formatName.find("M3004") != std::string::npos) customCode &= 0x000000FD;
    return customCode;
}

}  // namespace velmora
