#include "run_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/own_folder.h"
#include "platform/ownership.h"

namespace velmora {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The lock file opened for reading (all flock needs); made when missing.
int OpenLockFile(const std::string& path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
        if (made >= 0 || errno != EEXIST) return made;  // EEXIST: made by another run meanwhile
    }
    return -1;
}

// The name of the program folder's lock in a lock folder.
bool FolderLockName(const std::string& folder, std::string* name, std::string* reason)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        *reason = "cannot examine " + folder + ": " + std::strerror(errno);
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

RunLock RunLock::Take(const std::string& path)
{
    RunLock lock;
    // A lock file is removed by the run that held it as it ends: one locked
    // after that is no longer the one at `path`, and is taken again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = OpenLockFile(path);
        if (fd < 0) {
            lock.reason_ = "cannot open " + path + ": " + std::strerror(errno);
            return lock;
        }
        struct stat st {};
        struct stat now {};
        Ownership owned;
        if (::fstat(fd, &st) != 0) {
            lock.reason_ = "cannot examine " + path + ": " + std::strerror(errno);
        } else if (!S_ISREG(st.st_mode)) {
            lock.reason_ = path + ": not a regular file";
        } else if (owned = JudgeOwnership(st); !owned.Ok()) {
            // Another account may have it open and hold it. Once the user
            // removes it, the next run makes it again closed to others.
            lock.reason_ = OwnershipFaultText(owned, path);
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                lock.state_ = RunLockState::TakenByAnother;
            } else {
                lock.reason_ = "cannot lock " + path + ": " + std::strerror(errno);
            }
        } else if (::lstat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        } else {
            lock.held_.push_back({fd, path});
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
    RunLock lock;
    std::vector<std::string> places;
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
    places.push_back(folder + (folder.empty() || folder.back() == '/' ? "" : "/") + besideName);

    // In one order for every run, stopping at the first place another run
    // holds: two runs never each find the other first.
    for (const std::string& place : places) {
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
        ::unlink(held.path.c_str());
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
