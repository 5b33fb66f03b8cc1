// Any bytes parse; an untouched file serialises to the same bytes; a write
// reads back after a save and a new parse.
#include <cstdlib>
#include <string>

#include "platform/files/ini_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is read as flags, so an empty input has nothing to test.
    if (size == 0) return 0;
    IniEncoding encoding;
    // Bit 0 sets the file's code page and bits 1 and 2 add section encodings; the rest of the
    // input is the text. For example, a first byte of 0x07 gives Big5 with both "T" and "U"
    // entries.
    if (data[0] & 1) encoding.page = CodePage::Big5;
    if (data[0] & 2) encoding.sections.push_back({"T", CodePage::Big5, true});
    if (data[0] & 4) encoding.sections.push_back({"U", CodePage::Utf8, false});
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    IniFile ini(encoding);
    ini.Parse(text);
    const Bytes same = ini.Serialize();
    // Parsing and serialising without a change must give back exactly the input bytes, whatever
    // they are.
    if (std::string_view(reinterpret_cast<const char*>(same.data()), same.size()) != text) std::abort();

    // The names read include some unlike any configured section name, and the empty name.
    const char* sections[] = {"A", "t", "u", "System", ""};
    for (const char* s : sections) {
        for (const std::string& key : ini.ReadSection(s)) {
            if (!ini.ValueExists(s, key)) std::abort();
            const std::optional<std::string> v = ini.Value(s, key);
            if (v && v->size() > 3 * kIniValueLimit) std::abort();
            (void)ini.ReadInteger(s, key, 0, IntegerSyntax::DecimalOrHex);
        }
    }

    // Bit 3 picks a value with spaces at both ends and a double quote inside, which must survive a
    // save and a new parse unchanged.
    const std::string value = (data[0] & 8) ? " x\"y " : "v";
    for (const char* s : {"A", "T"}) {
        if (!ini.WriteString(s, "k", value)) std::abort();
        IniFile back(encoding);
        // The check goes through a separate IniFile with the same encoding, parsed from the
        // serialised bytes, so it sees what a save would hold.
        back.Parse([&] {
            const Bytes b = ini.Serialize();
            return std::string(b.begin(), b.end());
        }());
        if (back.Value(s, "k") != value) std::abort();
    }
    ini.EraseSection("A");
    if (ini.SectionExists("A")) std::abort();
    return 0;
}
