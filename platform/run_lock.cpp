#include "run_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace velmora {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The lock file opened for reading (all flock needs); made when missing.
int OpenLockFile(const std::string& path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int made = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
        if (made >= 0) {
            ::fchmod(made, 0644);  // past the umask: another account's run must open it too
            return made;
        }
        if (errno != EEXIST) return -1;  // made by another run meanwhile: open that one
    }
    return -1;
}

}  // namespace

RunLock RunLock::Take(const std::string& path)
{
    RunLock lock;
    const int fd = OpenLockFile(path);
    if (fd < 0) {
        lock.reason_ = "cannot open " + path + ": " + std::strerror(errno);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lock.reason_ = path + ": not a regular file";
        ::close(fd);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            lock.state_ = RunLockState::TakenByAnother;
        } else {
            lock.reason_ = "cannot lock " + path + ": " + std::strerror(errno);
        }
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = RunLockState::Held;
    return lock;
}

RunLock::~RunLock()
{
    if (fd_ >= 0) ::close(fd_);
}

RunLock::RunLock(RunLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, RunLockState::Unavailable)),
      reason_(std::move(other.reason_))
{
}

RunLock& RunLock::operator=(RunLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, RunLockState::Unavailable);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

}  // namespace velmora
