/*
 * Searches a PATH-style list for the first of four known system-information programs. It tries
 * every directory for one program before moving on to the next program, so the order of the
 * program list outranks the order of PATH.
 */
#include "tester/core/system_info_program.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::string FindSystemInfoProgram(const std::string& path)
{
    static const char* const kPrograms[] = {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor"};
    for (const char* program : kPrograms) {
        size_t start = 0;
        // Using <= lets the segment after a trailing colon be visited. Empty segments, such as
        // those from a leading colon or '::', are skipped.
        while (start <= path.size()) {
            size_t end = path.find(':', start);
            if (end == std::string::npos) end = path.size();
            const std::string dir = path.substr(start, end - start);
            start = end + 1;
            if (dir.empty()) continue;
            const std::string file = dir + "/" + program;
            struct stat st {};
            if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0)
                return file;
        }
    }
    return "NULL";
}

std::string FindSystemInfoProgram()
{
    const char* path = std::getenv("PATH");
    return FindSystemInfoProgram(path ? path : "");
}

}  // namespace velmora
