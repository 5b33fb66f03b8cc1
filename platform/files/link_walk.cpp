#include "platform/files/link_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace velmora {

namespace {

using Cause = FileProblem::Cause;

// As many links as the kernel follows on the way to a file.
constexpr int kMaxSymlinks = 40;

// The names of a path, in order; one that ends in '/' ends in ".", so that
// its last name must be a folder, as the kernel has it.
void PushNames(const std::string& path, std::deque<std::string>* names)
{
    std::deque<std::string> mine;
    size_t at = 0;
    while (at < path.size()) {
        const size_t slash = path.find('/', at);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) mine.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    if (!path.empty() && path.back() == '/') mine.push_back(".");
    names->insert(names->begin(), mine.begin(), mine.end());
}

}  // namespace

void Landing::Close()
{
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
}

bool Landing::Restart(bool absolute, FileProblem* why)
{
    Close();
    if (absolute)
        folder_ = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    else if (base_ == AT_FDCWD)
        folder_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    else
        folder_ = ::fcntl(base_, F_DUPFD_CLOEXEC, 0);
    shown_ = absolute ? "/" : base_ == AT_FDCWD ? "" : baseShown_;
    if (folder_ >= 0) return true;
    *why = SystemProblem(errno);
    return false;
}

void Landing::Enter(int folder, const std::string& name)
{
    Close();
    folder_ = folder;
    shown_ = shown_.empty() ? name : shown_ + (shown_.back() == '/' ? "" : "/") + name;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// kept whatever the system sets it to: in a sticky folder that everyone may
// write, a link is followed only when it is our own or the folder owner's.
// Root is held to it as well, as the kernel holds it.
bool Landing::MayFollow(const struct stat& link, FileProblem* why) const
{
    struct stat dir {};
    if (::fstat(folder_, &dir) != 0) {
        *why = SystemProblem(errno);
        return false;
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if (link.st_uid == ::geteuid() || (dir.st_mode & kShared) != kShared || link.st_uid == dir.st_uid) return true;
    *why = SystemProblem(EACCES);
    why->cause = Cause::OtherUsersLinkInStickyFolder;
    why->folder = FolderPath();
    return false;
}

bool Landing::Find(const FileAt& file, FileProblem* why)
{
    const std::string& path = file.Name();
    if (file.FolderError() != 0 || path.empty()) {
        *why = SystemProblem(path.empty() ? ENOENT : file.FolderError());
        return false;
    }
    base_ = file.Base();
    baseShown_ = file.BaseShown();
    if (!Restart(path.front() == '/', why)) return false;
    std::deque<std::string> names;
    PushNames(path, &names);  // never empty: "/" is "."
    for (int links = 0;;) {
        std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        // Each step is held open and looked at through its descriptor, so the
        // link checked is the link read, and the folder checked the one entered.
        const int step = ::openat(folder_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (step < 0 || ::fstat(step, &st) != 0) {
            const int err = errno;
            if (step >= 0) ::close(step);
            if (err == ENOENT && last) {
                name_ = std::move(name);
                return true;
            }
            *why = SystemProblem(err);
            return false;
        }
        if (S_ISDIR(st.st_mode) && !last) {
            Enter(step, name);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            ::close(step);
            if (!last) {
                *why = SystemProblem(ENOTDIR);
                return false;
            }
            name_ = std::move(name);
            return true;
        }
        if (links++ == kMaxSymlinks || !MayFollow(st, why)) {
            if (links > kMaxSymlinks) *why = SystemProblem(ELOOP);
            ::close(step);
            return false;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlinkat(step, "", to, sizeof to);
        const int err = errno;
        ::close(step);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to) {
            *why = SystemProblem(n < 0 ? err : n == 0 ? ENOENT : ENAMETOOLONG);
            return false;
        }
        const std::string target(to, static_cast<size_t>(n));
        if (target.front() == '/' && !Restart(true, why)) return false;
        PushNames(target, &names);
    }
}

}  // namespace velmora
