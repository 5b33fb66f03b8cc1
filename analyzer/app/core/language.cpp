/*
 * Maps the language menu's items to ini sections and Qt locales, lists a section's keys in file
 * order, and reads one section into the UiTexts. A text absent from the section gets its built-in
 * text only in the two fallback groups; others keep what they had, even from a language loaded
 * before.
 */
#include "analyzer/app/core/language.h"

namespace velmora {

const std::array<LanguageItem, 3> kLanguages = {{
    {"简体中文", "Chinese", "LANGUAGE1", "zh_CN"},
    {"繁体中文", "TraditionalChinese", "LANGUAGE2", "zh_TW"},
    {"English", "English", "LANGUAGE3", ""},
}};

std::optional<std::string_view> LanguageSection(int32_t index)
{
    // The cast to size_t comes only after the negative check, so -1 cannot wrap into a large
    // index.
    if (index < 0 || static_cast<size_t>(index) >= kLanguages.size()) return std::nullopt;
    return kLanguages[static_cast<size_t>(index)].section;
}

std::string_view QtLocaleOf(std::string_view section)
{
    for (const LanguageItem& item : kLanguages)
        if (item.section == section) return item.qtLocale;
    return {};
}

std::string_view LanguageKey(size_t index)
{
    const size_t windowsTexts = static_cast<size_t>(kFirstBusNoticeText);
    if (index == 0) return "FontName";
    if (index == 1) return "FontSize";
    // FontName and FontSize shift the window texts by two, and HelpFile after them shifts later
    // texts by three. With 134 window texts, index 2 reads entry 0, 136 is HelpFile, and 137 reads
    // entry 134.
    if (index - 2 < windowsTexts) return kUiTextTable[index - 2].key;
    if (index == windowsTexts + 2) return "HelpFile";
    if (index - 3 < kUiTextCount) return kUiTextTable[index - 3].key;
    return {};
}

IniEncoding LanguageFileEncoding()
{
    IniEncoding encoding;
    encoding.page = CodePage::Gbk;
    encoding.sections.push_back({"TraditionalChinese", CodePage::Big5, true});
    return encoding;
}

IniFile ReadLanguageFile(const FileAt& from)
{
    IniFile file(LanguageFileEncoding());
    file.Load(from);
    return file;
}

void LoadLanguage(const IniFile& file, std::string_view languageName, UiTexts& texts)
{
    if (std::optional<std::string> name = file.Value(languageName, "FontName")) texts.FontName = std::move(*name);
    // The size is reset before the lookup, so a section without FontSize never keeps the previous
    // language's size.
    texts.FontSize = kBuiltInFontSize;
    if (const std::optional<std::string> size = file.Value(languageName, "FontSize")) {
        texts.FontSize = ParseIniInteger(*size, IntegerSyntax::DecimalOrHex).value_or(kBuiltInFontSize);
    }
    for (size_t i = 0; i < kUiTextCount; ++i) {
        const UiTextEntry& entry = kUiTextTable[i];
        std::optional<std::string> value = file.Value(languageName, entry.key);
        if (value) {
            texts.texts[i] = std::move(*value);
        } else if (entry.group == UiTextGroup::CaptionBarHint || entry.group == UiTextGroup::RadioCaption) {
            texts.texts[i] = std::string(entry.builtIn);
        }
    }
    if (std::optional<std::string> help = file.Value(languageName, "HelpFile")) texts.HelpFile = std::move(*help);

    // Only the exact names set the banner; a section matched without case, such as "chinese",
    // leaves the banner as it was.
    if (languageName == "TraditionalChinese") {
        texts.sBanner = Banner::TraditionalChinese;
    } else if (languageName == "Chinese") {
        texts.sBanner = Banner::Chinese;
    } else if (languageName == "English") {
        texts.sBanner = Banner::English;
    }
}

}  // namespace velmora
