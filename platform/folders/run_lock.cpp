#include "platform/folders/run_lock.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/files/file_names.h"
#include "platform/folders/own_folder.h"
#include "platform/folders/ownership.h"

namespace velmora {

namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// How often a lock another run holds is tried again while it is waited for.
constexpr milliseconds kRetryPause{2};

class SteadyClock : public LockWaitClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void Pause(milliseconds pause) override { std::this_thread::sleep_for(pause); }
};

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

// flock without blocking; with a clock, tried again after each pause until
// `deadline`, the last try at the deadline itself. False with errno set.
bool LockOpenFile(int fd, LockWaitClock* clock, TimePoint deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || !clock) return false;
        const auto left = deadline - clock->Now();
        if (left <= TimePoint::duration::zero()) {
            errno = EWOULDBLOCK;
            return false;
        }
        clock->Pause(std::min(kRetryPause, std::chrono::ceil<milliseconds>(left)));
    }
}

// "<device>-<inode>" of a folder, so that two spellings of one folder give
// one name, and a folder moved meanwhile keeps its name.
bool FolderIdentity(const HeldFolder& folder, std::string* id, std::string* reason)
{
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Fd(), &st) != 0) {
        *reason = "cannot examine " + folder.Path() + ": " + std::strerror(folder.IsOpen() ? errno : folder.Error());
        return false;
    }
    *id = std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
          std::to_string(static_cast<unsigned long long>(st.st_ino));
    return true;
}

// The lock of a file in a lock folder. A name too long for one (a file
// name is at most NAME_MAX bytes) gives way to a hash of it: two files that
// met in one lock would only take turns.
std::string FileLockName(const std::string& folderId, const std::string& name)
{
    const std::string lock = "file-" + folderId + "-" + name;
    if (lock.size() <= NAME_MAX) return lock;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "file-" + folderId + "-" + hex;
}

// `name` in each of `lockDirs` that is this user's own folder (made when
// missing); why each other one is not used.
void InLockDirs(const std::string& name, const std::vector<std::string>& lockDirs, std::vector<FileAt>* places,
                std::vector<std::string>* reasons)
{
    for (const std::string& dir : lockDirs) {
        const OwnFolderCheck check = PrepareOwnFolder(dir);
        if (check.Ok()) {
            places->emplace_back(dir + "/" + name);
        } else {
            reasons->push_back(OwnFolderFaultText(check, "the lock folder " + dir));
        }
    }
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

LockWaitClock& SteadyLockWaitClock()
{
    static SteadyClock clock;
    return clock;
}

RunLock RunLock::Take(const FileAt& file) { return Take(file, nullptr, {}); }

RunLock RunLock::Take(const FileAt& file, LockWaitClock* clock, TimePoint deadline)
{
    RunLock lock;
    const std::string& path = file.Shown();
    // A lock file is removed by the run that held it as it ends: one locked
    // after that is no longer the one at `path`, and is taken again. A run
    // that waits meets that after each other run's turn, so it tries again
    // for as long as it waits.
    for (int attempt = 0; attempt < 4 || (clock && clock->Now() < deadline); ++attempt) {
        const int fd = OpenLockFile(file);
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
        } else if (!LockOpenFile(fd, clock, deadline)) {
            if (errno == EWOULDBLOCK) {
                lock.state_ = RunLockState::TakenByAnother;
                lock.reason_ = path + " is held by another run";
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
    std::vector<FileAt> places;
    std::vector<std::string> reasons;
    std::string id, why;
    if (FolderIdentity(folder, &id, &why)) {
        InLockDirs("folder-" + id, lockDirs, &places, &reasons);
    } else {
        reasons.push_back(why);
    }
    places.emplace_back(folder, besideName);
    return TakeAll(places, std::move(reasons), nullptr, {});
}

RunLock RunLock::TakeFile(const std::string& file, const std::vector<std::string>& lockDirs,
                          std::chrono::milliseconds wait, LockWaitClock& clock)
{
    const TimePoint deadline = clock.Now() + wait;
    const HeldFolder folder = HeldFolder::Open(FolderOf(file));
    const std::string name = NameOf(file);
    std::vector<FileAt> places;
    std::vector<std::string> reasons;
    std::string id, why;
    if (FolderIdentity(folder, &id, &why)) {
        InLockDirs(FileLockName(id, name), lockDirs, &places, &reasons);
    } else {
        reasons.push_back(why);
    }
    places.emplace_back(folder, "." + name + ".lock");
    return TakeAll(places, std::move(reasons), &clock, deadline);
}

RunLock RunLock::TakeAll(const std::vector<FileAt>& places, std::vector<std::string> reasons,
                         LockWaitClock* clock, TimePoint deadline)
{
    RunLock lock;
    // In one order for every run, stopping at the first place another run
    // holds: two runs never each find the other first, nor wait for each
    // other.
    for (const FileAt& place : places) {
        RunLock one = Take(place, clock, deadline);
        if (one.state_ == RunLockState::TakenByAnother) {
            lock.Release();
            lock.state_ = RunLockState::TakenByAnother;
            lock.reason_ = std::move(one.reason_);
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
