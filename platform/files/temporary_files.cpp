#include "platform/files/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {

namespace {

// Our temporaries: this prefix and the six characters mkostemp puts in place
// of XXXXXX. The prefix is our own, so a sweep never takes another program's.
constexpr char kTempPrefix[] = ".velmora-tmp-";
constexpr size_t kTempPrefixSize = sizeof kTempPrefix - 1;
constexpr size_t kTempNameSize = kTempPrefixSize + 6;

bool IsTemporaryName(const char* name)
{
    if (std::strlen(name) != kTempNameSize || std::strncmp(name, kTempPrefix, kTempPrefixSize) != 0) return false;
    for (const char* c = name + kTempPrefixSize; *c; ++c) {
        const bool alnum = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new file of ours in `folder`, named as mkostemp names one, made with
// `mode` as any create is: the umask, or the folder's default ACL, takes its
// share off. -1 with errno set on failure.
int CreateTemporary(int folder, mode_t mode, std::string* name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTempNameSize - kTempPrefixSize];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        *name = kTempPrefix;
        for (const unsigned char r : random) *name += kLetters[r % (sizeof kLetters - 1)];
        const int fd = ::openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// A writer holds an exclusive lock on its temporary until the rename, and the
// lock goes with the process: a temporary of ours that nobody holds was left
// by a writer that died.
void RemoveStaleTemporaries(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (!IsTemporaryName(name)) continue;
        struct stat seen {};
        if (::fstatat(listing, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid())
            continue;
        const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(listing, name, O_RDONLY | flags);
        if (fd < 0) fd = ::openat(listing, name, O_WRONLY | flags);
        if (fd < 0) continue;
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && SameFile(held, seen) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(listing, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, held))
            ::unlinkat(listing, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

int CreateLockedTemporary(int folder, mode_t mode, std::string* name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = CreateTemporary(folder, mode, name);
        if (fd < 0) return -1;
        struct stat st {};
        // A sweep in another process may have taken it between its creation
        // and our lock; then it is gone, and we take another name.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace velmora
