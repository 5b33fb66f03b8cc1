/*
 * Holds a folder's O_PATH descriptor in a shared Descriptor, so every copy of a HeldFolder uses
 * one descriptor, closed when the last copy goes. FileAt pairs such a folder, or the working
 * folder, with a name and works out how messages show it.
 */
#include "platform/folders/held_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace velmora {

struct HeldFolder::Descriptor {
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

HeldFolder HeldFolder::Open(const std::string& path)
{
    HeldFolder folder;
    folder.path_ = path;
    while (folder.path_.size() > 1 && folder.path_.back() == '/') folder.path_.pop_back();
    // An empty path is never opened; it fails as ENOENT.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        folder.error_ = path.empty() ? ENOENT : errno;
        return folder;
    }
    folder.fd_ = std::make_shared<const Descriptor>(fd);
    return folder;
}

int HeldFolder::Fd() const { return fd_ ? fd_->fd : -1; }

std::string HeldFolder::Shown(const std::string& name) const
{
    // An absolute name is shown as it is, whatever the folder.
    if (!name.empty() && name.front() == '/') return name;
    if (path_.empty()) return name;
    return path_ + (path_.back() == '/' ? "" : "/") + name;
}

FileAt::FileAt(std::string path) : name_(std::move(path)) { shown_ = name_; }

FileAt::FileAt(const char* path) : FileAt(std::string(path ? path : "")) {}

FileAt::FileAt(HeldFolder folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)), inFolder_(true)
{
    shown_ = folder_.Shown(name_);
}

int FileAt::Base() const { return inFolder_ ? folder_.Fd() : AT_FDCWD; }

}  // namespace velmora
