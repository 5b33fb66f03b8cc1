/*
 * Reads an ini file into a list of lines that keep their raw bytes and line ends. Each line is
 * classed as blank, comment, section header, key or other, and its names and values are decoded to
 * UTF-8 through the code page chosen for its section. Parse walks the bytes line by line and
 * switches the codec at each header; Load reads the file and hands its bytes to Parse. Lookups
 * find the first header of a name without regard to ASCII case and scan up to the next header.
 * Writes build a new encoded line and replace or insert it, and Serialize joins raw bytes and ends
 * again, so untouched lines come out exactly as read.
 */
#include "platform/files/ini_file.h"


namespace velmora {

namespace {

// The UTF-8 byte order mark; Parse strips it and Serialize puts it back.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t npos = std::string::npos;

bool IsBlank(char c)
{
    // '\n' is not among them, because Parse splits on it before any trimming.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c)
{
    // Lowers ASCII only, so bytes of multi-byte characters are never altered.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    // Names of different byte length never match; "Key" and "KEY" match, while letters outside
    // ASCII must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool IsAscii(std::string_view s)
{
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

std::string_view Unquote(std::string_view v)
{
    // Drops one pair of matching quotes only: "\"x\"" gives "x", "'x\"" is kept, and a lone quote
    // stays because the size must be at least 2.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

bool HasLineBreakOrNul(std::string_view s)
{
    // The explicit length puts the NUL into the set; a plain literal would end at it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != npos;
}

bool Fail(std::string* error, std::string what)
{
    // Sets the reason only when the caller asked for one, and always returns false so callers can
    // return its result directly.
    if (error) *error = std::move(what);
    return false;
}

}  // namespace

std::optional<int32_t> ParseIniInteger(std::string_view text, IntegerSyntax syntax)
{
    // A hex value needs a digit after the prefix: "0x" alone takes the decimal path and fails on
    // 'x'.
    if (syntax == IntegerSyntax::DecimalOrHex && text.size() > 2 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X')) {
        uint64_t v = 0;
        for (const char c : text.substr(2)) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + static_cast<uint64_t>(d);
            // Checked after every digit, so v cannot overflow; "0x80000000" is refused, and hex
            // never yields a negative number.
            if (v > INT32_MAX) return std::nullopt;
        }
        return static_cast<int32_t>(v);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // One past INT32_MAX is let through so "-2147483648" parses; the check after the sign
        // refuses "+2147483648".
        if (v > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

IniFile::IniFile(IniEncoding encoding) : encoding_(std::move(encoding)) {}

IniFile::Codec IniFile::CodecFor(std::string_view section) const
{
    // A BOM overrides every setting; otherwise the first exception whose name matches wins, and
    // any other section takes the file page.
    if (bom_) return {CodePage::Utf8, false};
    for (const IniSectionCodec& s : encoding_.sections) {
        if (SameName(s.section, section)) return {s.page, s.utf8Lines};
    }
    return {encoding_.page, false};
}

IniFile::Line IniFile::ParseLine(std::string raw, std::string eol, const Codec& codec) const
{
    Line line;
    line.raw = std::move(raw);
    line.eol = std::move(eol);
    line.page = codec.page;
    std::string text;
    if (IsAscii(line.raw)) {
        text = line.raw;  // the same in every page we read
    } else if (codec.utf8Lines && IsValidUtf8(line.raw)) {
        // The line records UTF-8 as its page, so Value cuts its long value by UTF-8 bytes.
        line.page = CodePage::Utf8;
        text = line.raw;
    } else if (Converted c = DecodeText(line.raw, codec.page)) {
        text = std::move(c.text);
    } else {
        // Neither way decodes: the line is still classed from its raw bytes below, but its value
        // stays empty.
        line.decoded = false;
    }

    if (!line.decoded) {
        // Only ASCII bytes are tested here: "[", ";" and "=" are never part of a
        // multi-byte character when they come first, and "=" never is.
        const std::string_view raw = Trim(line.raw);
        if (!raw.empty() && raw.front() == '[') {
            line.kind = Kind::Section;
            // The name stays empty and sectionNamed false keeps FindSection from ever matching
            // this header.
            line.sectionNamed = false;
        } else if (!raw.empty() && raw.front() == ';') {
            line.kind = Kind::Comment;
        } else if (const size_t eq = raw.find('='); eq != npos) {
            // The key name alone may decode where the whole line does not; the key then counts as
            // present while Value returns nullopt for it.
            const Converted key = DecodeText(Trim(raw.substr(0, eq)), codec.page);
            // An empty or undecodable name makes the line Other, which lookups skip.
            line.kind = key && !key.text.empty() ? Kind::Key : Kind::Other;
            if (key) line.name = key.text;
        } else {
            line.kind = Kind::Other;
        }
        return line;
    }

    const std::string_view t = Trim(text);
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == ';') {
        line.kind = Kind::Comment;
    } else if (t.front() == '[') {
        line.kind = Kind::Section;
        const size_t close = t.find(']');
        // Without a closing ']' the rest of the line is the name: "[ab" names "ab", and in "[a]x"
        // the "x" is ignored.
        line.name = std::string(Trim(t.substr(1, close == npos ? npos : close - 1)));
    } else if (const size_t eq = t.find('='); eq != npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = Kind::Key;
        line.name = std::string(Trim(t.substr(0, eq)));
        // A value ends at a NUL, as a C string read from the file would.
        std::string_view value = t.substr(eq + 1);
        value = value.substr(0, value.find('\0'));
        // Trimmed before unquoting, so "  \"a b\"  " reads as "a b", and blanks inside the quotes
        // survive.
        line.value = std::string(Unquote(Trim(value)));
    } else {
        line.kind = Kind::Other;
    }
    return line;
}

void IniFile::Parse(std::string_view bytes)
{
    lines_.clear();
    bom_ = bytes.substr(0, kBom.size()) == kBom;
    if (bom_) bytes.remove_prefix(kBom.size());
    // Lines before the first header use the codec of the empty section name.
    Codec codec = CodecFor("");
    size_t start = 0;
    // A final LF yields no empty last line: "a\n" gives one line "a" with eol "\n", and start then
    // reaches the size.
    while (start < bytes.size()) {
        const size_t nl = bytes.find('\n', start);
        size_t end = nl == npos ? bytes.size() : nl;
        std::string eol;
        if (nl != npos) {
            eol = "\n";
            // Only a CR right before the LF belongs to the line end; any other CR stays in raw and
            // is trimmed from the text.
            if (end > start && bytes[end - 1] == '\r') {
                --end;
                eol = "\r\n";
            }
        }
        Line line = ParseLine(std::string(bytes.substr(start, end - start)), std::move(eol), codec);
        if (line.kind == Kind::Section) {
            // A header that did not convert still ends the section before it, so
            // its lines are never taken for that section's.
            codec = line.sectionNamed ? CodecFor(line.name) : CodecFor("");
        }
        lines_.push_back(std::move(line));
        start = nl == npos ? bytes.size() : nl + 1;
    }
}

IniFile::LoadResult IniFile::Load(const FileAt& from, std::string* error, FileProblem* problem)
{
    // Cleared before reading, so a missing or unreadable file leaves the contents empty.
    lines_.clear();
    bom_ = false;
    const std::string& path = from.Shown();
    const FileContents file = ReadWholeFile(from, kIniFileLimit);
    if (file.outcome == ReadOutcome::Missing) {
        if (error) *error = path + ": no such file";
        return LoadResult::Missing;
    }
    if (!file.Read()) {
        if (error) *error = path + ": " + file.reason;
        if (problem) *problem = file.problem;
        return LoadResult::Unreadable;
    }
    Parse(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    return LoadResult::Loaded;
}

Bytes IniFile::Serialize() const
{
    std::string text;
    // With the BOM back in front and each line's raw bytes and end joined in order, an unchanged
    // file serializes to its original bytes.
    if (bom_) text += kBom;
    for (const Line& line : lines_) {
        text += line.raw;
        text += line.eol;
    }
    return Bytes(reinterpret_cast<const uint8_t*>(text.data()),
                 reinterpret_cast<const uint8_t*>(text.data()) + text.size());
}

bool IniFile::Save(const FileAt& file, std::string* error, FileProblem* problem) const
{
    FileProblem failed;
    // The problem is gathered locally so error and problem can each be filled, or left alone,
    // independently.
    if (WriteFileAtomically(file, Serialize(), &failed)) return true;
    if (error) *error = failed.Text();
    if (problem) *problem = std::move(failed);
    return false;
}

size_t IniFile::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // Undecoded headers never match, whatever name is sought.
        if (l.kind == Kind::Section && l.sectionNamed && SameName(l.name, section)) return i;
    }
    return npos;
}

size_t IniFile::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

size_t IniFile::FindKey(std::string_view section, std::string_view key) const
{
    const size_t header = FindSection(section);
    if (header == npos) return npos;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) return i;
    }
    return npos;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const size_t i = FindKey(section, key);
    // An undecoded key line counts for ValueExists but reads as absent here.
    if (i == npos || !lines_[i].decoded) return std::nullopt;
    const Line& l = lines_[i];
    // UTF-8 never takes fewer bytes than either legacy page, so short values need no cut.
    if (l.value.size() <= kIniValueLimit) return l.value;
    // Cut by the bytes of the line's own page; when that cut fails, the value is cut by UTF-8
    // bytes instead.
    Converted cut = CutToLegacyBytes(l.value, kIniValueLimit, l.page);
    if (!cut) cut = CutToLegacyBytes(l.value, kIniValueLimit, CodePage::Utf8);
    return std::move(cut.text);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::optional<std::string> v = Value(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t fallback,
                             IntegerSyntax syntax) const
{
    const std::optional<std::string> v = Value(section, key);
    if (!v) return fallback;
    // A value with no integer, or one outside 32 bits, gives the fallback, as an absent key does.
    return ParseIniInteger(*v, syntax).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // Decimal syntax only, so "0x1" reads as the fallback, while "2" or "-1" read as true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const
{
    return FindSection(section) != npos;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != npos;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    const size_t header = FindSection(section);
    if (header == npos) return keys;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind != Kind::Key) continue;
        bool seen = false;
        // Duplicates are dropped without regard to case, keeping the spelling of the first; the
        // scan is quadratic in the number of keys.
        for (const std::string& k : keys) seen = seen || SameName(k, lines_[i].name);
        if (!seen) keys.push_back(lines_[i].name);
    }
    return keys;
}

std::string IniFile::Eol() const
{
    for (const Line& l : lines_) {
        // The first line end in the file is reused for new lines; a file with no line ends at all
        // gets CRLF.
        if (!l.eol.empty()) return l.eol;
    }
    return "\r\n";
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                          std::string* error)
{
    // Names that would not read back are refused: blanks at either end would be trimmed, and a ']'
    // would end the header early.
    if (section.empty() || Trim(section) != section || section.find(']') != npos || HasLineBreakOrNul(section))
        return Fail(error, "unusable section name \"" + std::string(section) + "\"");
    // A key starting with '[' or ';' would read as a header or comment, and an '=' would split it.
    if (key.empty() || Trim(key) != key || key.find('=') != npos || key.front() == '[' || key.front() == ';' ||
        HasLineBreakOrNul(key))
        return Fail(error, "unusable key name \"" + std::string(key) + "\"");
    if (HasLineBreakOrNul(value)) return Fail(error, "value of " + std::string(key) + " holds a line break");

    std::string text(value);
    // Quoted only when reading would change it: " a" would lose its blank and "'x'" its quotes;
    // value itself keeps the text as given.
    if (Trim(value) != value || Unquote(value) != value) text = "\"" + text + "\"";

    const size_t header = FindSection(section);
    // A section not yet present takes the codec of the name being written, so an exception for it
    // applies from the first write.
    const Codec codec = CodecFor(header == npos ? section : std::string_view(lines_[header].name));
    const size_t found = FindKey(section, key);
    // An existing line keeps the spelling of its key; an undecoded one gets ours.
    const std::string name = found != npos && lines_[found].decoded ? lines_[found].name : std::string(key);
    // The whole line is encoded at once; a character the page lacks fails here, before anything
    // has changed.
    const Converted encoded = EncodeText(name + "=" + text, codec.page);
    if (!encoded) return Fail(error, "cannot write " + std::string(key) + ": " + encoded.error);

    Line line;
    line.raw = encoded.text;
    line.kind = Kind::Key;
    line.page = codec.page;
    line.name = name;
    line.value = std::string(value);

    // The replaced line keeps its place and line end; later duplicates of the key are left as they
    // are.
    if (found != npos) {
        line.eol = lines_[found].eol;
        lines_[found] = std::move(line);
        return true;
    }
    const std::string eol = Eol();
    line.eol = eol;
    size_t at;
    if (header != npos) {
        // After the section's last entry, so blank lines and comments that lead
        // into the next section stay in front of it.
        at = header + 1;
        const size_t end = SectionEnd(header);
        for (size_t i = header + 1; i < end; ++i) {
            // Comments and blank lines after the last Key or Other line are passed over, so the
            // new key lands before them; with no entries, it lands right after the header.
            if (lines_[i].kind == Kind::Key || lines_[i].kind == Kind::Other) at = i + 1;
        }
    } else {
        // The header is encoded in the page of lines outside any section, which is UTF-8 when the
        // file had a BOM.
        const CodePage headPage = CodecFor("").page;
        const Converted head = EncodeText("[" + std::string(section) + "]", headPage);
        if (!head) return Fail(error, "cannot write section " + std::string(section) + ": " + head.error);
        Line h;
        h.raw = head.text;
        h.eol = eol;
        h.kind = Kind::Section;
        h.page = headPage;
        h.name = std::string(section);
        // A last line without an end gets one, so the new header starts its own line.
        if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
        lines_.push_back(std::move(h));
        at = lines_.size();
    }
    // Appending after a line with no end would otherwise join the two lines in Serialize.
    if (at > 0 && at == lines_.size() && lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol;
    lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), std::move(line));
    return true;
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value, std::string* error)
{
    return WriteString(section, key, std::to_string(value), error);
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value, std::string* error)
{
    return WriteString(section, key, value ? "1" : "0", error);
}

void IniFile::EraseSection(std::string_view section)
{
    // Searches again after each erase, so every later section of the same name goes as well.
    for (size_t header = FindSection(section); header != npos; header = FindSection(section)) {
        lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(header),
                     lines_.begin() + static_cast<ptrdiff_t>(SectionEnd(header)));
    }
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    const size_t i = FindKey(section, key);
    if (i == npos) return false;
    // Only the first matching key line is removed; a later duplicate, if any, becomes the one
    // read.
    lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(i));
    return true;
}

std::vector<size_t> IniFile::UndecodedLines() const
{
    std::vector<size_t> numbers;
    for (size_t i = 0; i < lines_.size(); ++i) {
        // Numbers count from 1; the stripped BOM is not a line, so they match the lines an editor
        // shows.
        if (!lines_[i].decoded) numbers.push_back(i + 1);
    }
    return numbers;
}

}  // namespace velmora
