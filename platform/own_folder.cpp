/*
 * Checks that a folder belongs to the effective user and is closed to everyone else, and can
 * create it first with mode 0700. CheckOwnFolder opens the path without following a link, examines
 * the open descriptor, and returns an OwnFolderCheck whose fault, number and saved errno say what
 * failed. PrepareOwnFolder creates the folder, then checks it. OwnFolderFaultText turns a check
 * into one line of text.
 */
#include "platform/own_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// number holds the uid or mode bits that the text shows; a systemError of 0 means no system
// message is added.
OwnFolderCheck Fault(OwnFolderFault fault, uint32_t number = 0, int systemError = 0)
{
    return {fault, number, systemError};
}

OwnFolderCheck FaultWithErrno(OwnFolderFault fault) { return Fault(fault, 0, errno); }

// Only the permission bits, with a leading zero and at least three digits: mode 040700 gives
// "0700", and 7 gives "0007".
std::string Octal(uint32_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(mode & 0777));
    return text;
}

}  // namespace

OwnFolderCheck CheckOwnFolder(const std::string& dir)
{
    // Open the folder itself, never a link in its place, and judge what was opened.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Fault(OwnFolderFault::kMissing);
        // With O_NOFOLLOW a link at the path fails with ELOOP, and with O_DIRECTORY a file fails
        // with ENOTDIR.
        if (errno == ELOOP || errno == ENOTDIR) return Fault(OwnFolderFault::kNotAFolder);
        return FaultWithErrno(OwnFolderFault::kCannotOpen);
    }
    struct stat st {};
    const bool examined = ::fstat(fd, &st) == 0;
    // close may change errno, so fstat's error is put back for FaultWithErrno.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!examined) return FaultWithErrno(OwnFolderFault::kCannotExamine);
    // The order matters: ownership first, then any group or other bit, then full owner rights.
    // Mode 0750 gives kOpenToOthers, and 0500 gives kMode.
    if (st.st_uid != ::geteuid()) return Fault(OwnFolderFault::kOfAnotherUser, st.st_uid);
    if ((st.st_mode & 077) != 0) return Fault(OwnFolderFault::kOpenToOthers, st.st_mode & 0777);
    if ((st.st_mode & 0700) != 0700) return Fault(OwnFolderFault::kMode, st.st_mode & 0777);
    return {};
}

OwnFolderCheck PrepareOwnFolder(const std::string& dir)
{
    // An existing path is not an error here; whether it is a folder and ours is left to
    // CheckOwnFolder.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return FaultWithErrno(OwnFolderFault::kCannotCreate);
    return CheckOwnFolder(dir);
}

std::string OwnFolderFaultText(const OwnFolderCheck& check, const std::string& what)
{
    std::string text;
    switch (check.fault) {
    case OwnFolderFault::kNone: return "";
    case OwnFolderFault::kCannotCreate: text = "cannot create " + what; break;
    case OwnFolderFault::kMissing: text = "there is no " + what; break;
    case OwnFolderFault::kNotAFolder: text = what + " is not a folder (a link or a file)"; break;
    case OwnFolderFault::kCannotOpen: text = "cannot open " + what; break;
    case OwnFolderFault::kCannotExamine: text = "cannot examine " + what; break;
    case OwnFolderFault::kOfAnotherUser:
        text = what + " belongs to another user (uid " + std::to_string(check.number) + ")";
        break;
    case OwnFolderFault::kOpenToOthers:
        text = what + " is open to other users (mode " + Octal(check.number) + ")";
        break;
    case OwnFolderFault::kMode: text = what + " has mode " + Octal(check.number) + ", not 0700"; break;
    }
    // This applies only to faults built by FaultWithErrno with a nonzero errno.
    if (check.systemError != 0) text += std::string(": ") + std::strerror(check.systemError);
    return text;
}

}  // namespace velmora
