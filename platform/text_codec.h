// Conversions between the legacy 8-bit code pages that our files are written
// in and the UTF-8 we keep in memory. Files keep their bytes; texts are
// converted where they cross the file boundary, and a text that cannot be
// converted is an error, never a silently shortened text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

enum class CodePage {
    Gbk,   // Simplified Chinese (Windows code page 936); the default of our files
    Big5,  // Traditional Chinese (Windows code page 950)
    Utf8,  // checked, otherwise passed through
};

// The outcome of a conversion: the converted text, or an error saying where the
// input stopped converting. `text` is empty whenever `error` is set.
struct Converted {
    std::string text;
    std::string error;       // empty on success
    size_t errorOffset = 0;  // byte offset in the input of the first unconvertible character

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Legacy bytes to UTF-8.
Converted DecodeText(std::string_view bytes, CodePage page);

// UTF-8 to legacy bytes. Fails on invalid UTF-8 and on characters that the
// code page lacks (Big5 has no 错误).
Converted EncodeText(std::string_view utf8, CodePage page);

bool IsValidUtf8(std::string_view bytes);

// The number of bytes `utf8` takes in `page`; limits such as "at most 29 bytes"
// count these. Fails as EncodeText does.
struct ByteCount {
    size_t bytes = 0;
    std::string error;
    bool ok() const { return error.empty(); }
};
ByteCount LegacyByteCount(std::string_view utf8, CodePage page);

// The longest leading part of `utf8` whose encoding in `page` takes at most
// `maxBytes` bytes, cut between characters. Fails as EncodeText does when the
// part that would be kept holds a character the code page lacks.
Converted CutToLegacyBytes(std::string_view utf8, size_t maxBytes, CodePage page);

}  // namespace velmora
