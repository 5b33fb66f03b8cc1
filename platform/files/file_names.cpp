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

std::string FolderOf(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file)
{
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace velmora
