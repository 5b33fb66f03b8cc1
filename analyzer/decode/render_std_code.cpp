// Output methods: decoded bytes to custom code, key data and code text.
#include "ir_decoder.h"

namespace velmora {

void TIrDecoder::RenderStdCode()
{
    TextCursor = 0;
    ByteCursor = 0;
    EndText();
}

}  // namespace velmora
