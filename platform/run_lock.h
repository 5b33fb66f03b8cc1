// A lock that tells a running program from a second one on the same files:
// an exclusive flock on a lock file, held while the object lives. The kernel
// drops it when the process ends however it ends (a crash, kill -9), so a
// lock is never left behind.
#pragma once

#include <string>

namespace velmora {

enum class RunLockState {
    Held,            // ours until the object goes
    TakenByAnother,  // a running process holds it
    Unavailable,     // no lock could be had (`Reason` says why): nothing is known of others
};

class RunLock {
public:
    RunLock() = default;
    // Locks `path` without waiting, creating it (mode 0644, so that every
    // account's run can lock it) when it is missing and its folder allows.
    // Only a regular file is locked; a FIFO or device there is never waited on.
    static RunLock Take(const std::string& path);
    ~RunLock();
    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    RunLockState State() const { return state_; }
    const std::string& Reason() const { return reason_; }

private:
    int fd_ = -1;
    RunLockState state_ = RunLockState::Unavailable;
    std::string reason_;
};

}  // namespace velmora
