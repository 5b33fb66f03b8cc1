// A clock for a lock's wait that moves only when the waiter pauses, so that a
// test sees a wait to its end at once, and can act at a given moment of it
// (another run letting its lock go). Header-only.
#pragma once

#include <chrono>
#include <functional>

#include "platform/folders/run_lock.h"

namespace velmora::test {

class FakeLockClock : public LockWaitClock {
public:
    std::chrono::steady_clock::time_point Now() override { return start_ + elapsed; }
    void Pause(std::chrono::milliseconds pause) override
    {
        elapsed += pause;
        if (onPause) onPause(elapsed);
    }

    // The time the waiter has paused for.
    std::chrono::milliseconds elapsed{0};
    // Called after each pause with the time paused for until then.
    std::function<void(std::chrono::milliseconds)> onPause;

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace velmora::test
