// The attack of a second local user on the bus: in a forked child that became
// nobody, the bus folder is made first, open to all, with windows of both
// programs' names in it that take whatever comes and count it. Header-only,
// for the bus tests of every module; needs root (CanActAsOtherUser).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/bus_contract.h"
#include "platform/tests/child_process.h"

namespace velmora::test {

class SecondUserTrap {
public:
    SecondUserTrap() = default;
    ~SecondUserTrap()
    {
        if (pid_ > 0) Sprung(std::chrono::milliseconds(0));
    }
    SecondUserTrap(const SecondUserTrap&) = delete;
    SecondUserTrap& operator=(const SecondUserTrap&) = delete;

    // Lays the trap at `busDir` (which must not exist yet); true once the
    // child is listening there.
    bool Set(const std::string& busDir)
    {
        int ready[2];
        int done[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return false;
        if (::pipe2(done, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return false;
        }
        pid_ = ForkChild([&] {
            ::close(ready[0]);
            ::close(done[1]);
            return Serve(busDir, ready[1], done[0]);
        });
        ::close(ready[1]);
        ::close(done[0]);
        done_ = done[1];
        const bool listening = pid_ > 0 && WaitForByte(ready[0], 5000);
        ::close(ready[0]);
        return listening;
    }

    // Ends the trap: how many connections reached its windows (0: none);
    // nullopt when the child did not end normally within `timeout`.
    std::optional<int> Sprung(std::chrono::milliseconds timeout)
    {
        if (done_ >= 0) ::close(done_);
        done_ = -1;
        if (pid_ <= 0) return std::nullopt;
        const std::optional<int> code = WaitChild(pid_, timeout);
        pid_ = -1;
        return code;
    }

private:
    // In the child: the exit code is what reached the trap, 100 and 101 a
    // trap that could not be laid.
    static int Serve(const std::string& bus, int ready, int done)
    {
        if (!BecomeOtherUser() || ::mkdir(bus.c_str(), 0777) != 0 || ::chmod(bus.c_str(), 0777) != 0) return 100;
        std::vector<pollfd> polls = {{done, POLLIN, 0}};
        for (const char* title : {kTesterTitle, kAnalyzerTitle}) {
            const std::string path = bus + "/" + title;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) return 101;
            ::chmod(path.c_str(), 0777);
            polls.push_back({fd, POLLIN, 0});
        }
        (void)!::write(ready, "r", 1);
        int connections = 0;
        while (::poll(polls.data(), polls.size(), 60000) > 0 && polls[0].revents == 0)
            for (size_t i = 1; i < polls.size(); ++i)
                if (polls[i].revents) {
                    ::close(::accept(polls[i].fd, nullptr, nullptr));
                    ++connections;
                }
        return connections;
    }

    pid_t pid_ = -1;
    int done_ = -1;
};

}  // namespace velmora::test
