// The files of the program folder that this run leaves as they are: a store
// or ir.ini that exists but could not be read at start (written back, it
// would lose what it holds), or one we may not write. The close skips them;
// the user is told once which they are.
#pragma once

#include <string>
#include <vector>

#include "analyzer/app/core/record_store.h"

namespace velmora {

inline constexpr const char* kKeptFilesText = "下列文件无法读取或不能写入，本次运行保持其原样，关闭时不会改写：";

class TKeptFiles {
public:
    // After loading the file `name` at `path`: a file that loaded (or is
    // missing) but may not be written is kept as well.
    void Check(const std::string& name, const std::string& path, StoreLoadStatus status, const std::string& reason);
    void Keep(const std::string& name, const std::string& path, const std::string& reason);

    bool Contains(const std::string& name) const;
    bool Empty() const { return files_.empty(); }
    // kKeptFilesText, then one line per file: its path and why.
    std::string Notice() const;

private:
    struct Kept {
        std::string name, path, reason;
    };
    std::vector<Kept> files_;
};

}  // namespace velmora
