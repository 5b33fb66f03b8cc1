/*
 * Gives the name a file dialog would answer, adding a default extension only where the typed last
 * name has no dot.
 */
#include "platform/files/file_dialog_request.h"

namespace velmora {

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt)
{
    if (defaultExt.empty() || path.empty()) return path;
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last name is checked, so "/a.b/c" with "wir" becomes "/a.b/c.wir".
    if (base.find('.') != std::string::npos) return path;
    return path + "." + defaultExt;
}

}  // namespace velmora
