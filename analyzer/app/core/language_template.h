// The template of the language file: for every control whose caption the
// language switch sets, the lines a maintainer needs to add a language or a
// caption. Four lists, each sorted without regard to case: the text variables,
// the statements that set the captions, the language-file lines, and the
// statements that read them back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"

namespace velmora {

struct TCaptionEntry {
    std::string Name;     // the control's name
    std::string Caption;  // its caption as it stands, UTF-8
};

inline constexpr size_t kTemplateFileCount = 4;
inline constexpr std::array<const char*, kTemplateFileCount> kTemplateFileNames = {"b1.txt", "b2.txt", "b3.txt",
                                                                                   "b4.txt"};

// The four lists for `entries`; entries without a name are left out.
std::array<std::vector<std::string>, kTemplateFileCount> LanguageTemplateLines(
    const std::vector<TCaptionEntry>& entries);

// One list as a file: CRLF line ends, each line in GBK, the code page of the
// language file, or in UTF-8 where GBK lacks one of its characters.
Bytes TemplateFileBytes(const std::vector<std::string>& lines);

}  // namespace velmora
