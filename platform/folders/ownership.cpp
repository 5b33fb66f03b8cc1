/*
 * Compares a stat's owner with the effective user, then its group and other bits, and words the
 * fault with modes in chmod's octal form.
 */
#include "platform/folders/ownership.h"

#include <unistd.h>

#include <cstdio>

namespace velmora {

Ownership JudgeOwnership(const struct stat& st)
{
    // The owner is checked first, so a file of another user that is also open to others reports
    // only the uid.
    if (st.st_uid != ::geteuid()) return {OwnershipFault::kOfAnotherUser, static_cast<uint32_t>(st.st_uid)};
    if ((st.st_mode & 077) != 0) return {OwnershipFault::kOpenToOthers, static_cast<uint32_t>(st.st_mode & 0777)};
    return {};
}

std::string OwnershipFaultText(const Ownership& ownership, const std::string& what)
{
    switch (ownership.fault) {
    case OwnershipFault::kNone: return "";
    case OwnershipFault::kOfAnotherUser:
        return what + " belongs to another user (uid " + std::to_string(ownership.number) + ")";
    case OwnershipFault::kOpenToOthers: return what + " is open to other users (mode " + ModeText(ownership.number) + ")";
    }
    return "";
}

std::string ModeText(uint32_t mode)
{
    char text[8];
    // Only the permission bits are printed: 0100644 becomes "0644".
    std::snprintf(text, sizeof text, "0%03o", static_cast<unsigned>(mode & 0777));
    return text;
}

}  // namespace velmora
