// The walk to where a write to a path lands, one name at a time, with the
// kernel's care for links: at most 40 of them, as the kernel follows, and
// none that its protection of shared folders (fs.protected_symlinks) would
// refuse, whatever the system sets it to.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "platform/files/file_problem.h"
#include "platform/folders/held_folder.h"

namespace velmora {

// Where a write to a path lands: the folder its last link leads into, held
// open so that what was checked there is where the file goes, the name in
// it, and the folder's path as messages show it.
class Landing {
public:
    Landing() = default;
    ~Landing() { Close(); }
    Landing(const Landing&) = delete;
    Landing& operator=(const Landing&) = delete;

    // Follows `file` one step at a time, every link on the way (in a folder
    // name or at the end) with the kernel's care, from the folder it is named
    // in; false with `why` set.
    bool Find(const FileAt& file, FileProblem* why);

    int Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    std::string FolderPath() const { return shown_.empty() ? "." : shown_; }

private:
    bool Restart(bool absolute, FileProblem* why);
    void Enter(int folder, const std::string& name);
    bool MayFollow(const struct stat& link, FileProblem* why) const;
    void Close();

    int folder_ = -1;  // O_PATH
    std::string name_;
    std::string shown_;  // empty: the working folder, named as the kernel would name it
    int base_ = AT_FDCWD;  // where a relative name starts
    std::string baseShown_;
};

}  // namespace velmora
