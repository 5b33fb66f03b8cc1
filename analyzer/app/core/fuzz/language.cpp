// Any language.ini bytes load into every language without harm: texts stay
// valid UTF-8, no value passes the profile limit, and keys of groups with a
// built-in fallback never keep another language's text when absent.
#include <cstdlib>
#include <string>

#include "analyzer/app/core/language.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile file(LanguageFileEncoding());
    file.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    UiTexts texts;
    for (const char* name : {"Chinese", "TraditionalChinese", "English", "chinese", ""}) {
        LoadLanguage(file, name, texts);
        for (size_t i = 0; i < kUiTextCount; ++i) {
            const std::string& t = texts.texts[i];
            if (!IsValidUtf8(t) || t.size() > 3 * kIniValueLimit) std::abort();
            const UiTextEntry& e = kUiTextTable[i];
            const bool builtInFallback =
                e.group == UiTextGroup::CaptionBarHint || e.group == UiTextGroup::RadioCaption;
            if (builtInFallback && !file.Value(name, e.key) && t != e.builtIn) std::abort();
        }
        if (!IsValidUtf8(texts.FontName) || !IsValidUtf8(texts.HelpFile)) std::abort();
        if (!file.Value(name, "FontSize") && texts.FontSize != kBuiltInFontSize) std::abort();
        (void)texts.BannerText();
    }
    return 0;
}
