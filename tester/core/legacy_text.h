// Texts of layout files and code messages are legacy code page bytes (GBK);
// the windows show UTF-8. These two calls are the only crossing.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Bytes that do not decode are shown as U+FFFD; the stored bytes stay as they are.
std::string LegacyToUtf8(std::string_view legacy);

// At most `maxBytes` legacy bytes, cut only between characters; characters
// the code page cannot hold become '?'.
std::string Utf8ToLegacy(std::string_view utf8, size_t maxBytes);

}  // namespace velmora
