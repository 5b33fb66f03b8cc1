#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/link_walk.h"
#include "platform/files/temporary_files.h"

namespace velmora {

namespace {

using Step = FileProblem::Step;
using Cause = FileProblem::Cause;

// A step that failed with errno.
bool Failed(FileProblem* problem, Step step, const std::string& path)
{
    if (problem) {
        *problem = SystemProblem(errno);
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
    if (S_ISDIR(mode)) return SystemProblem(EISDIR);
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

// Checks an existing file where the write lands; true for a missing one. In
// a sticky folder the rename over a file fails with EPERM unless the file or
// the folder is ours: the kernel's rule, kept here since asking it would
// replace the file.
bool CheckReplaceable(const Landing& at, struct stat* old, bool* exists, FileProblem* why)
{
    *exists = ::fstatat(at.Folder(), at.Name().c_str(), old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!*exists) {
        if (errno == ENOENT) return true;
        *why = SystemProblem(errno);
        return false;
    }
    if (!S_ISREG(old->st_mode)) {
        *why = KindOfFile(old->st_mode);
        return false;
    }
    if (::faccessat(at.Folder(), at.Name().c_str(), W_OK, AT_EACCESS) != 0) {
        *why = SystemProblem(errno);
        return false;
    }
    struct stat dir {};
    const uid_t me = ::geteuid();
    if (me != 0 && old->st_uid != me && ::fstat(at.Folder(), &dir) == 0 && (dir.st_mode & S_ISVTX) &&
        dir.st_uid != me) {
        *why = SystemProblem(EPERM);
        why->cause = Cause::OtherUsersFileInStickyFolder;
        why->folder = at.FolderPath();
        return false;
    }
    return true;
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
        return Unreadable(SystemProblem(folderError));
    }
    const char* path = from.Name().c_str();
    // The kind is checked before the open, so a device is never opened, and
    // the open does not wait: a FIFO swapped in between is caught by fstat.
    struct stat st {};
    if (::fstatat(from.Base(), path, &st, 0) != 0) {
        if (errno == ENOENT) return {};
        return Unreadable(SystemProblem(errno));
    }
    if (!S_ISREG(st.st_mode)) return Unreadable(KindOfFile(st.st_mode));
    const int fd = ::openat(from.Base(), path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return Unreadable(SystemProblem(errno));
    }
    FileContents file;
    file.outcome = ReadOutcome::Unreadable;
    if (::fstat(fd, &st) != 0) {
        file.problem = SystemProblem(errno);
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
                file.problem = SystemProblem(errno);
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

}  // namespace velmora
