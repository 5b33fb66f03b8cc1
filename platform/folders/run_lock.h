// A lock that tells a running program from a second one on the same files:
// exclusive flocks on lock files, held while the object lives and removed
// when it goes. The kernel drops them when the process ends however it ends
// (a crash, kill -9), so a lock is never left behind (an empty file may be).
//
// Only a lock file of this user's own (ownership.h) is used: a file
// another account can open is one it could hold, and a lock held by another
// user is not a run of ours.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/folders/held_folder.h"

namespace velmora {

enum class RunLockState {
    Held,            // ours until the object goes
    TakenByAnother,  // a running process of this user holds it
    Unavailable,     // no lock could be had (`Reason` says why): nothing is known of others
};

// The folders of this user's own that hold run locks, in the order they are
// taken: $XDG_RUNTIME_DIR/velmora-lock when XDG_RUNTIME_DIR is set, then
// /tmp/velmora-lock-<uid> (a run started without XDG_RUNTIME_DIR meets the
// others there).
std::vector<std::string> RunLockDirectories();

// The time a lock held by another run is waited for on: tests give a clock of
// their own, so that a wait is seen to its end without taking that long.
class LockWaitClock {
public:
    virtual ~LockWaitClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // The pause between two tries.
    virtual void Pause(std::chrono::milliseconds pause) = 0;
};
// The system's steady clock, pausing for real.
LockWaitClock& SteadyLockWaitClock();

class RunLock {
public:
    RunLock() = default;
    // Locks `file` without waiting, creating it (mode 0600) when it is
    // missing and its folder allows. Only a regular file of this user that
    // other users cannot open is locked; a FIFO, device or link there is
    // never opened or waited on.
    static RunLock Take(const FileAt& file);
    // The lock of the program folder `folder`, in each place that can be
    // trusted: a file named after the folder's device and inode (so two
    // spellings of one folder are one lock) in each of `lockDirs` that is
    // this user's own folder (made, 0700, when missing), then `besideName`
    // in the folder itself. Held when every usable place is ours, and at
    // least one is; TakenByAnother as soon as one is held by another run;
    // Unavailable when no place can be used, `Reason` saying why for each.
    // The folder is named by what is held: a folder moved meanwhile keeps
    // its lock, and another put at its old path has a lock of its own.
    static RunLock TakeFolder(const HeldFolder& folder, const std::vector<std::string>& lockDirs,
                              const std::string& besideName);
    // The same for the folder now at `folder`.
    static RunLock TakeFolder(const std::string& folder, const std::vector<std::string>& lockDirs,
                              const std::string& besideName);
    // The lock of one file that runs take in turn for a read-modify-write of
    // it, in the same places: a file named after the device and inode of the
    // file's folder and the file's name in each of `lockDirs`, then "." and
    // the name and ".lock" beside the file. A place another run holds is
    // waited for until `wait` has passed on `clock`, a try at its very end
    // included. Held when every usable place is ours and at least one is;
    // TakenByAnother (nothing held, `Reason` naming the place) when another
    // run held one through the wait; Unavailable when no place can be used.
    static RunLock TakeFile(const std::string& file, const std::vector<std::string>& lockDirs,
                            std::chrono::milliseconds wait, LockWaitClock& clock = SteadyLockWaitClock());
    ~RunLock();
    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    RunLockState State() const { return state_; }
    const std::string& Reason() const { return reason_; }

private:
    // Take, waiting for another run's hold until `deadline` on `clock` when
    // a clock is given.
    static RunLock Take(const FileAt& file, LockWaitClock* clock, std::chrono::steady_clock::time_point deadline);
    // The places in order, and why each place left out cannot be used.
    static RunLock TakeAll(const std::vector<FileAt>& places, std::vector<std::string> reasons,
                           LockWaitClock* clock, std::chrono::steady_clock::time_point deadline);
    void Release();

    struct Lock {
        int fd;
        FileAt file;
    };
    std::vector<Lock> held_;
    RunLockState state_ = RunLockState::Unavailable;
    std::string reason_;
};

}  // namespace velmora
