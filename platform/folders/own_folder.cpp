/*
 * Judges a folder by opening it without following a link and reading its stat from that
 * descriptor, so every check applies to what was opened. PrepareOwnFolder creates the folder
 * first, and OwnFolderFaultText turns a check into words. Ownership and openness go through
 * JudgeOwnership; after that, all the owner's bits must be set.
 */
#include "platform/folders/own_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders/ownership.h"

namespace velmora {

namespace {

OwnFolderCheck Fault(OwnFolderFault fault, uint32_t number = 0, int systemError = 0)
{
    return {fault, number, systemError};
}

OwnFolderCheck FaultWithErrno(OwnFolderFault fault) { return Fault(fault, 0, errno); }

}  // namespace

OwnFolderCheck CheckOwnFolder(const std::string& dir)
{
    // Open the folder itself, never a link in its place, and judge what was opened.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP is what O_NOFOLLOW gives for a link at the path, and ENOTDIR is what O_DIRECTORY
        // gives for a file there.
        if (errno == ENOENT) return Fault(OwnFolderFault::kMissing);
        if (errno == ELOOP || errno == ENOTDIR) return Fault(OwnFolderFault::kNotAFolder);
        return FaultWithErrno(OwnFolderFault::kCannotOpen);
    }
    struct stat st {};
    const bool examined = ::fstat(fd, &st) == 0;
    // errno is saved across close, so the caller sees the failed fstat's errno rather than
    // close's.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (!examined) return FaultWithErrno(OwnFolderFault::kCannotExamine);
    const Ownership owned = JudgeOwnership(st);
    if (owned.fault == OwnershipFault::kOfAnotherUser) return Fault(OwnFolderFault::kOfAnotherUser, owned.number);
    if (owned.fault == OwnershipFault::kOpenToOthers) return Fault(OwnFolderFault::kOpenToOthers, owned.number);
    // This is reached only with no group or other bits set: mode 0500 gives kMode with number
    // 0500.
    if ((st.st_mode & 0700) != 0700) return Fault(OwnFolderFault::kMode, st.st_mode & 0777);
    return {};
}

OwnFolderCheck PrepareOwnFolder(const std::string& dir)
{
    // EEXIST is no fault here, because whatever already exists at the path, a link or file
    // included, is then judged by CheckOwnFolder.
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
        text = OwnershipFaultText({OwnershipFault::kOfAnotherUser, check.number}, what);
        break;
    case OwnFolderFault::kOpenToOthers:
        text = OwnershipFaultText({OwnershipFault::kOpenToOthers, check.number}, what);
        break;
    case OwnFolderFault::kMode: text = what + " has mode " + ModeText(check.number) + ", not 0700"; break;
    }
    // Only faults with an errno get the system's words, as in "cannot open the lock folder /x:
    // Permission denied".
    if (check.systemError != 0) text += std::string(": ") + std::strerror(check.systemError);
    return text;
}

}  // namespace velmora
