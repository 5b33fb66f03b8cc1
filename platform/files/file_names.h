// File names are bytes; a window shows them as text. A name in UTF-8 shows
// as it is, one in GBK (a folder or file unzipped from Chinese Windows) as
// its characters, and any other with U+FFFD where a byte does not decode.
// What is shown is never used to open the file: the bytes are.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The UTF-8 text a window shows for the name or path `bytes`.
std::string ShownFileName(std::string_view bytes);

// The folder a path names its file in: "/a/b/Velmora" -> "/a/b",
// "/Velmora" -> "/", "Velmora" -> ".".
std::string FolderOf(const std::string& file);

// The file's own name, after the last '/': "/a/b/Tandrel.ini" -> "Tandrel.ini".
std::string NameOf(const std::string& file);

}  // namespace velmora
