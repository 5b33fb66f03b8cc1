// A folder held open for as long as a run needs it, and the files named in
// it. What is read and written through a held folder lands in the folder that
// was opened, wherever it lies by then: a folder moved aside while the run
// goes on keeps getting its files, and whatever is later put at its old path
// gets none of them. Messages name the folder by the path it had when it was
// opened, its bytes as given (a path is bytes: a folder unzipped from Chinese
// Windows is named in GBK).
#pragma once

#include <memory>
#include <string>

namespace velmora {

class HeldFolder {
public:
    HeldFolder() = default;  // none
    // Opens `path` to hold it (O_PATH: holding asks no permission of the
    // folder itself). On failure IsOpen() is false and Error() says why;
    // Path() is `path` all the same.
    static HeldFolder Open(const std::string& path);

    bool IsOpen() const { return fd_ != nullptr; }
    int Error() const { return error_; }  // the errno of a failed open; 0 when open
    int Fd() const;                       // -1 when not open
    // The path it was opened by, without a trailing '/' (except "/" itself).
    const std::string& Path() const { return path_; }
    // `name` in this folder as messages show it.
    std::string Shown(const std::string& name) const;

private:
    struct Descriptor;
    std::shared_ptr<const Descriptor> fd_;
    std::string path_;
    int error_ = 0;
};

// A file to read or write: a plain path (resolved as open(2) resolves it), or
// a name resolved inside a held folder, links in it included; a link there
// that leads out of the folder leads where the link says.
class FileAt {
public:
    FileAt(std::string path);  // NOLINT: every plain path is one
    FileAt(const char* path);  // NOLINT
    FileAt(HeldFolder folder, std::string name);

    // The descriptor `Name()` is resolved from: AT_FDCWD for a plain path, -1
    // for a held folder that could not be opened (see FolderError).
    int Base() const;
    const std::string& Name() const { return name_; }
    // How messages name the file: the plain path, or the folder's path and the name.
    const std::string& Shown() const { return shown_; }
    // Where the folder `Name()` lies in is shown, with `Base()` as the start.
    const std::string& BaseShown() const { return folder_.Path(); }
    bool InHeldFolder() const { return inFolder_; }
    // The errno of the held folder that did not open: every use of the file
    // fails with it. 0 otherwise.
    int FolderError() const { return inFolder_ && !folder_.IsOpen() ? folder_.Error() : 0; }

private:
    HeldFolder folder_;
    std::string name_;
    std::string shown_;
    bool inFolder_ = false;
};

}  // namespace velmora
