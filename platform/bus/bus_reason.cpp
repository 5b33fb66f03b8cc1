/*
 * Turns a BusReason into text: an English template for each refusal kind, with %1 and %2 filled
 * from the reason's path and number, plus the system's words for the error. Predicates tell which
 * kinds name a path or a number, and which lie in the bus folder and so shut the whole bus.
 */
#include "platform/bus/bus_reason.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

// Indexed by the BusRefusal value, so the entries must stay in enum order; kNone maps to the empty
// template.
constexpr std::array<std::string_view, kBusRefusalCount> kEnglish = {
    "",
    "another program already listens on %1",
    "cannot create the message bus folder %1",
    "there is no message bus folder %1",
    "the message bus folder %1 is not a folder (a link or a file)",
    "cannot open the message bus folder %1",
    "cannot examine the message bus folder %1",
    "the message bus folder %1 belongs to another user (uid %2)",
    "the message bus folder %1 is open to other users (mode %2)",
    "the message bus folder %1 has mode %2, not 0700",
    "\"%1\" cannot name a message bus socket",
    "the message bus path %1 is too long",
    "cannot examine the socket %1",
    "%1 is not a socket",
    "the socket %1 belongs to another user (uid %2)",
    "the window at %1 runs as another user (uid %2)",
    "cannot make a socket",
    "cannot connect to %1",
    "cannot remove the stale socket %1",
    "cannot bind %1",
    "cannot listen on %1",
};

bool NamesMode(BusRefusal kind)
{
    return kind == BusRefusal::kFolderOpenToOthers || kind == BusRefusal::kFolderMode;
}

}  // namespace

bool BusRefusalNamesPath(BusRefusal kind)
{
    return kind != BusRefusal::kNone && kind != BusRefusal::kCannotMakeSocket;
}

bool BusRefusalNamesNumber(BusRefusal kind)
{
    return NamesMode(kind) || kind == BusRefusal::kFolderOfAnotherUser || kind == BusRefusal::kSocketOfAnotherUser ||
           kind == BusRefusal::kWindowOfAnotherUser;
}

bool BusRefusalShutsTheBus(BusRefusal kind)
{
    // Relies on enum order: the range covers every folder fault from kCannotCreateFolder through
    // kFolderMode.
    return (kind >= BusRefusal::kCannotCreateFolder && kind <= BusRefusal::kFolderMode) ||
           kind == BusRefusal::kPathTooLong;
}

std::string SayBusReason(std::string_view words, const BusReason& reason)
{
    std::string number;
    if (NamesMode(reason.kind)) {
        char text[8];
        // Modes print in octal with a leading zero and only the permission bits kept: mode 040755
        // gives "0755".
        std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(reason.number & 0777));
        number = text;
    } else {
        number = std::to_string(reason.number);
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        // Only %1 and %2 are placeholders; any other % or a trailing % is copied as it is.
        if (words[i] == '%' && i + 1 < words.size() && (words[i + 1] == '1' || words[i + 1] == '2')) {
            out += words[i + 1] == '1' ? reason.path : number;
            // Skips the digit so it is not copied too.
            ++i;
        } else {
            out += words[i];
        }
    }
    return out;
}

std::string BusReasonText(const BusReason& reason)
{
    std::string text = SayBusReason(kEnglish[static_cast<size_t>(reason.kind)], reason);
    if (reason.systemError != 0) text += std::string(": ") + std::strerror(reason.systemError);
    return text;
}

}  // namespace velmora
