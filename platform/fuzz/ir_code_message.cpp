// The code message reader on arbitrary data blocks: it never reads past the
// data nor the name field, and what it reads encodes back to the same codes
// and name (cut to what a message can carry).
#include <cstdlib>
#include <cstring>

#include "platform/bus/bus_contract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    const auto code = ReadIrCodeMessage(std::span(data, size));
    if (size < kIrCodeNameOffset ? code.has_value() : !code.has_value()) std::abort();
    if (!code) return 0;
    if (code->formatName.size() > kIrCodeNameField) std::abort();
    if (code->formatName.find('\0') != std::string::npos) std::abort();
    const IrCodeMessage m = EncodeIrCodeMessage(*code);
    if (std::memcmp(m.data(), data, kIrCodeNameOffset) != 0) std::abort();
    const auto again = ReadIrCodeMessage(m);
    IrCode cut = *code;
    if (cut.formatName.size() > kIrCodeNameMax) cut.formatName.resize(kIrCodeNameMax);
    if (!again || *again != cut) std::abort();
    return 0;
}
