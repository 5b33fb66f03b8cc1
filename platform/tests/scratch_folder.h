// A fresh folder for one test, removed with everything in it when the object
// goes. Header-only, for the tests of every module.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::test {

class ScratchFolder {
public:
    // Under TMPDIR (or /tmp), named after `prefix`. Open to every account
    // unless `mode` says otherwise: tests that drop to another user must meet
    // the permissions of the files they made, not of the folder around them.
    explicit ScratchFolder(std::string_view prefix = "velmora-test", mode_t mode = 0755)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        path_ = pattern;
        ::chmod(path_.c_str(), mode);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

}  // namespace velmora::test
