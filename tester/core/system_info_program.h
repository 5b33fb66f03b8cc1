// The system-information program the About box can start. Linux has no
// registry entry for one, so we look for a known program on PATH.
#pragma once

#include <string>

namespace velmora {

// The full path of the first of hardinfo2, hardinfo, kinfocenter and
// gnome-system-monitor found on `path` (a PATH-style list), or "NULL".
std::string FindSystemInfoProgram(const std::string& path);
std::string FindSystemInfoProgram();  // on $PATH

}  // namespace velmora
