#include "analyzer/app/core/kept_files.h"

namespace velmora {

void TKeptFiles::Check(const std::string& name, const std::string& path, StoreLoadStatus status,
                       const std::string& reason)
{
    if (status == StoreLoadStatus::Unreadable) {
        Keep(name, path, reason);
        return;
    }
    std::string why;
    if (status == StoreLoadStatus::Loaded && !MayReplaceFile(path, &why)) Keep(name, path, why);
}

void TKeptFiles::Keep(const std::string& name, const std::string& path, const std::string& reason)
{
    if (!Contains(name)) files_.push_back({name, path, reason});
}

bool TKeptFiles::Contains(const std::string& name) const
{
    for (const Kept& f : files_)
        if (f.name == name) return true;
    return false;
}

std::string TKeptFiles::Notice() const
{
    std::string text = kKeptFilesText;
    for (const Kept& f : files_) text += "\n" + f.path + "（" + f.reason + "）";
    return text;
}

}  // namespace velmora
