#include "run_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/own_folder.h"

namespace velmora {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The lock file opened for reading (all flock needs); made when missing.
int OpenLockFile(const FileAt& file)
{
    if (file.FolderError() != 0) {
        errno = file.FolderError();
        return -1;
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::openat(file.Base(), file.Name().c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::openat(file.Base(), file.Name().c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
        if (made >= 0 || errno != EEXIST) return made;  // EEXIST: made by another run meanwhile
    }
    return -1;
}

std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(mode & 0777));
    return text;
}

// The name of the program folder's lock in a lock folder.
bool FolderLockName(const HeldFolder& folder, std::string* name, std::string* reason)
{
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Fd(), &st) != 0) {
        *reason = "cannot examine " + folder.Path() + ": " + std::strerror(folder.IsOpen() ? errno : folder.Error());
        return false;
    }
    *name = "folder-" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
            std::to_string(static_cast<unsigned long long>(st.st_ino));
    return true;
}

}  // namespace

std::vector<std::string> RunLockDirectories()
{
    std::vector<std::string> dirs;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) dirs.push_back(std::string(runtime) + "/velmora-lock");
    dirs.push_back("/tmp/velmora-lock-" + std::to_string(::geteuid()));
    return dirs;
}

RunLock RunLock::Take(const FileAt& file)
{
    RunLock lock;
    const std::string& path = file.Shown();
    // A lock file is removed by the run that held it as it ends: one locked
    // after that is no longer the one at `path`, and is taken again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = OpenLockFile(file);
        if (fd < 0) {
            lock.reason_ = "cannot open " + path + ": " + std::strerror(errno);
            return lock;
        }
        struct stat st {};
        struct stat now {};
        if (::fstat(fd, &st) != 0) {
            lock.reason_ = "cannot examine " + path + ": " + std::strerror(errno);
        } else if (!S_ISREG(st.st_mode)) {
            lock.reason_ = path + ": not a regular file";
        } else if (st.st_uid != ::geteuid()) {
            lock.reason_ = path + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
        } else if ((st.st_mode & 077) != 0) {
            // Another account may have it open and hold it. Once the user
            // removes it, the next run makes it again closed to others.
            lock.reason_ = path + " is open to other users (mode " + Octal(st.st_mode) + ")";
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                lock.state_ = RunLockState::TakenByAnother;
            } else {
                lock.reason_ = "cannot lock " + path + ": " + std::strerror(errno);
            }
        } else if (::fstatat(file.Base(), file.Name().c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                   now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        } else {
            lock.held_.push_back({fd, file});
            lock.state_ = RunLockState::Held;
            return lock;
        }
        ::close(fd);
        return lock;
    }
    lock.reason_ = "cannot lock " + path + ": it is replaced again and again";
    return lock;
}

RunLock RunLock::TakeFolder(const std::string& folder, const std::vector<std::string>& lockDirs,
                            const std::string& besideName)
{
    return TakeFolder(HeldFolder::Open(folder), lockDirs, besideName);
}

RunLock RunLock::TakeFolder(const HeldFolder& folder, const std::vector<std::string>& lockDirs,
                            const std::string& besideName)
{
    RunLock lock;
    std::vector<FileAt> places;
    std::vector<std::string> reasons;
    std::string name, why;
    if (FolderLockName(folder, &name, &why)) {
        for (const std::string& dir : lockDirs) {
            const OwnFolderCheck check = PrepareOwnFolder(dir);
            if (check.Ok()) {
                places.push_back(dir + "/" + name);
            } else {
                reasons.push_back(OwnFolderFaultText(check, "the lock folder " + dir));
            }
        }
    } else {
        reasons.push_back(why);
    }
    places.emplace_back(folder, besideName);

    // In one order for every run, stopping at the first place another run
    // holds: two runs never each find the other first.
    for (const FileAt& place : places) {
        RunLock one = Take(place);
        if (one.state_ == RunLockState::TakenByAnother) {
            lock.Release();
            lock.state_ = RunLockState::TakenByAnother;
            lock.reason_.clear();
            return lock;
        }
        if (one.state_ == RunLockState::Held) {
            lock.held_.insert(lock.held_.end(), one.held_.begin(), one.held_.end());
            one.held_.clear();
        } else {
            reasons.push_back(one.reason_);
        }
    }
    lock.state_ = lock.held_.empty() ? RunLockState::Unavailable : RunLockState::Held;
    for (const std::string& reason : reasons) lock.reason_ += (lock.reason_.empty() ? "" : "; ") + reason;
    return lock;
}

void RunLock::Release()
{
    // Removed while still held, so that no lock file is left behind; a run
    // that opened it meanwhile finds it gone once it has the lock.
    for (const Lock& held : held_) {
        ::unlinkat(held.file.Base(), held.file.Name().c_str(), 0);
        ::close(held.fd);
    }
    held_.clear();
}

RunLock::~RunLock() { Release(); }

RunLock::RunLock(RunLock&& other) noexcept
    : held_(std::exchange(other.held_, {})),
      state_(std::exchange(other.state_, RunLockState::Unavailable)),
      reason_(std::move(other.reason_))
{
}

RunLock& RunLock::operator=(RunLock&& other) noexcept
{
    if (this != &other) {
        Release();
        held_ = std::exchange(other.held_, {});
        state_ = std::exchange(other.state_, RunLockState::Unavailable);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

}  // namespace velmora
