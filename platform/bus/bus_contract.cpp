/*
 * Packs an IrCode into the fixed 100-byte bus message and reads one back from received bytes, both
 * keeping the name within its 92-byte field.
 */
#include "platform/bus/bus_contract.h"

#include <algorithm>

#include "platform/encoding/le_bytes.h"

namespace velmora {

IrCodeMessage EncodeIrCodeMessage(const IrCode& code)
{
    IrCodeMessage m{};
    PutLeInt32(m.data() + kIrCodeKeyOffset, code.keyCode);
    PutLeInt32(m.data() + kIrCodeCustomOffset, code.customCode);
    const std::string& name = code.formatName;
    // The name's length is the least of its first NUL, its size and 91: a 120-byte name keeps 91
    // bytes, leaving byte 99 zero as the terminator.
    const size_t n = std::min(name.find('\0'), std::min(name.size(), kIrCodeNameMax));
    std::copy_n(name.begin(), n, m.begin() + kIrCodeNameOffset);
    return m;
}

std::optional<IrCode> ReadIrCodeMessage(std::span<const uint8_t> data)
{
    if (data.size() < kIrCodeNameOffset) return std::nullopt;
    IrCode code;
    code.keyCode = GetLeInt32(data.data() + kIrCodeKeyOffset);
    code.customCode = GetLeInt32(data.data() + kIrCodeCustomOffset);
    const auto rest = data.subspan(kIrCodeNameOffset);
    const auto field = rest.first(std::min(rest.size(), kIrCodeNameField));
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    code.formatName.assign(field.begin(), end);
    return code;
}

}  // namespace velmora
