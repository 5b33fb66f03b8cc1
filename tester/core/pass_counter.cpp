#include "tester/core/pass_counter.h"

#include <chrono>

#include "platform/files/ini_file.h"

namespace velmora {

namespace {

constexpr const char* kSection = "Total";
constexpr const char* kKey = "TestCount";

// How long a save waits for another tester's save to end: long enough for a
// save on a slow disk, short enough that a save on a quit signal has ended
// before a session's SIGKILL (a few seconds after its SIGTERM) and before a
// second signal 3 s after the first takes the window thread for stuck.
constexpr std::chrono::milliseconds kCounterLockWait{2000};

CounterSave Failed(const std::string& iniPath, std::string lockProblem = {})
{
    return {false, "Unable to write to " + iniPath, std::move(lockProblem)};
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

int32_t LoadTestCount(const std::string& iniPath)
{
    IniFile ini;
    ini.Load(iniPath);
    return ini.ReadInteger(kSection, kKey, 0);
}

CounterSave SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved)
{
    return SaveTestCount(iniPath, count, saved, RunLockDirectories(), SteadyLockWaitClock());
}

CounterSave SaveTestCount(const std::string& iniPath, int32_t count, SavedTestCount& saved,
                          const std::vector<std::string>& lockDirs, LockWaitClock& clock)
{
    const RunLock lock = RunLock::TakeFile(iniPath, lockDirs, kCounterLockWait, clock);
    // Written without the other's turn, our sum could be lost to theirs: the
    // passes wait for the next save instead.
    if (lock.State() == RunLockState::TakenByAnother)
        return Failed(iniPath, lock.Reason() + " for longer than a save waits (" +
                                   std::to_string(kCounterLockWait.count()) + " ms)");
    // Unreadable: rewriting it would lose what it holds.
    IniFile ini;
    if (ini.Load(iniPath) == IniFile::LoadResult::Unreadable) return Failed(iniPath);
    int32_t total = count;
    if (!saved.restarted) {
        const uint32_t added = static_cast<uint32_t>(count) - static_cast<uint32_t>(saved.count);
        total = static_cast<int32_t>(static_cast<uint32_t>(ini.ReadInteger(kSection, kKey, 0)) + added);
    }
    std::string why;
    if (!ini.WriteInteger(kSection, kKey, total, &why) || !ini.Save(iniPath, &why)) return Failed(iniPath);
    saved = {count, false};
    CounterSave done;
    done.written = true;
    // Without any place for the lock the count is still written; the lock
    // must never cost it.
    if (lock.State() == RunLockState::Unavailable)
        done.lockProblem = "saved without a lock, so another Tandrel saving at the same moment may lose passes (" +
                           lock.Reason() + ")";
    return done;
}

}  // namespace velmora
