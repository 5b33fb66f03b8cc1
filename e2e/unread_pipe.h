// A stderr for a program whose reader stays open and never reads: the pipe
// (or FIFO) is filled first, 64 KiB queued, so the program's first line
// finds it full. Header-only.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace velmora::test {

class UnreadPipe {
public:
    UnreadPipe() = default;
    ~UnreadPipe()
    {
        for (int fd : {reader_, writer_})
            if (fd >= 0) ::close(fd);
    }
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;

    // An anonymous pipe of ours: a program that runs as another account may
    // not open it again.
    bool MakePipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        reader_ = fds[0];
        writer_ = fds[1];
        return Fill();
    }
    // A FIFO at `path` of `user`'s (-1: ours), as one the user made.
    bool MakeFifo(const std::string& path, int user)
    {
        if (::mkfifo(path.c_str(), 0600) != 0) return false;
        if (user >= 0 && ::chown(path.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)) != 0) return false;
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        return reader_ >= 0 && writer_ >= 0 && Fill();
    }

    // The end a program writes into; ours stays open (and so the reader's).
    int Writer() const { return writer_; }

private:
    // Through our description with O_NONBLOCK for the time of the filling;
    // the program then gets one that waits, as a shell gives it.
    bool Fill()
    {
        const int flags = ::fcntl(writer_, F_GETFL);
        if (flags < 0 || ::fcntl(writer_, F_SETFL, flags | O_NONBLOCK) != 0) return false;
        static const std::string chunk(4096, 'x');
        while (::write(writer_, chunk.data(), chunk.size()) > 0) {
        }
        while (::write(writer_, "x", 1) > 0) {
        }
        const bool full = errno == EAGAIN;
        return ::fcntl(writer_, F_SETFL, flags) == 0 && full;
    }

    int reader_ = -1;
    int writer_ = -1;
};

}  // namespace velmora::test
