/*
 * Builds the four template lists from the control captions and turns one list into file bytes.
 * Each named entry adds one line to every list. Each list is then sorted ignoring case, keeping
 * the given order for lines equal without case.
 */
#include "analyzer/app/core/language_template.h"

#include <algorithm>
#include <cctype>

#include "platform/encoding/text_codec.h"

namespace velmora {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The caption inside a string literal of the statements.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash so the caption stays one string literal: a"b
        // becomes "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::array<std::vector<std::string>, kTemplateFileCount> LanguageTemplateLines(
    const std::vector<TCaptionEntry>& entries)
{
    std::array<std::vector<std::string>, kTemplateFileCount> lists;
    for (const TCaptionEntry& e : entries) {
        if (e.Name.empty()) continue;
        // A control named Btn gives the variable sBtn, which lists 0, 1 and 3 use.
        const std::string variable = "s" + e.Name;
        lists[0].push_back("AnsiString " + variable + " = " + Quoted(e.Caption) + ";");
        lists[1].push_back(e.Name + "->Caption = " + variable + ";\t//" + e.Caption);
        lists[2].push_back(e.Name + "=" + e.Caption);
        lists[3].push_back(variable + " = ini->ReadString(LanguageName, \"" + e.Name + "\", " + variable + ");");
    }
    for (std::vector<std::string>& list : lists) std::stable_sort(list.begin(), list.end(), LessIgnoringCase);
    return lists;
}

Bytes TemplateFileBytes(const std::vector<std::string>& lines)
{
    Bytes bytes;
    for (const std::string& line : lines) {
        const Converted gbk = EncodeText(line, CodePage::Gbk);
        // A line GBK cannot encode is written as its UTF-8 bytes, unchanged.
        const std::string& out = gbk.ok() ? gbk.text : line;
        bytes.insert(bytes.end(), out.begin(), out.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

}  // namespace velmora
