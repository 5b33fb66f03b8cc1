// The one rule for what is this user's own, for every file and folder whose
// holder the programs trust (a lock file, the bus's folder, the lock
// folders): owned by our effective user and closed to group and others (no
// bit of 077 set), so that no other account can open it, hold it or put
// anything in it. A folder needs 0700 besides (own_folder.h).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace velmora {

enum class OwnershipFault : uint8_t {
    kNone,
    kOfAnotherUser,  // number: its owner's uid
    kOpenToOthers,   // number: its permission bits
};

struct Ownership {
    OwnershipFault fault = OwnershipFault::kNone;
    uint32_t number = 0;
    bool Ok() const { return fault == OwnershipFault::kNone; }
};

// Judges what fstat or lstat said of a file or folder.
Ownership JudgeOwnership(const struct stat& st);

// "<what> belongs to another user (uid 4242)", "<what> is open to other users
// (mode 0644)"; empty when nothing is wrong.
std::string OwnershipFaultText(const Ownership& ownership, const std::string& what);

// The permission bits as chmod takes them: "0644".
std::string ModeText(uint32_t mode);

}  // namespace velmora
