#include "tester/core/legacy_text.h"

#include "platform/text_codec.h"

namespace velmora {

namespace {

size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string LegacyToUtf8(std::string_view legacy)
{
    std::string out;
    while (!legacy.empty()) {
        const Converted c = DecodeText(legacy, CodePage::Gbk);
        if (c) return out + c.text;
        // Keep what decodes, mark the byte that does not, go on after it.
        out += DecodeText(legacy.substr(0, c.errorOffset), CodePage::Gbk).text;
        out += "\xEF\xBF\xBD";
        legacy.remove_prefix(c.errorOffset + 1);
    }
    return out;
}

std::string Utf8ToLegacy(std::string_view utf8, size_t maxBytes)
{
    std::string out;
    while (!utf8.empty()) {
        size_t n = Utf8Length(static_cast<unsigned char>(utf8[0]));
        if (n > utf8.size()) n = utf8.size();
        const Converted c = EncodeText(utf8.substr(0, n), CodePage::Gbk);
        const std::string piece = c ? c.text : "?";
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        utf8.remove_prefix(n);
    }
    return out;
}

}  // namespace velmora
