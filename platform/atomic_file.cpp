#include "atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Our temporaries: this prefix and the six characters mkostemp puts in place
// of XXXXXX. The prefix is our own, so a sweep never takes another program's.
constexpr char kTempPrefix[] = ".velmora-tmp-";
constexpr size_t kTempPrefixSize = sizeof kTempPrefix - 1;
constexpr size_t kTempNameSize = kTempPrefixSize + 6;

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

// Where a write to a path lands: the folder its last link leads into, held
// open so that what was checked there is where the file goes, the name in
// it, and the folder's path as messages show it.
class Landing {
public:
    Landing() = default;
    ~Landing() { Close(); }
    Landing(const Landing&) = delete;
    Landing& operator=(const Landing&) = delete;

    // Follows `file` one step at a time, every link on the way (in a folder
    // name or at the end) with the kernel's care, from the folder it is named
    // in; false with `why` set.
    bool Find(const FileAt& file, FileProblem* why);

    int Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    std::string FolderPath() const { return shown_.empty() ? "." : shown_; }

private:
    bool Restart(bool absolute, FileProblem* why);
    void Enter(int folder, const std::string& name);
    bool MayFollow(const struct stat& link, FileProblem* why) const;
    void Close()
    {
        if (folder_ >= 0) ::close(folder_);
        folder_ = -1;
    }

    int folder_ = -1;  // O_PATH
    std::string name_;
    std::string shown_;  // empty: the working folder, named as the kernel would name it
    int base_ = AT_FDCWD;  // where a relative name starts
    std::string baseShown_;
};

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
    *why = SystemError(errno);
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
        *why = SystemError(errno);
        return false;
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if (link.st_uid == ::geteuid() || (dir.st_mode & kShared) != kShared || link.st_uid == dir.st_uid) return true;
    *why = SystemError(EACCES);
    why->cause = Cause::OtherUsersLinkInStickyFolder;
    why->folder = FolderPath();
    return false;
}

bool Landing::Find(const FileAt& file, FileProblem* why)
{
    const std::string& path = file.Name();
    if (file.FolderError() != 0 || path.empty()) {
        *why = SystemError(path.empty() ? ENOENT : file.FolderError());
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
            *why = SystemError(err);
            return false;
        }
        if (S_ISDIR(st.st_mode) && !last) {
            Enter(step, name);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            ::close(step);
            if (!last) {
                *why = SystemError(ENOTDIR);
                return false;
            }
            name_ = std::move(name);
            return true;
        }
        if (links++ == kMaxSymlinks || !MayFollow(st, why)) {
            if (links > kMaxSymlinks) *why = SystemError(ELOOP);
            ::close(step);
            return false;
        }
        char to[PATH_MAX];
        const ssize_t n = ::readlinkat(step, "", to, sizeof to);
        const int err = errno;
        ::close(step);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to) {
            *why = SystemError(n < 0 ? err : n == 0 ? ENOENT : ENAMETOOLONG);
            return false;
        }
        const std::string target(to, static_cast<size_t>(n));
        if (target.front() == '/' && !Restart(true, why)) return false;
        PushNames(target, &names);
    }
}

// Checks an existing file where the write lands; true for a missing one. In
// a sticky folder the rename over a file fails with EPERM unless the file or
// the folder is ours: the kernel's rule, kept here since asking it would
// replace the file.
bool CheckReplaceable(const Landing& at, struct stat* old, bool* exists, FileProblem* why)
{
    *exists = ::fstatat(at.Folder(), at.Name().c_str(), old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!*exists) {
        if (errno == ENOENT) return true;
        *why = SystemError(errno);
        return false;
    }
    if (!S_ISREG(old->st_mode)) {
        *why = KindOfFile(old->st_mode);
        return false;
    }
    if (::faccessat(at.Folder(), at.Name().c_str(), W_OK, AT_EACCESS) != 0) {
        *why = SystemError(errno);
        return false;
    }
    struct stat dir {};
    const uid_t me = ::geteuid();
    if (me != 0 && old->st_uid != me && ::fstat(at.Folder(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
        dir.st_uid != me) {
        *why = SystemError(EPERM);
        why->cause = Cause::OtherUsersFileInStickyFolder;
        why->folder = at.FolderPath();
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
void RemoveStaleTemporaries(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsTemporaryName(name)) continue;
        struct stat seen {};
        if (::fstatat(listing, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid())
            continue;
        const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(listing, name, O_RDONLY | flags);
        if (fd < 0) fd = ::openat(listing, name, O_WRONLY | flags);
        if (fd < 0) continue;
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && SameFile(held, seen) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(listing, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, held))
            ::unlinkat(listing, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A new file of ours in `folder`, named as mkostemp names one, made with
// `mode` as any create is: the umask, or the folder's default ACL, takes its
// share off. -1 with errno set on failure.
int CreateTemporary(int folder, mode_t mode, std::string* name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempNameSize - kTempPrefixSize];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        *name = kTempPrefix;
        for (const unsigned char r : random) *name += kLetters[r % (sizeof kLetters - 1)];
        const int fd = ::openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A new temporary in `folder`, locked (see RemoveStaleTemporaries); -1 with
// errno set on failure.
int CreateLockedTemporary(int folder, mode_t mode, std::string* name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = CreateTemporary(folder, mode, name);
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

// Whether a save keeps the old file's mode: only our own file's. A new file,
// or one of another user's that we replace, is made as any program makes
// one, with 0666 less the umask or as the folder's default ACL says: a saved
// file never takes another owner's permissions.
bool KeepsMode(const struct stat& old, bool exists) { return exists && old.st_uid == ::geteuid(); }

}  // namespace

FileContents ReadWholeFile(const FileAt& from, size_t maxBytes)
{
    if (const int folderError = from.FolderError()) {
        if (folderError == ENOENT) return {};
        return Unreadable(SystemError(folderError));
    }
    const char* path = from.Name().c_str();
    // The kind is checked before the open, so a device is never opened, and
    // the open does not wait: a FIFO swapped in between is caught by fstat.
    struct stat st {};
    if (::fstatat(from.Base(), path, &st, 0) != 0) {
        if (errno == ENOENT) return {};
        return Unreadable(SystemError(errno));
    }
    if (!S_ISREG(st.st_mode)) return Unreadable(KindOfFile(st.st_mode));
    const int fd = ::openat(from.Base(), path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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

bool MayReplaceFile(const FileAt& file, FileProblem* problem)
{
    FileProblem why;
    Landing at;
    struct stat old {};
    bool exists = false;
    if (at.Find(file, &why) && CheckReplaceable(at, &old, &exists, &why)) {
        // The folder is asked by making the temporary a save would make
        // there, and removing it at once.
        std::string temp;
        const int fd = CreateLockedTemporary(at.Folder(), 0600, &temp);
        if (fd >= 0) {
            ::unlinkat(at.Folder(), temp.c_str(), 0);
            ::close(fd);
            return true;
        }
        // A full disk may have room again by the time of the save, which
        // then says so itself.
        if (errno == ENOSPC || errno == EDQUOT) return true;
        Failed(&why, Step::CreateIn, at.FolderPath());
    }
    if (problem) *problem = why;
    return false;
}

bool MayReplaceFile(const FileAt& file, std::string* reason)
{
    FileProblem problem;
    if (MayReplaceFile(file, &problem)) return true;
    if (reason) *reason = problem.Text();
    return false;
}

bool WriteFileAtomically(const FileAt& file, const uint8_t* data, size_t size, FileProblem* problem)
{
    const std::string& path = file.Shown();
    FileProblem why;
    Landing at;
    struct stat old {};
    bool exists = false;
    if (!at.Find(file, &why) || !CheckReplaceable(at, &old, &exists, &why))
        return Refused(problem, Step::Replace, path, std::move(why));

    RemoveStaleTemporaries(at.Folder());
    // Made with the mode it ends with, never wider: another account that
    // could open it now keeps what it read after a chmod narrowed it.
    std::string temp;
    const bool keepMode = KeepsMode(old, exists);
    const int fd = CreateLockedTemporary(at.Folder(), keepMode ? old.st_mode & 0777 : 0666, &temp);
    if (fd < 0) return Failed(problem, Step::CreateIn, at.FolderPath());
    const auto give_up = [&](Step step) {
        const int saved = errno;
        ::unlinkat(at.Folder(), temp.c_str(), 0);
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
    // A kept mode in full: the create took the umask's bits off it, and was
    // not given the setuid, setgid and sticky bits.
    if (keepMode) ::fchmod(fd, old.st_mode & 07777);
    if (::fsync(fd) != 0) return give_up(Step::Write);
    // Renamed while still locked, so no sweep can take it in between; into
    // the folder held open, so it lands where the checks looked.
    if (::renameat(at.Folder(), temp.c_str(), at.Folder(), at.Name().c_str()) != 0)
        return give_up(Step::Replace);
    ::close(fd);
    return true;
}

bool WriteFileAtomically(const FileAt& file, const uint8_t* data, size_t size, std::string* error)
{
    FileProblem problem;
    if (WriteFileAtomically(file, data, size, &problem)) return true;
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

}  // namespace velmora
