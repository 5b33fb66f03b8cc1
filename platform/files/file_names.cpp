#include "platform/files/file_names.h"

#include "platform/encoding/text_codec.h"

namespace velmora {

std::string ShownFileName(std::string_view bytes)
{
    if (IsValidUtf8(bytes)) return std::string(bytes);
    // The legacy code page of our files is the likeliest for a name that is
    // not UTF-8; it takes only a name that converts whole.
    if (Converted gbk = DecodeText(bytes, CodePage::Gbk)) return std::move(gbk.text);
    return DecodeLossy(bytes, CodePage::Utf8, Unconvertible::Replace);
}

}  // namespace velmora
