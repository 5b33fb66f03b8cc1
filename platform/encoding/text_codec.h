// Conversions between the legacy 8-bit code pages that our files are written
// in and the UTF-8 we keep in memory. Files keep their bytes; texts are
// converted where they cross the file boundary, and a text that cannot be
// converted is an error, never a silently shortened text. Only the lossy pair
// below (for showing and for fixed-size fields) drops or marks what does not
// convert, and then as its caller says.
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

// What a conversion that must not fail does with what does not convert: a
// byte that does not decode, a character the code page lacks, or a byte of
// `utf8` that is no UTF-8.
enum class Unconvertible {
    Skip,     // left out
    Replace,  // decoding: U+FFFD for each such byte; encoding: '?'
};

// Legacy bytes to UTF-8 for showing. Decoding goes on after each byte that
// does not decode, so the rest of the text still shows.
std::string DecodeLossy(std::string_view bytes, CodePage page, Unconvertible policy);

// `utf8` in at most `maxBytes` bytes of `page`, for storing. The text is cut
// between characters, before the first one that does not fit whole; the
// characters after the cut are not looked at.
struct Fitted {
    std::string bytes;             // in the code page, at most maxBytes
    std::string text;              // the UTF-8 of what `bytes` hold ('?' where replaced)
    size_t unconvertible = 0;      // characters before the cut the code page lacks
    size_t firstUnconvertible = 0; // byte offset in `utf8` of the first of them
};
Fitted EncodeFitting(std::string_view utf8, size_t maxBytes, CodePage page, Unconvertible policy);

}  // namespace velmora
