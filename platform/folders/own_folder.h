// A folder only this user may use: a real folder (never a link in its
// place), this user's own (ownership.h), of mode 0700. Anything else there
// may be another user's trap, so what lives in it is not trusted. The message
// bus keeps its sockets in such a folder, and the run locks live in them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

enum class OwnFolderFault : uint8_t {
    kNone,
    kCannotCreate,    // systemError says why
    kMissing,
    kNotAFolder,      // a link or a file in the folder's place
    kCannotOpen,      // systemError says why
    kCannotExamine,   // systemError says why
    kOfAnotherUser,   // number: its owner's uid
    kOpenToOthers,    // number: its mode
    kMode,            // number: its mode (closed to others, not 0700)
};

struct OwnFolderCheck {
    OwnFolderFault fault = OwnFolderFault::kNone;
    uint32_t number = 0;
    int systemError = 0;  // errno of the call that failed; 0 when none did
    bool Ok() const { return fault == OwnFolderFault::kNone; }
};

// Judges `dir` without creating it. On a fault errno is left as the failing
// call set it, when one failed.
OwnFolderCheck CheckOwnFolder(const std::string& dir);
// The same, creating `dir` (mode 0700) first when it is missing.
OwnFolderCheck PrepareOwnFolder(const std::string& dir);

// The English words of a fault, naming the folder as `what` ("the lock
// folder /run/user/1000/velmora-lock"), the system's words after a colon.
std::string OwnFolderFaultText(const OwnFolderCheck& check, const std::string& what);

}  // namespace velmora
