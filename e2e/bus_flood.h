// A connection flood against one name on the bus, as a misbehaving program of
// the same user makes it: several processes, each opening its share of
// connections as fast as the receiver lets it, sending nothing and holding
// every one until told to stop.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora::test {

class BusFlood {
public:
    BusFlood() = default;
    ~BusFlood();
    BusFlood(const BusFlood&) = delete;
    BusFlood& operator=(const BusFlood&) = delete;

    // Starts `processes` flooders of `perProcess` connections each on the
    // socket `path`, as fast as they can or spread evenly over `spread`; each
    // gives up after `limit`.
    bool Start(const std::string& path, int processes, int perProcess, std::chrono::milliseconds spread,
               std::chrono::milliseconds limit, std::string* error);
    // True once every flooder has made its connections or given up; waits up
    // to `wait` for that.
    bool Done(std::chrono::milliseconds wait);
    // Connections made so far by the flooders that are done.
    long Connections() const { return connections_; }
    // The flooders close their connections and end.
    void Stop();

private:
    struct Flooder {
        pid_t pid = -1;
        int report = -1;  // their count arrives here
        int stop = -1;    // closed to stop them
        bool done = false;
    };
    std::vector<Flooder> flooders_;
    long connections_ = 0;
};

// Lowers (or raises) the descriptor limit of a running process.
bool SetDescriptorLimit(pid_t pid, long limit, std::string* error);
// Descriptors the process holds now; -1 when it cannot be read.
long OpenDescriptors(pid_t pid);
// CPU time (user and system) the process has used, in clock ticks; -1 when unknown.
long long CpuTicks(pid_t pid);

}  // namespace velmora::test
