#include "atomic_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Our temporaries: this prefix and the six characters mkostemp puts in place
// of XXXXXX. The prefix is our own, so a sweep never takes another program's.
constexpr char kTempPrefix[] = ".velmora-tmp-";
constexpr size_t kTempPrefixSize = sizeof kTempPrefix - 1;
constexpr size_t kTempNameSize = kTempPrefixSize + 6;

std::string Folder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

using Step = FileProblem::Step;
using Cause = FileProblem::Cause;

FileProblem SystemError(int error)
{
    FileProblem problem;
    problem.error = error;
    return problem;
}

// A step that failed with errno.
bool Failed(FileProblem* problem, Step step, const std::string& path)
{
    if (problem) {
        *problem = SystemError(errno);
        problem->step = step;
        problem->path = path;
    }
    return false;
}

bool Refused(FileProblem* problem, Step step, const std::string& path, FileProblem why)
{
    if (problem) {
        *problem = std::move(why);
        problem->step = step;
        problem->path = path;
    }
    return false;
}

FileProblem KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode)) return SystemError(EISDIR);
    FileProblem problem;
    problem.cause = Cause::NotRegularFile;
    return problem;
}

FileContents Unreadable(FileProblem problem)
{
    FileContents file{ReadOutcome::Unreadable, {}, problem.Text()};
    file.problem = std::move(problem);
    return file;
}

FileProblem TooLarge(size_t maxBytes)
{
    FileProblem problem;
    problem.cause = Cause::TooLarge;
    problem.limit = maxBytes;
    return problem;
}

// As many links as the kernel follows on the way to a file.
constexpr int kMaxSymlinks = 40;

// The file a write to `path` lands in: symlinks followed to their end, which
// may not exist yet. False with errno set (ELOOP past kMaxSymlinks links).
bool FinalTarget(const std::string& path, std::string* target)
{
    std::string p = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            *target = p;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            *target = p;
            return true;
        }
        if (links == kMaxSymlinks) {
            errno = ELOOP;
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), link, sizeof link);
        if (n < 0) return false;
        if (static_cast<size_t>(n) >= sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string to(link, static_cast<size_t>(n));
        p = to.front() == '/' ? to : Folder(p) + "/" + to;
    }
}

// Checks an existing target; true for a missing one. In a sticky folder the
// rename over a file fails with EPERM unless the file or the folder is ours:
// the kernel's rule, kept here since asking it would replace the file.
bool CheckReplaceable(const std::string& target, struct stat* old, bool* exists, FileProblem* why)
{
    *exists = ::stat(target.c_str(), old) == 0;
    if (!*exists) {
        if (errno == ENOENT) return true;
        *why = SystemError(errno);
        return false;
    }
    if (!S_ISREG(old->st_mode)) {
        *why = KindOfFile(old->st_mode);
        return false;
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        *why = SystemError(errno);
        return false;
    }
    const std::string folder = Folder(target);
    struct stat dir {};
    const uid_t me = ::geteuid();
    if (me != 0 && old->st_uid != me && ::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
        dir.st_uid != me) {
        *why = SystemError(EPERM);
        why->cause = Cause::OtherUsersFileInStickyFolder;
        why->folder = folder;
        return false;
    }
    return true;
}

bool IsTemporaryName(const char* name)
{
    if (std::strlen(name) != kTempNameSize || std::strncmp(name, kTempPrefix, kTempPrefixSize) != 0) return false;
    for (const char* c = name + kTempPrefixSize; *c; ++c) {
        const bool alnum = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds an exclusive lock on its temporary until the rename, and the
// lock goes with the process: a temporary of ours that nobody holds was left
// by a writer that died. Only regular files of our own user are looked at.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsTemporaryName(name)) continue;
        struct stat seen {};
        if (::fstatat(dfd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid())
            continue;
        const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(dfd, name, O_RDONLY | flags);
        if (fd < 0) fd = ::openat(dfd, name, O_WRONLY | flags);
        if (fd < 0) continue;
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && SameFile(held, seen) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dfd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, held))
            ::unlinkat(dfd, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A new temporary in `folder`, locked (see RemoveStaleTemporaries); -1 with
// errno set on failure.
int CreateLockedTemporary(const std::string& folder, std::string* temp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temp = folder + "/" + kTempPrefix + "XXXXXX";
        const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0) return -1;
        struct stat st {};
        // A sweep in another process may have taken it between its creation
        // and our lock; then it is gone, and we take another name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

FileContents ReadWholeFile(const std::string& path, size_t maxBytes)
{
    // The kind is checked before the open, so a device is never opened, and
    // the open does not wait: a FIFO swapped in between is caught by fstat.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return Unreadable(SystemError(errno));
    }
    if (!S_ISREG(st.st_mode)) return Unreadable(KindOfFile(st.st_mode));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return Unreadable(SystemError(errno));
    }
    FileContents file;
    file.outcome = ReadOutcome::Unreadable;
    if (::fstat(fd, &st) != 0) {
        file.problem = SystemError(errno);
    } else if (!S_ISREG(st.st_mode)) {
        file.problem = KindOfFile(st.st_mode);
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        file.problem = TooLarge(maxBytes);
    } else {
        file.bytes.reserve(static_cast<size_t>(st.st_size));
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                file.problem = SystemError(errno);
                break;
            }
            if (n == 0) {
                file.outcome = ReadOutcome::Read;
                break;
            }
            if (file.bytes.size() + static_cast<size_t>(n) > maxBytes) {
                file.problem = TooLarge(maxBytes);
                break;
            }
            file.bytes.insert(file.bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!file.Read()) {
        file.bytes.clear();
        file.reason = file.problem.Text();
    }
    return file;
}

bool MayReplaceFile(const std::string& path, FileProblem* problem)
{
    FileProblem why;
    std::string target;
    struct stat old {};
    bool exists = false;
    if (!FinalTarget(path, &target)) {
        why = SystemError(errno);
    } else if (CheckReplaceable(target, &old, &exists, &why)) {
        // The folder is asked by making the temporary a save would make
        // there, and removing it at once.
        const std::string folder = Folder(target);
        std::string temp;
        const int fd = CreateLockedTemporary(folder, &temp);
        if (fd >= 0) {
            ::unlink(temp.c_str());
            ::close(fd);
            return true;
        }
        // A full disk may have room again by the time of the save, which
        // then says so itself.
        if (errno == ENOSPC || errno == EDQUOT) return true;
        Failed(&why, Step::CreateIn, folder);
    }
    if (problem) *problem = why;
    return false;
}

bool MayReplaceFile(const std::string& path, std::string* reason)
{
    FileProblem problem;
    if (MayReplaceFile(path, &problem)) return true;
    if (reason) *reason = problem.Text();
    return false;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, FileProblem* problem)
{
    std::string target;
    if (!FinalTarget(path, &target)) return Failed(problem, Step::Replace, path);
    struct stat old {};
    bool exists = false;
    FileProblem why;
    if (!CheckReplaceable(target, &old, &exists, &why)) return Refused(problem, Step::Replace, path, std::move(why));

    const std::string folder = Folder(target);
    RemoveStaleTemporaries(folder);
    std::string temp;
    const int fd = CreateLockedTemporary(folder, &temp);
    if (fd < 0) return Failed(problem, Step::CreateIn, folder);
    const auto give_up = [&](Step step) {
        const int saved = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = saved;
        return Failed(problem, step, path);
    };

    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return give_up(Step::Write);
        }
        done += static_cast<size_t>(n);
    }
    // Keep the mode of the file we replace; a new file gets the usual 0644 under the umask.
    mode_t mode = old.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    if (::fsync(fd) != 0) return give_up(Step::Write);
    // Renamed while still locked, so no sweep can take it in between.
    if (::rename(temp.c_str(), target.c_str()) != 0) return give_up(Step::Replace);
    ::close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string* error)
{
    FileProblem problem;
    if (WriteFileAtomically(path, data, size, &problem)) return true;
    if (error) *error = problem.Text();
    return false;
}

std::string FileProblem::CauseText() const
{
    switch (cause) {
    case Cause::NotRegularFile:
        return "not a regular file";
    case Cause::TooLarge:
        return "larger than " + std::to_string(limit) + " bytes";
    case Cause::OtherUsersFileInStickyFolder:
        return "another user's file in the sticky folder " + folder + ": " + std::strerror(error);
    case Cause::OtherUsersLinkInStickyFolder:
        return "another user's link in the sticky folder " + folder + ": " + std::strerror(error);
    case Cause::SystemError:
        break;
    }
    return std::strerror(error);
}

std::string FileProblem::Text() const
{
    switch (step) {
    case Step::Replace:
        return "cannot replace " + path + ": " + CauseText();
    case Step::CreateIn:
        return "cannot create a file in " + path + ": " + CauseText();
    case Step::Write:
        return "cannot write " + path + ": " + CauseText();
    case Step::None:
        break;
    }
    return CauseText();
}

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace velmora
