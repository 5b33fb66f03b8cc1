// The pass counter in the ini file beside the program: section "Total",
// key "TestCount".
//
// A second tester started from the same folder counts into the same file, so
// a save writes only what its run changed: under a lock beside the file, the
// passes counted since the run's last save are added to the count the file
// holds now. After the user set the counter to 0 the run writes its own count:
// the user asked to start again.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace velmora {

// The program's path with its extension replaced by ".ini".
std::string CounterIniPath(const std::string& programPath);

// The lock beside a counter file: "." and the file's name and ".lock", in its
// folder.
std::string CounterLockPath(const std::string& iniPath);

// 0 for a missing file, section or key, or a value that is no whole number.
int32_t LoadTestCount(const std::string& iniPath);

// Writes the count as it is, keeping the rest of the file; false with `error`
// set ("Unable to write to <path>") when the file cannot be written.
bool SaveTestCount(const std::string& iniPath, int32_t count, std::string* error);

// A run's count as it last loaded or saved it, and whether the user set the
// counter to 0 since.
struct SavedTestCount {
    int32_t count = 0;
    bool restarted = false;
};

// How long a save waits for another tester's save to end; past it the save
// goes ahead without the lock rather than lose the count.
inline constexpr std::chrono::milliseconds kCounterLockWait{1000};

// Saves the run's `count`: after a restart as it is, else the stored count
// plus count - saved.count (modulo 2^32, as the count wraps). On success
// `saved` becomes {count, false}; on failure it is kept, so the next save
// still carries these passes, and `error` is set as by SaveTestCount.
bool SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved, std::string* error,
                   std::chrono::milliseconds lockWait = kCounterLockWait);

}  // namespace velmora
