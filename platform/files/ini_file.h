// Ini files with the semantics of the Windows profile files that our programs
// have always written (ir.ini, language.ini, the tester's counter file):
//
// - section and key names are matched without regard to ASCII case; the first
//   matching section, and the first matching key in it, win;
// - a value is the text after the first "=", without surrounding blanks; a value
//   wholly enclosed in one pair of double or single quotes loses them; a NUL
//   ends the value;
// - a value read is cut at 2047 bytes of its code page (between characters);
// - a key present with an empty value is distinct from an absent key;
// - a new key goes after the last entry of its section, a new section at the end
//   of the file; every other line (comments, blank lines, unknown keys, their
//   order and line ends) is written back byte for byte.
//
// Files are in a legacy code page (GBK unless told otherwise); in memory all
// names and values are UTF-8. A line whose bytes do not convert is kept as it is
// and written back unchanged; its key, when the part before "=" converts, counts
// as present, but its value reads as absent (the caller's default), and the line
// number is listed in UndecodedLines(). A write to such a key replaces the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding/text_codec.h"
#include "platform/files/atomic_file.h"

namespace velmora {

// How the lines of one section are decoded.
struct IniSectionCodec {
    std::string section;     // matched without case
    CodePage page = CodePage::Gbk;
    bool utf8Lines = false;  // a line that is valid UTF-8 is read as UTF-8, any other in `page`
};

struct IniEncoding {
    CodePage page = CodePage::Gbk;          // headers, lines before any section, other sections
    std::vector<IniSectionCodec> sections;  // exceptions by section
};

enum class IntegerSyntax {
    Decimal,       // optional sign and decimal digits
    DecimalOrHex,  // also "0x" or "0X" followed by hexadecimal digits
};

// The integer a profile value holds, or nullopt when it holds none (also when
// it does not fit in 32 bits).
std::optional<int32_t> ParseIniInteger(std::string_view text, IntegerSyntax syntax);

// Values longer than this many bytes of their code page are cut on reading.
inline constexpr size_t kIniValueLimit = 2047;
// Larger files are refused as unreadable.
inline constexpr size_t kIniFileLimit = 8u << 20;

class IniFile {
public:
    explicit IniFile(IniEncoding encoding = {});

    enum class LoadResult { Loaded, Missing, Unreadable };
    // Replaces the contents with the file's. A missing or unreadable file (also
    // a folder, FIFO or device, which is never waited on) leaves the contents
    // empty, as if every section were absent; `error` says why, and
    // `problem` (for Unreadable) the same in parts.
    LoadResult Load(const FileAt& file, std::string* error = nullptr, FileProblem* problem = nullptr);
    void Parse(std::string_view bytes);

    Bytes Serialize() const;
    // Writes the whole file atomically; on failure the old file stays.
    bool Save(const FileAt& file, std::string* error = nullptr, FileProblem* problem = nullptr) const;

    // The value of a present key, nullopt for an absent one.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // `fallback` when the key is absent or holds no integer.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback,
                        IntegerSyntax syntax = IntegerSyntax::Decimal) const;
    // True for a non-zero integer; `fallback` when absent or no integer.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    bool SectionExists(std::string_view section) const;  // its header is present
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The keys of the section in file order, each once.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // Writes change only the contents in memory; Save writes the file. A write
    // that cannot be represented (a name with "=", "]" or a line break, a value
    // with a line break, a character the section's code page lacks) changes
    // nothing and returns false with the reason. Values with blanks at either end,
    // or wholly in quotes, are written in double quotes so they read back as given.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string* error = nullptr);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value, std::string* error = nullptr);
    bool WriteBool(std::string_view section, std::string_view key, bool value, std::string* error = nullptr);

    void EraseSection(std::string_view section);  // every section of that name, header and lines
    bool DeleteKey(std::string_view section, std::string_view key);

    // 1-based numbers of the lines whose bytes did not convert.
    std::vector<size_t> UndecodedLines() const;

private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::string raw;  // the bytes of the line without its end
        std::string eol;  // "\r\n", "\n" or "" (last line without an end)
        Kind kind = Kind::Blank;
        bool decoded = true;
        bool sectionNamed = true;  // false for a header that did not convert
        CodePage page = CodePage::Gbk;
        std::string name;   // section or key name, UTF-8
        std::string value;  // UTF-8, trimmed and unquoted, not yet cut
    };
    struct Codec {
        CodePage page;
        bool utf8Lines;
    };

    Codec CodecFor(std::string_view section) const;
    Line ParseLine(std::string raw, std::string eol, const Codec& codec) const;
    // Index of the header of the first section of that name, or npos.
    size_t FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at `header`.
    size_t SectionEnd(size_t header) const;
    size_t FindKey(std::string_view section, std::string_view key) const;
    std::string Eol() const;

    IniEncoding encoding_;
    bool bom_ = false;  // the file began with a UTF-8 byte order mark: all of it is UTF-8
    std::vector<Line> lines_;
};

}  // namespace velmora
