// The running program's file and folder as the kernel names them: the bytes
// of /proc/self/exe, never a decoded text (a folder unzipped from Chinese
// Windows is named in GBK, and Qt's own answer loses such a name).
#pragma once

#include <string>

namespace velmora {

// The executable's path; empty, with `error` saying why, where the kernel
// does not tell it. An executable removed or replaced while it runs is
// named by the path it was started from.
std::string ProgramFile(std::string* error = nullptr);

}  // namespace velmora
