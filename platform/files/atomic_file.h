// Whole-file reads and writes. A write goes to a temporary file in the same
// folder, is flushed to disk and renamed over the old file, so a crash or a
// full disk never leaves a half-written file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_problem.h"
#include "platform/folders/held_folder.h"

namespace velmora {

using Bytes = std::vector<uint8_t>;

enum class ReadOutcome {
    Read,
    Missing,     // no such file
    Unreadable,  // it exists but could not be read; `reason` says why
};

struct FileContents {
    ReadOutcome outcome = ReadOutcome::Missing;
    Bytes bytes;          // the whole file when read, else empty
    std::string reason;   // for Unreadable: "Permission denied", "not a regular file", ...
    FileProblem problem;  // for Unreadable: the same in parts (a cause, no step)

    bool Read() const { return outcome == ReadOutcome::Read; }
};

// Reads the whole file. Only a regular file is read: a folder, a FIFO or a
// device counts as unreadable and is never waited on. Files larger than
// `maxBytes` are refused as unreadable. A file in a held folder that did not
// open is missing or unreadable as that folder was.
FileContents ReadWholeFile(const FileAt& file, size_t maxBytes = 64u << 20);

// Replaces `file` with `data`; in a held folder, the walk below starts there. A symlink is followed (up to 40 links, as the
// kernel does) and its target replaced in the target's own folder. A link
// anywhere on the way that the kernel's protection of shared folders would
// not follow (another user's, in a sticky folder everyone may write, unless
// that user owns the folder) is refused whatever the system's setting, as are
// a file we may not write, one that is not a regular file, and another user's
// file in a sticky folder. Our own file keeps its mode; a new one, or one of
// another user's replaced, is made as any new file there (0666 under the
// umask, or as the folder's default ACL gives). On failure the old file is left as it was, the
// temporary file is removed and `error` (when given) says why. Temporaries
// that earlier writes left in that folder (a process killed while saving)
// are removed on the way, unless a running writer still holds them.
// Messages name the file as `file.Shown()`.
bool WriteFileAtomically(const FileAt& file, const uint8_t* data, size_t size, FileProblem* problem);
bool WriteFileAtomically(const FileAt& file, const uint8_t* data, size_t size, std::string* error = nullptr);
inline bool WriteFileAtomically(const FileAt& file, const Bytes& data, std::string* error = nullptr)
{
    return WriteFileAtomically(file, data.data(), data.size(), error);
}
inline bool WriteFileAtomically(const FileAt& file, const Bytes& data, FileProblem* problem)
{
    return WriteFileAtomically(file, data.data(), data.size(), problem);
}

// Whether WriteFileAtomically could replace `file` (missing or not) now:
// false with the reason where it would refuse the file, or where the
// target's folder takes no new file (not writable or searchable, missing, on
// a read-only file system); that is asked by making a temporary there and
// removing it at once. A full disk gives true: it may have room by the time
// of the save.
bool MayReplaceFile(const FileAt& file, FileProblem* problem);
bool MayReplaceFile(const FileAt& file, std::string* reason = nullptr);

}  // namespace velmora
