#include "tester/core/pass_counter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/ini_file.h"

namespace velmora {

namespace {

constexpr const char* kSection = "Total";
constexpr const char* kKey = "TestCount";

// Held for one read-modify-write of the counter file. Only this user's own
// regular file serves: a link is not followed, and a FIFO, a folder or a file
// of another user (who could hold it to stall our saves) is no lock. Without
// one the save goes ahead unlocked; the lock must never cost the count.
class CounterLock {
public:
    CounterLock(const std::string& iniPath, std::chrono::milliseconds wait)
    {
        fd_ = ::open(CounterLockPath(iniPath).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            Release();
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                Release();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~CounterLock() { Release(); }
    CounterLock(const CounterLock&) = delete;
    CounterLock& operator=(const CounterLock&) = delete;

private:
    void Release()
    {
        if (fd_ >= 0) ::close(fd_);  // drops the lock
        fd_ = -1;
    }

    int fd_ = -1;
};

bool Fail(const std::string& iniPath, std::string* error)
{
    if (error) *error = "Unable to write to " + iniPath;
    return false;
}

// Loads the file for a rewrite; false when it exists but cannot be read, as
// rewriting it would lose what it holds.
bool LoadForRewrite(IniFile& ini, const std::string& iniPath)
{
    return ini.Load(iniPath) != IniFile::LoadResult::Unreadable;
}

bool Write(IniFile& ini, const std::string& iniPath, int32_t count, std::string* error)
{
    std::string why;
    if (!ini.WriteInteger(kSection, kKey, count, &why) || !ini.Save(iniPath, &why)) return Fail(iniPath, error);
    return true;
}

}  // namespace

std::string CounterIniPath(const std::string& programPath)
{
    const size_t slash = programPath.find_last_of('/');
    const size_t dot = programPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return programPath.substr(0, dot) + ".ini";
    return programPath + ".ini";
}

std::string CounterLockPath(const std::string& iniPath)
{
    const size_t slash = iniPath.find_last_of('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    return iniPath.substr(0, name) + "." + iniPath.substr(name) + ".lock";
}

int32_t LoadTestCount(const std::string& iniPath)
{
    IniFile ini;
    ini.Load(iniPath);
    return ini.ReadInteger(kSection, kKey, 0);
}

bool SaveTestCount(const std::string& iniPath, int32_t count, std::string* error)
{
    IniFile ini;
    if (!LoadForRewrite(ini, iniPath)) return Fail(iniPath, error);
    return Write(ini, iniPath, count, error);
}

bool SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved, std::string* error,
                   std::chrono::milliseconds lockWait)
{
    const CounterLock lock(iniPath, lockWait);
    IniFile ini;
    if (!LoadForRewrite(ini, iniPath)) return Fail(iniPath, error);
    int32_t total = count;
    if (!saved.restarted) {
        const uint32_t added = static_cast<uint32_t>(count) - static_cast<uint32_t>(saved.count);
        total = static_cast<int32_t>(static_cast<uint32_t>(ini.ReadInteger(kSection, kKey, 0)) + added);
    }
    if (!Write(ini, iniPath, total, error)) return false;
    saved = {count, false};
    return true;
}

}  // namespace velmora
