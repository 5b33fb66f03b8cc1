// The temporaries a save writes before it renames one over the file: named
// with a prefix of ours, locked by their writer until the rename, so that one
// nobody holds is known to be left by a writer that died and can be swept.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmora {

// Removes the temporaries of ours in `folder` that no running writer holds.
// Only regular files of our own user are looked at.
void RemoveStaleTemporaries(int folder);

// A new temporary in `folder`, locked until it is closed, made with `mode`
// as any create is (the umask, or the folder's default ACL, takes its share
// off); its name in `name`. -1 with errno set on failure.
int CreateLockedTemporary(int folder, mode_t mode, std::string* name);

}  // namespace velmora
