/*
 * Converts between the GBK bytes of layout files and UTF-8, replacing unconvertible characters
 * instead of failing.
 */
#include "tester/core/legacy_text.h"

#include "platform/encoding/text_codec.h"

namespace velmora {

std::string LegacyToUtf8(std::string_view legacy)
{
    return DecodeLossy(legacy, CodePage::Gbk, Unconvertible::Replace);
}

std::string Utf8ToLegacy(std::string_view utf8, size_t maxBytes)
{
    return EncodeFitting(utf8, maxBytes, CodePage::Gbk, Unconvertible::Replace).bytes;
}

}  // namespace velmora
