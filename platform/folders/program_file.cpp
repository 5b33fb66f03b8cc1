#include "platform/folders/program_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr char kSelf[] = "/proc/self/exe";
constexpr char kDeleted[] = " (deleted)";

bool SameFile(const std::string& path, const struct stat& self)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == self.st_dev && st.st_ino == self.st_ino;
}

}  // namespace

std::string ProgramFile(std::string* error)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(kSelf, target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) {
        if (error)
            *error = std::string("cannot read ") + kSelf + ": " + std::strerror(n < 0 ? errno : ENAMETOOLONG);
        return {};
    }
    std::string path(target, static_cast<size_t>(n));
    // The kernel marks a file no longer at its path; the folder and the
    // program's name are still those it was started as.
    const size_t mark = sizeof kDeleted - 1;
    struct stat self {};
    if (path.size() > mark && path.compare(path.size() - mark, mark, kDeleted) == 0 && ::stat(kSelf, &self) == 0 &&
        !SameFile(path, self))
        path.resize(path.size() - mark);
    return path;
}

}  // namespace velmora
