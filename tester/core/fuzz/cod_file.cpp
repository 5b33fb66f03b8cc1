// Layout files of any length and content: they are laid over the table
// without reading past the input, and the texts shown stay inside their fields.
#include <cstdlib>

#include "tester/core/cod_file.h"
#include "tester/core/key_grid.h"
#include "tester/core/text_field.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace velmora;
    THeadInfo head;
    IrTable table{};
    ApplyCodFile(std::span(data, size), head, table);
    if (FieldText(head.Brand).size() > head.Brand.size()) std::abort();
    for (const TIrInfo& info : table) {
        if (FieldText(info.KeyName).size() > info.KeyName.size()) std::abort();
        for (int mode = 0; mode < 4; ++mode) (void)KeyCaption(info, mode);
    }
    const auto again = EncodeCodFile(head, table);
    for (size_t i = 0; i < size && i < again.size(); ++i)
        if (again[i] != data[i]) std::abort();
    return 0;
}
