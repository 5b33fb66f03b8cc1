// Fixture files and scratch folders for the record and store tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "analyzer/app/core/wave_record.h"
#include "platform/atomic_file.h"

namespace velmora::testing {

inline std::string FixturePath(const std::string& name)
{
    return std::string(VELMORA_SOURCE_DIR) + "/analyzer/app/core/tests/fixtures/" + name;
}

inline Bytes ReadFixture(const std::string& name)
{
    return ReadWholeFile(FixturePath(name)).bytes;
}

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "velmora-records-XXXXXX").string();
        path_ = ::mkdtemp(templ.data()) ? templ : std::string();
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline TWaveRecord Capture(std::initializer_list<int32_t> durations, uint8_t second = 0)
{
    const std::vector<int32_t> d(durations);
    return MakeCaptureRecord(d, {2026, 15, 12}, {0, 9, 0, second});
}

}  // namespace velmora::testing
