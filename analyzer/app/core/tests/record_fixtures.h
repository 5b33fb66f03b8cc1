// Fixture files and captures for the record and store tests.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "analyzer/app/core/wave_record.h"
#include "platform/files/atomic_file.h"
#include "platform/tests/scratch_folder.h"

namespace velmora::test {

// VELMORA_SOURCE_DIR is a compile-time macro, so fixtures are found no matter which folder the
// test runs from.
inline std::string FixturePath(const std::string& name)
{
    return std::string(VELMORA_SOURCE_DIR) + "/analyzer/app/core/tests/fixtures/" + name;
}

inline Bytes ReadFixture(const std::string& name)
{
    // Only the bytes are kept; the rest of ReadWholeFile's result is discarded.
    return ReadWholeFile(FixturePath(name)).bytes;
}

inline TWaveRecord Capture(std::initializer_list<int32_t> durations, uint8_t second = 0)
{
    const std::vector<int32_t> d(durations);
    // Every capture gets the same fixed date and time except the second, so encoded records are
    // reproducible byte for byte.
    return MakeCaptureRecord(d, {2026, 15, 12}, {0, 9, 0, second});
}

}  // namespace velmora::test
