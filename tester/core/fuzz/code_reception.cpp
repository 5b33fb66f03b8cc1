// The key-by-key test driven by arbitrary received data blocks.
#include "tester/core/code_reception.h"
#include "tester/core/text_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    // Built once per process: one placed slot with format "NEC" and zero codes, so a matching
    // block can reach the pass path.
    static IrTable table = [] {
        IrTable t{};
        t[0].Used = 1;
        SetFieldText(t[0].FormatName, "NEC", 50);
        return t;
    }();
    // Fresh colours and reception each run, so no red state or pass hold carries over between
    // inputs.
    KeyColours red{};
    CodeReception reception;
    reception.Receive(std::span(data, size), 0, table, red);
    return 0;
}
