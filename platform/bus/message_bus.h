// The message bus between our programs, in place of FindWindow + SendMessage
// with WM_COPYDATA. A window that receives messages listens on a Unix-domain
// socket named after its title in a per-user folder; a sender connects, writes
// one frame, waits (at most a timeout) for the handler's result and closes.
//
// Frame, little-endian: "VBUS", uint32 message number, uint64 sender id,
// uint32 dwData, uint32 cbData, then cbData bytes. Reply: int64 result.
//
// This file has no Qt; platform/qt/message_bus_listener.h runs the receiving
// side on a Qt event loop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bus/bus_reason.h"

namespace velmora {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kBusCopyData = 0x4A;  // WM_COPYDATA
constexpr size_t kBusFrameHeaderSize = 24;
constexpr size_t kBusMaxFrameSize = size_t{1} << 20;  // header included
constexpr size_t kBusMaxData = kBusMaxFrameSize - kBusFrameHeaderSize;
constexpr size_t kBusReplySize = 8;
constexpr int kBusSendTimeoutMs = 2000;
// A receiver that has taken the whole frame off the socket by the sender's
// timeout runs its handler, or is about to: the sender then waits this much
// longer for the answer, so that a message handled at the last moment is not
// also counted as lost by the sender.
constexpr int kBusAnswerGraceMs = 1000;

struct BusFrame {
    uint32_t msg = kBusCopyData;
    uint64_t senderId = 0;
    uint32_t dwData = 0;
    Bytes data;
};

// Encodes a frame; nullopt when its data would make it larger than the limit.
std::optional<Bytes> EncodeBusFrame(const BusFrame& frame);

enum class BusFrameStatus {
    kComplete,    // *frame holds it, *used says how many bytes it took
    kIncomplete,  // a valid beginning: more bytes needed
    kMalformed,   // wrong magic
    kTooLarge,    // the header announces more than kBusMaxFrameSize
};
// Reads one frame from the start of `bytes`. Never reads past the span.
BusFrameStatus DecodeBusFrame(std::span<const uint8_t> bytes, BusFrame* frame, size_t* used);

void EncodeBusReply(int64_t result, uint8_t out[kBusReplySize]);
int64_t DecodeBusReply(const uint8_t in[kBusReplySize]);

// The folder of the bus: $XDG_RUNTIME_DIR/velmora-bus when XDG_RUNTIME_DIR is
// set, else /tmp/velmora-bus-<uid>.
std::string DefaultBusDirectory();

// Checks `dir` without creating it: it must be a real folder (not a link),
// owned by us and of mode 0700. Anything else may be another user's trap, so
// neither side uses it; *error says why.
bool CheckBusDirectory(const std::string& dir, std::string* error);
// The same, creating `dir` (mode 0700) first when it is missing.
bool PrepareBusDirectory(const std::string& dir, std::string* error);

// `<dir>/<title>`; nullopt when the title cannot name a socket (empty, holds
// '/' or NUL, is "." or "..", or the path is too long for a socket address).
std::optional<std::string> BusSocketPath(const std::string& dir, const std::string& title,
                                         std::string* error = nullptr);

// Whether the process at the other end of the connected socket `fd` runs as
// our user; *peerUid gets its user id when it could be read.
bool BusPeerIsOurUser(int fd, uint32_t* peerUid = nullptr);

// "Is there a window titled `title`?": true when our own user accepts a
// connection on its socket. A stale socket file, an unsafe folder and a socket
// of another user all count as no window (*error says which).
bool BusWindowExists(const std::string& dir, const std::string& title, std::string* error = nullptr);
bool BusWindowExists(const std::string& title);

// Sends one copy-data message and waits for the result: nullopt when there is
// no such window, the folder or the window is not our user's, the data is too
// large, or no reply came within the timeout; *error then says which. Nothing
// is written to a peer of another user. A message without a result is not
// handled by a receiver that finds the sender gone before its handler runs;
// a receiver that took the frame in time gets kBusAnswerGraceMs more.
std::optional<int64_t> SendCopyData(const std::string& dir, const std::string& title, uint32_t dwData,
                                    std::span<const uint8_t> data, uint64_t senderId,
                                    int timeoutMs = kBusSendTimeoutMs, std::string* error = nullptr);
std::optional<int64_t> SendCopyData(const std::string& title, uint32_t dwData,
                                    std::span<const uint8_t> data);

// Our id as a sender (in place of a window handle).
uint64_t BusSenderId();

enum class BusListenStatus { kListening, kAlreadyRunning, kFailed };
struct BusListenResult {
    BusListenStatus status = BusListenStatus::kFailed;
    int fd = -1;       // non-blocking listening socket when kListening
    std::string path;  // the socket file
    BusReason reason;  // why not, for a window to word in its language
    std::string error; // the same in English
};
// Takes the name `title` on the bus: prepares the folder, checks whether
// another instance answers on the name (kAlreadyRunning), removes a stale
// socket file and listens (socket mode 0600).
BusListenResult ListenOnBus(const std::string& dir, const std::string& title);

// How many connections a receiver serves at once; each further one takes the
// place of the oldest that has not finished its frame.
constexpr size_t kBusMaxConnections = 32;
// Frames are handled in the order their connections were accepted; a whole
// frame waits this long at most for an earlier connection to finish its own.
// One that has not by then is closed unhandled, never handled out of turn.
constexpr int kBusTurnWaitMs = 200;
// Connections waiting to be accepted.
constexpr int kBusListenBacklog = 128;

}  // namespace velmora
