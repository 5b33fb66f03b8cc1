// Another account holding a lock file, as a hostile user does: a child that
// becomes `user`, opens `path` for reading (all flock needs) and holds an
// exclusive flock on it until the object goes. Header-only.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/tests/child_process.h"

namespace velmora::test {

// The account that plays another user beside nobody.
inline constexpr uid_t kOtherUser = 4242;

class FlockHolder {
public:
    FlockHolder(uid_t user, const std::string& path)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ForkChild([&] {
            ::close(ready[0]);
            if (!BecomeUser(static_cast<int>(user))) return 1;
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
            (void)!::write(ready[1], "h", 1);
            ::pause();
            return 0;
        });
        ::close(ready[1]);
        char byte = 0;
        holds_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~FlockHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            WaitChild(pid_, std::chrono::seconds(5));
        }
    }
    FlockHolder(const FlockHolder&) = delete;
    FlockHolder& operator=(const FlockHolder&) = delete;

    // True once the child holds the lock.
    bool Holds() const { return holds_; }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

}  // namespace velmora::test
