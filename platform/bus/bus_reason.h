// Why the message bus would not let a window take its name. The bus says the
// kind and what it names; standard error gets the English line, and each
// window words it in its own language from the same pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

enum class BusRefusal : uint8_t {
    kNone,
    kAnotherInstance,       // path: the socket another program of ours answers on
    kCannotCreateFolder,    // path: the bus folder
    kNoFolder,              // path: the bus folder
    kNotAFolder,            // path: a link or a file in the folder's place
    kCannotOpenFolder,      // path: the bus folder
    kCannotExamineFolder,   // path: the bus folder
    kFolderOfAnotherUser,   // path: the bus folder; number: its owner's uid
    kFolderOpenToOthers,    // path: the bus folder; number: its mode
    kFolderMode,            // path: the bus folder; number: its mode (closed to others, not 0700)
    kBadTitle,              // path: the title
    kPathTooLong,           // path: the socket's path
    kCannotExamineSocket,   // path: the socket file
    kNotASocket,            // path: the file in the socket's place
    kSocketOfAnotherUser,   // path: the socket file; number: its owner's uid
    kWindowOfAnotherUser,   // path: the socket; number: the uid of the program answering there
    kCannotMakeSocket,      // names nothing
    kCannotConnect,         // path: the socket
    kCannotRemoveStale,     // path: the socket file nobody answers on
    kCannotBind,            // path: the socket
    kCannotListen,          // path: the socket
};
inline constexpr size_t kBusRefusalCount = static_cast<size_t>(BusRefusal::kCannotListen) + 1;

struct BusReason {
    BusRefusal kind = BusRefusal::kNone;
    std::string path;
    uint32_t number = 0;
    int systemError = 0;  // errno of the call that failed; 0 when none did
};

// Whether the kind's words name a path (%1) and a number (%2).
bool BusRefusalNamesPath(BusRefusal kind);
bool BusRefusalNamesNumber(BusRefusal kind);

// Whether the refusal lies in the bus folder itself (or in a folder too deep
// for a socket's path, and the two titles are of one length): then no message
// crosses the bus either way, and a sender is refused for the same reason.
bool BusRefusalShutsTheBus(BusRefusal kind);

// `words` with "%1" replaced by the path and "%2" by the number: a mode in
// octal ("0755"), a uid in decimal.
std::string SayBusReason(std::string_view words, const BusReason& reason);

// The English line for standard error, the system's words for systemError
// after a colon. Empty for kNone.
std::string BusReasonText(const BusReason& reason);

}  // namespace velmora
