// The format names and segment labels of both tables against the fixture kept
// as their contract: a layout stores a name and the tester matches it byte for
// byte, and a user reads the labels on the waveform, so no decode test that
// only reads bits may let a blank or a word of them go.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/decode/ir_format.h"

namespace velmora {
namespace {

struct FormatTexts {
    std::string name;
    std::vector<std::string> labels;
    bool operator==(const FormatTexts&) const = default;
};

using Entry = std::pair<std::string, int>;  // table, entry

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::map<Entry, FormatTexts> ReadContract(const std::string& path, std::string* error)
{
    std::map<Entry, FormatTexts> contract;
    std::ifstream in(path, std::ios::binary);
    if (!in) *error = "cannot read " + path;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = Fields(line);
        if (fields.size() < 3) {
            *error += "line " + std::to_string(number) + " has no name; ";
            continue;
        }
        const Entry entry{fields[0], std::stoi(fields[1])};
        if (!contract.emplace(entry, FormatTexts{fields[2], {fields.begin() + 3, fields.end()}}).second)
            *error += "line " + std::to_string(number) + " repeats an entry; ";
    }
    return contract;
}

FormatTexts TextsOf(const TIrFormat& format)
{
    FormatTexts texts{format.Name ? format.Name : "(no name)", {}};
    for (int k = 0; k < format.LabelCount && k < kMaxLabels; ++k) {
        const char* label = format.Labels[static_cast<size_t>(k)];
        texts.labels.emplace_back(label ? label : "(no label)");
    }
    return texts;
}

// Brackets show a blank at either end of a text.
std::string Shown(const FormatTexts& texts)
{
    std::string out = "[" + texts.name + "]";
    for (const std::string& label : texts.labels) out += " [" + label + "]";
    return out;
}

TEST(FormatTexts, NamesAndLabelsAreTheContractsToTheByte)
{
    std::string error;
    const std::map<Entry, FormatTexts> contract =
        ReadContract(std::string(VELMORA_SOURCE_DIR) + "/analyzer/decode/tests/fixtures/format_texts.tsv", &error);
    ASSERT_EQ(error, "");

    std::map<Entry, FormatTexts> tables;
    const std::pair<const char*, std::span<const TIrFormat>> all[] = {{"std", IrFormats}, {"air", AirFormats}};
    for (const auto& [table, formats] : all)
        for (size_t i = 1; i < formats.size(); ++i) tables[{table, static_cast<int>(i)}] = TextsOf(formats[i]);

    for (const auto& [entry, texts] : tables) {
        const auto pinned = contract.find(entry);
        if (pinned == contract.end()) {
            ADD_FAILURE() << entry.first << " " << entry.second << " is not in the contract: " << Shown(texts);
        } else {
            EXPECT_EQ(Shown(texts), Shown(pinned->second)) << entry.first << " " << entry.second;
        }
    }
    for (const auto& [entry, texts] : contract)
        EXPECT_TRUE(tables.contains(entry)) << entry.first << " " << entry.second << " is in no table";
}

}  // namespace
}  // namespace velmora
