// The files of the program folder that this run leaves as they are: a store
// or ir.ini that exists but could not be read at start (written back, it
// would lose what it holds), one a save could not replace (a read-only
// folder or file, a link into such a folder or a missing one), or every one
// of them while another Velmora holds the folder. The close skips them; the
// user is told once which they are.
#pragma once

#include <string>
#include <vector>

#include "analyzer/app/core/record_store.h"
#include "analyzer/app/core/ui_texts.h"

namespace velmora {

// The lock file beside the program, the last of the places where a run
// locks its program folder for as long as it runs.
inline constexpr const char* kFolderLockFileName = ".velmora-lock";

class TKeptFiles {
public:
    // After loading the file `name` from `file`: one that loaded or is
    // missing is kept as well when a save could not replace it (MayReplaceFile).
    void Check(const std::string& name, const FileAt& file, StoreLoadStatus status, const FileProblem& reason);
    void Keep(const std::string& name, const std::string& path, const FileProblem& reason);
    // Another running Velmora holds the program folder `folder`: every file
    // of it is kept, and none is looked at.
    void KeepFolderInUse(const std::string& folder);

    bool Contains(const std::string& name) const;
    bool Empty() const { return files_.empty() && folderInUse_.empty(); }
    // What the user is told, in the window's language (its banner's): the
    // folder in use, or a heading and one line per file with its path and why
    // (the reason in that language too); then what the user can do.
    std::string Notice(Banner language) const;

private:
    struct Kept {
        std::string name, path;
        FileProblem reason;
    };
    std::vector<Kept> files_;
    std::string folderInUse_;
};

// The notice's first line in each language.
std::string_view KeptFilesHeading(Banner language);
std::string_view FolderInUseHeading(Banner language);
// Its last line: what is lost, and what the user can do to keep it.
std::string_view KeptFilesAdvice(Banner language);
std::string_view FolderInUseAdvice(Banner language);

}  // namespace velmora
