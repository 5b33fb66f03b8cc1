#include "analyzer/app/windows/legacy_text_validator.h"

#include "platform/text_codec.h"

namespace velmora {

QValidator::State TLegacyTextValidator::validate(QString& input, int&) const
{
    constexpr char32_t kReplacementChar = 0xFFFD;
    // Half a surrogate pair would reach the code page as '?': take the text
    // whole only when it is sound, else by its characters (a half reads U+FFFD).
    if (input.isValidUtf16() && EncodeText(input.toStdString(), CodePage::Gbk)) return Acceptable;
    for (const char32_t c : input.toUcs4()) {
        if (c == kReplacementChar && replacement_ == ReplacementChar::Passes) continue;
        if (!EncodeText(QString::fromUcs4(&c, 1).toStdString(), CodePage::Gbk)) return Invalid;
    }
    return Acceptable;
}

}  // namespace velmora
