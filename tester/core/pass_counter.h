// The pass counter in the ini file beside the program: section "Total",
// key "TestCount".
//
// Other testers started from the same folder count into the same file, so a
// save writes only what its run changed: under a lock the runs take in turn,
// the passes counted since the run's last save are added to the count the
// file holds now. Setting the counter to 0 is a save of its own that writes
// 0; only when that fails does the next save write the run's count as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/folders/run_lock.h"

namespace velmora {

// The program's path with its extension replaced by ".ini".
std::string CounterIniPath(const std::string& programPath);

// 0 for a missing file, section or key, or a value that is no whole number.
int32_t LoadTestCount(const std::string& iniPath);

// A run's count as it last loaded or saved it, and whether the user set the
// counter to 0 since without that being written.
struct SavedTestCount {
    int32_t count = 0;
    bool restarted = false;
};

// What a save did.
struct CounterSave {
    bool written = false;
    // When not written: "Unable to write to <path>".
    std::string error;
    // Why the save was not one at a time with other testers' saves, for
    // standard error; empty when it was. Either another tester's save held
    // the lock longer than a save waits (nothing was written), or no place
    // for the lock could be used (written without one).
    std::string lockProblem;
};

// Saves the run's `count`: after an unwritten restart as it is, else the
// stored count plus count - saved.count (modulo 2^32, as the count wraps).
// On success `saved` becomes {count, false}; otherwise it is kept, so the
// next save still carries these passes. The lock is RunLock::TakeFile's of
// the ini file in RunLockDirectories(), waited for on the steady clock.
CounterSave SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved);
// The same with the lock folders and the clock given.
CounterSave SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved,
                          const std::vector<std::string>& lockDirs, LockWaitClock& clock);

}  // namespace velmora
