#include "analyzer/app/windows/legacy_text_validator.h"

#include <string>

#include "platform/encoding/text_codec.h"

namespace velmora {

QValidator::State TLegacyTextValidator::validate(QString& input, int&) const
{
    constexpr char32_t kReplacementChar = 0xFFFD;
    // Read by its characters, half a surrogate pair is U+FFFD; as UTF-8 from
    // the QString whole it would reach the code page as '?'.
    std::u32string characters;
    for (const char32_t c : input.toUcs4()) {
        if (c != kReplacementChar || replacement_ == ReplacementChar::Refused) characters += c;
    }
    const std::string utf8 = QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size())).toStdString();
    const Fitted fit = EncodeFitting(utf8, std::string::npos, CodePage::Gbk, Unconvertible::Skip);
    return fit.unconvertible == 0 ? Acceptable : Invalid;
}

}  // namespace velmora
