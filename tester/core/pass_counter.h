// The pass counter in the ini file beside the program: section "Total",
// key "TestCount".
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The program's path with its extension replaced by ".ini".
std::string CounterIniPath(const std::string& programPath);

// 0 for a missing file, section or key, or a value that is no whole number.
int32_t LoadTestCount(const std::string& iniPath);

// Writes the count, keeping the rest of the file; false with `error` set
// ("Unable to write to <path>") when the file cannot be written.
bool SaveTestCount(const std::string& iniPath, int32_t count, std::string* error);

}  // namespace velmora
