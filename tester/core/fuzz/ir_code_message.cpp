// The tester's reading of a received code message, and the test it drives,
// on arbitrary data blocks.
#include <cstdlib>

#include "tester/core/code_reception.h"
#include "tester/core/text_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    const auto code = ReadIrCodeMessage(std::span(data, size));
    if (size < 8 ? code.has_value() : !code.has_value()) std::abort();
    if (code && code->formatName.size() > kIrCodeNameField) std::abort();

    static IrTable table = [] {
        IrTable t{};
        t[0].Used = 1;
        SetFieldText(t[0].FormatName, "NEC", 50);
        return t;
    }();
    KeyColours red{};
    CodeReception reception;
    reception.Receive(std::span(data, size), 0, table, red);
    return 0;
}
