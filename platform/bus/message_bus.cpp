#include "platform/bus/message_bus.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/encoding/le_bytes.h"
#include "platform/folders/own_folder.h"

namespace velmora {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'B', 'U', 'S'};

// Keeps errno: callers tell "no window" from "refused" by it.
bool Fail(std::string* error, const std::string& text)
{
    const int saved = errno;
    if (error) *error = text;
    errno = saved;
    return false;
}

// The same for a reason the windows word themselves.
bool Refuse(BusReason* reason, BusRefusal kind, const std::string& path, uint32_t number = 0, int systemError = 0)
{
    const int saved = errno;
    if (reason) *reason = {kind, path, number, systemError};
    errno = saved;
    return false;
}

bool RefuseWithErrno(BusReason* reason, BusRefusal kind, const std::string& path)
{
    return Refuse(reason, kind, path, 0, errno);
}

// A reason as the English line of the string-reporting functions.
bool Tell(std::string* error, const BusReason& reason)
{
    const int saved = errno;
    if (error) *error = BusReasonText(reason);
    errno = saved;
    return false;
}

bool FillAddress(const std::string& path, sockaddr_un* addr)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path) return false;
    std::memcpy(addr->sun_path, path.data(), path.size());
    return true;
}

using Clock = std::chrono::steady_clock;

int MillisLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

void SetTimeout(int fd, int option, int millis)
{
    timeval tv{};
    tv.tv_sec = millis / 1000;
    tv.tv_usec = (millis % 1000) * 1000;
    if (tv.tv_sec == 0 && tv.tv_usec == 0) tv.tv_usec = 1000;  // zero would mean "no timeout"
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

// The socket file must be a socket of our own user: in a folder of mode 0700
// nobody else can put one there, but a check costs nothing.
bool CheckSocketFile(const std::string& path, BusReason* reason)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return RefuseWithErrno(reason, BusRefusal::kCannotExamineSocket, path);
    if (!S_ISSOCK(st.st_mode)) {
        errno = EACCES;
        return Refuse(reason, BusRefusal::kNotASocket, path);
    }
    if (st.st_uid != ::geteuid()) {
        errno = EACCES;
        return Refuse(reason, BusRefusal::kSocketOfAnotherUser, path, st.st_uid);
    }
    return true;
}

// Connects to the window at `path`; -1 with errno and *reason set when there is
// none, it is not our user's, or (with a deadline) the connection timed out.
// With a deadline the socket blocks, each call bounded by the time left; a
// probe (no deadline) never blocks and answers EAGAIN when the receiver's
// backlog is full.
int ConnectTo(const std::string& path, const Clock::time_point* deadline, BusReason* reason)
{
    sockaddr_un addr;
    if (!FillAddress(path, &addr)) {
        errno = ENAMETOOLONG;
        Refuse(reason, BusRefusal::kPathTooLong, path);
        return -1;
    }
    if (!CheckSocketFile(path, reason)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (deadline ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) {
        RefuseWithErrno(reason, BusRefusal::kCannotMakeSocket, {});
        return -1;
    }
    if (deadline) SetTimeout(fd, SO_SNDTIMEO, MillisLeft(*deadline));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        const int saved = errno;
        RefuseWithErrno(reason, BusRefusal::kCannotConnect, path);
        ::close(fd);
        errno = saved;
        return -1;
    }
    uint32_t uid = 0;
    if (!BusPeerIsOurUser(fd, &uid)) {
        ::close(fd);
        errno = EACCES;
        Refuse(reason, BusRefusal::kWindowOfAnotherUser, path, uid);
        return -1;
    }
    return fd;
}

bool NoWindowErrno(int err)
{
    return err == ENOENT || err == ECONNREFUSED;
}

// Whether the receiver has read all we sent: what it has not read is still
// charged to our side of the connection.
bool ReceiverTookAll(int fd)
{
    int unread = 0;
    return ::ioctl(fd, SIOCOUTQ, &unread) == 0 && unread == 0;
}

}  // namespace

std::optional<Bytes> EncodeBusFrame(const BusFrame& frame)
{
    if (frame.data.size() > kBusMaxData) return std::nullopt;
    Bytes out(kBusFrameHeaderSize + frame.data.size());
    std::memcpy(out.data(), kMagic, 4);
    PutLeUint32(&out[4], frame.msg);
    PutLeUint64(&out[8], frame.senderId);
    PutLeUint32(&out[16], frame.dwData);
    PutLeUint32(&out[20], static_cast<uint32_t>(frame.data.size()));
    if (!frame.data.empty()) std::memcpy(&out[kBusFrameHeaderSize], frame.data.data(), frame.data.size());
    return out;
}

BusFrameStatus DecodeBusFrame(std::span<const uint8_t> bytes, BusFrame* frame, size_t* used)
{
    // Judge the magic as soon as its bytes are there, so garbage is refused early.
    if (bytes.empty()) return BusFrameStatus::kIncomplete;
    const size_t magicBytes = bytes.size() < 4 ? bytes.size() : 4;
    if (std::memcmp(bytes.data(), kMagic, magicBytes) != 0) return BusFrameStatus::kMalformed;
    if (bytes.size() < kBusFrameHeaderSize) return BusFrameStatus::kIncomplete;
    const uint32_t cbData = GetLeUint32(&bytes[20]);
    if (cbData > kBusMaxData) return BusFrameStatus::kTooLarge;
    const size_t total = kBusFrameHeaderSize + cbData;
    if (bytes.size() < total) return BusFrameStatus::kIncomplete;
    frame->msg = GetLeUint32(&bytes[4]);
    frame->senderId = GetLeUint64(&bytes[8]);
    frame->dwData = GetLeUint32(&bytes[16]);
    frame->data.assign(bytes.begin() + kBusFrameHeaderSize, bytes.begin() + static_cast<ptrdiff_t>(total));
    *used = total;
    return BusFrameStatus::kComplete;
}

void EncodeBusReply(int64_t result, uint8_t out[kBusReplySize])
{
    PutLeInt64(out, result);
}

int64_t DecodeBusReply(const uint8_t in[kBusReplySize])
{
    return GetLeInt64(in);
}

std::string DefaultBusDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/velmora-bus";
    return "/tmp/velmora-bus-" + std::to_string(::getuid());
}

namespace {

// The bus folder's fault in the bus's own words.
bool RefuseFolder(BusReason* reason, const OwnFolderCheck& check, const std::string& dir)
{
    BusRefusal kind = BusRefusal::kNone;
    switch (check.fault) {
    case OwnFolderFault::kNone: return true;
    case OwnFolderFault::kCannotCreate: kind = BusRefusal::kCannotCreateFolder; break;
    case OwnFolderFault::kMissing: kind = BusRefusal::kNoFolder; break;
    case OwnFolderFault::kNotAFolder: kind = BusRefusal::kNotAFolder; break;
    case OwnFolderFault::kCannotOpen: kind = BusRefusal::kCannotOpenFolder; break;
    case OwnFolderFault::kCannotExamine: kind = BusRefusal::kCannotExamineFolder; break;
    case OwnFolderFault::kOfAnotherUser: kind = BusRefusal::kFolderOfAnotherUser; break;
    case OwnFolderFault::kOpenToOthers: kind = BusRefusal::kFolderOpenToOthers; break;
    case OwnFolderFault::kMode: kind = BusRefusal::kFolderMode; break;
    }
    return Refuse(reason, kind, dir, check.number, check.systemError);
}

bool CheckFolder(const std::string& dir, BusReason* reason)
{
    return RefuseFolder(reason, CheckOwnFolder(dir), dir);
}

bool PrepareFolder(const std::string& dir, BusReason* reason)
{
    return RefuseFolder(reason, PrepareOwnFolder(dir), dir);
}

std::optional<std::string> SocketPathOf(const std::string& dir, const std::string& title, BusReason* reason)
{
    if (title.empty() || title == "." || title == ".." || title.find('/') != std::string::npos ||
        title.find('\0') != std::string::npos) {
        Refuse(reason, BusRefusal::kBadTitle, title);
        return std::nullopt;
    }
    std::string path = dir + "/" + title;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
        Refuse(reason, BusRefusal::kPathTooLong, path);
        return std::nullopt;
    }
    return path;
}

}  // namespace

bool CheckBusDirectory(const std::string& dir, std::string* error)
{
    BusReason reason;
    return CheckFolder(dir, &reason) || Tell(error, reason);
}

bool PrepareBusDirectory(const std::string& dir, std::string* error)
{
    BusReason reason;
    return PrepareFolder(dir, &reason) || Tell(error, reason);
}

bool BusPeerIsOurUser(int fd, uint32_t* peerUid)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
    if (peerUid) *peerUid = peer.uid;
    return peer.uid == ::geteuid();
}

std::optional<std::string> BusSocketPath(const std::string& dir, const std::string& title, std::string* error)
{
    BusReason reason;
    std::optional<std::string> path = SocketPathOf(dir, title, &reason);
    if (!path) Tell(error, reason);
    return path;
}

bool BusWindowExists(const std::string& dir, const std::string& title, std::string* error)
{
    if (!CheckBusDirectory(dir, error)) return false;
    const auto path = BusSocketPath(dir, title, error);
    if (!path) return false;
    BusReason reason;
    const int fd = ConnectTo(*path, nullptr, &reason);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    Tell(error, reason);
    if (NoWindowErrno(errno)) Fail(error, "no window \"" + title + "\" on the bus in " + dir);
    // A full backlog is a busy window of ours: its socket file passed the checks.
    return errno == EAGAIN;
}

bool BusWindowExists(const std::string& title)
{
    return BusWindowExists(DefaultBusDirectory(), title);
}

uint64_t BusSenderId()
{
    return static_cast<uint64_t>(::getpid());
}

std::optional<int64_t> SendCopyData(const std::string& dir, const std::string& title, uint32_t dwData,
                                    std::span<const uint8_t> data, uint64_t senderId, int timeoutMs,
                                    std::string* error)
{
    if (data.size() > kBusMaxData) {
        Fail(error, "the message of " + std::to_string(data.size()) + " bytes is too large for the bus");
        return std::nullopt;
    }
    BusFrame frame;
    frame.senderId = senderId;
    frame.dwData = dwData;
    frame.data.assign(data.begin(), data.end());
    const auto bytes = EncodeBusFrame(frame);
    if (!bytes) return std::nullopt;
    if (!CheckBusDirectory(dir, error)) return std::nullopt;
    const auto path = BusSocketPath(dir, title, error);
    if (!path) return std::nullopt;

    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    BusReason reason;
    const int fd = ConnectTo(*path, &deadline, &reason);
    if (fd < 0) {
        Tell(error, reason);
        if (NoWindowErrno(errno)) Fail(error, "no window \"" + title + "\" on the bus in " + dir);
        if (errno == EAGAIN || errno == EINPROGRESS || errno == ETIMEDOUT)
            Fail(error, "no window \"" + title + "\" took the connection on the bus in " + dir + " within " +
                            std::to_string(timeoutMs) + " ms");
        return std::nullopt;
    }
    size_t sent = 0;
    while (sent < bytes->size()) {
        if (MillisLeft(deadline) == 0) break;
        SetTimeout(fd, SO_SNDTIMEO, MillisLeft(deadline));
        const ssize_t n = ::send(fd, bytes->data() + sent, bytes->size() - sent, MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    uint8_t reply[kBusReplySize];
    size_t got = 0;
    bool graced = false;
    while (sent == bytes->size() && got < kBusReplySize) {
        if (MillisLeft(deadline) == 0) {
            // A receiver that has not read the frame yet finds us gone when it
            // does, and leaves it unhandled. One that has read it may have
            // found us here and be handling it: its answer is worth a wait.
            if (graced || !ReceiverTookAll(fd)) break;
            graced = true;
            deadline = Clock::now() + std::chrono::milliseconds(kBusAnswerGraceMs);
        }
        SetTimeout(fd, SO_RCVTIMEO, MillisLeft(deadline));
        const ssize_t n = ::recv(fd, reply + got, kBusReplySize - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;  // the deadline decides
        else break;  // closed without a reply, or an error
    }
    ::close(fd);
    if (got < kBusReplySize) {
        Fail(error, "no window \"" + title + "\" answered on the bus in " + dir + " within " +
                        std::to_string(timeoutMs) + " ms");
        return std::nullopt;
    }
    return DecodeBusReply(reply);
}

std::optional<int64_t> SendCopyData(const std::string& title, uint32_t dwData, std::span<const uint8_t> data)
{
    return SendCopyData(DefaultBusDirectory(), title, dwData, data, BusSenderId());
}

namespace {

// The result of a name not taken: its reason, and the same in English.
BusListenResult Refused(BusListenResult result, const BusReason& reason)
{
    result.reason = reason;
    result.error = BusReasonText(reason);
    return result;
}

}  // namespace

BusListenResult ListenOnBus(const std::string& dir, const std::string& title)
{
    BusListenResult result;
    BusReason reason;
    if (!PrepareFolder(dir, &reason)) return Refused(result, reason);
    const auto path = SocketPathOf(dir, title, &reason);
    if (!path) return Refused(result, reason);
    result.path = *path;

    // Someone of ours answering on the name is another instance; only a
    // refused connection or a missing file lets us take the name over.
    BusReason probeReason;
    const int probe = ConnectTo(*path, nullptr, &probeReason);
    if (probe >= 0 || errno == EAGAIN) {
        if (probe >= 0) ::close(probe);
        result.status = BusListenStatus::kAlreadyRunning;
        return Refused(result, {BusRefusal::kAnotherInstance, *path});
    }
    if (!NoWindowErrno(errno)) return Refused(result, probeReason);
    if (errno == ECONNREFUSED && ::unlink(path->c_str()) != 0 && errno != ENOENT) {
        RefuseWithErrno(&reason, BusRefusal::kCannotRemoveStale, *path);
        return Refused(result, reason);
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        RefuseWithErrno(&reason, BusRefusal::kCannotMakeSocket, {});
        return Refused(result, reason);
    }
    sockaddr_un addr;
    FillAddress(*path, &addr);
    // The socket inode's mode becomes the file's mode at bind (under the umask).
    ::fchmod(fd, 0600);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        RefuseWithErrno(&reason, BusRefusal::kCannotBind, *path);
        ::close(fd);
        return Refused(result, reason);
    }
    if (::chmod(path->c_str(), 0600) != 0 || ::listen(fd, kBusListenBacklog) != 0) {
        RefuseWithErrno(&reason, BusRefusal::kCannotListen, *path);
        ::close(fd);
        ::unlink(path->c_str());
        return Refused(result, reason);
    }
    result.status = BusListenStatus::kListening;
    result.fd = fd;
    return result;
}

}  // namespace velmora
