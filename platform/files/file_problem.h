// Why a file could not be read or replaced, in parts, so that a window can
// say it in its own language and standard error in English.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Why a file could not be read or replaced, kept in parts so that a window
// can say it in its own language; Text() is the English line standard error
// and the string forms below give.
struct FileProblem {
    // What was under way, naming `path`; None: the cause alone.
    enum class Step : uint8_t {
        None,
        Replace,   // "cannot replace <path>"
        CreateIn,  // "cannot create a file in <path>" (a folder)
        Write,     // "cannot write <path>"
    };
    enum class Cause : uint8_t {
        SystemError,                   // strerror(error)
        NotRegularFile,                // "not a regular file"
        TooLarge,                      // "larger than <limit> bytes"
        OtherUsersFileInStickyFolder,  // in `folder`; error EPERM
        OtherUsersLinkInStickyFolder,  // in `folder`; error EACCES, as the kernel refuses it
    };
    Step step = Step::None;
    std::string path;
    Cause cause = Cause::SystemError;
    int error = 0;       // the errno; 0 where none belongs to the cause
    std::string folder;  // the sticky folder of the two sticky causes
    uint64_t limit = 0;  // TooLarge

    std::string Text() const;
    std::string CauseText() const;  // the text after the step's "<path>: "
    bool operator==(const FileProblem&) const = default;
};

// A problem that is the errno `error` alone.
FileProblem SystemProblem(int error);

}  // namespace velmora
