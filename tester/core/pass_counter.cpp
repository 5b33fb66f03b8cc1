#include "tester/core/pass_counter.h"

#include "platform/ini_file.h"

namespace velmora {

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
    return ini.ReadInteger("Total", "TestCount", 0);
}

bool SaveTestCount(const std::string& iniPath, int32_t count, std::string* error)
{
    IniFile ini;
    if (ini.Load(iniPath) == IniFile::LoadResult::Unreadable) {
        // Rewriting a file we could not read would lose what it holds.
        if (error) *error = "Unable to write to " + iniPath;
        return false;
    }
    std::string why;
    if (!ini.WriteInteger("Total", "TestCount", count, &why) || !ini.Save(iniPath, &why)) {
        if (error) *error = "Unable to write to " + iniPath;
        return false;
    }
    return true;
}

}  // namespace velmora
