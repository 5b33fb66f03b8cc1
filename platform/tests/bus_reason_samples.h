// One reason of each kind the bus gives at start, naming what a user meets:
// the bus folder under /run/user, and for a path too long one of ordinary
// folder names. For the tests of the windows' notices. Header-only.
#pragma once

#include <string>
#include <vector>

#include "platform/bus/bus_reason.h"

namespace velmora::test {

inline std::vector<BusReason> BusReasonSamples(const std::string& title)
{
    const std::string folder = "/run/user/1000/velmora-bus";
    const std::string deep = "/home/someone/projects/remote-controls/test-bench/run/a-folder-of-the-tests/velmora-bus";
    std::vector<BusReason> reasons;
    for (size_t i = 1; i < kBusRefusalCount; ++i) {
        BusReason reason{static_cast<BusRefusal>(i), folder + "/" + title, 65534};
        if (reason.kind >= BusRefusal::kCannotCreateFolder && reason.kind <= BusRefusal::kFolderMode) reason.path = folder;
        if (reason.kind == BusRefusal::kFolderOpenToOthers) reason.number = 0777;
        if (reason.kind == BusRefusal::kFolderMode) reason.number = 0500;
        if (reason.kind == BusRefusal::kBadTitle) reason.path = title;
        if (reason.kind == BusRefusal::kPathTooLong) reason.path = deep + "/" + title;
        reasons.push_back(reason);
    }
    return reasons;
}

}  // namespace velmora::test
