// Reading one language's section of language.ini into the UiTexts. The file is
// only ever read; a missing file, section or key leaves each text with the
// fallback of its group.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/app/core/ui_texts.h"
#include "platform/files/ini_file.h"

namespace velmora {

inline constexpr std::string_view kLanguageFileName = "language.ini";

// The items of cmbLanguage: an item's index selects its section, picture and banner.
struct LanguageItem {
    std::string_view itemText;
    std::string_view section;
    std::string_view picture;  // bitmap resource drawn in place of the item text
    std::string_view qtLocale;  // Qt's own texts in this language; empty: English
};
extern const std::array<LanguageItem, 3> kLanguages;

// The section of item `index`, nullopt for no selection (index -1 or any index
// outside the list).
std::optional<std::string_view> LanguageSection(int32_t index);

// The Qt locale of the item whose section is `section`; empty for English and
// for a section of no item.
std::string_view QtLocaleOf(std::string_view section);

// The keys of a section in the order the file lists them: FontName, FontSize,
// the UiTexts in kUiTextTable order up to the message bus's notice, HelpFile
// (the 137 keys of the Windows version's file), then the notice's texts.
inline constexpr size_t kLanguageKeyCount = kUiTextCount + 3;
std::string_view LanguageKey(size_t index);

// language.ini is GBK, except the TraditionalChinese section: Big5, or UTF-8
// where a line is valid UTF-8.
IniEncoding LanguageFileEncoding();

// The file (kLanguageFileName in the program folder); missing or
// unreadable reads as an empty file, so every key is absent.
IniFile ReadLanguageFile(const FileAt& file);

// Reads the section `languageName` (matched without case) into `texts`, each key
// with its group's fallback: FontName, captions, messages, tool-bar hints and
// HelpFile keep their current value; caption-bar hints and radio captions take
// their built-in text; FontSize becomes 9 when absent or not an integer (decimal
// or 0x hexadecimal). Then chooses the banner by the exact section name.
void LoadLanguage(const IniFile& file, std::string_view languageName, UiTexts& texts);

}  // namespace velmora
