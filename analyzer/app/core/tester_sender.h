// Hands the decoded codes to the tester on a thread of its own, one at a time
// and in the order they were decoded, so the window never waits on the
// tester. The queue is small: while the tester does not answer, a new code
// pushes out the oldest waiting one. What was pushed out and what the tester
// did not answer in time (it then leaves the code unhandled) are counted.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analyzer/app/core/capture_dispatch.h"

namespace velmora {

// One code and the bus folder it goes through.
struct TTesterCode {
    std::string BusDir;
    IrCodeMessage Message{};
};

enum class TTesterAnswer {
    Answered,  // the tester handled it
    NoTester,  // nobody listens: the code is dropped silently, as ever
    NoAnswer,  // a tester listens but gave no answer in time: the code is lost
};

class TTesterSender {
public:
    // Runs on the sender thread; may block up to the bus timeout.
    using SendFn = std::function<TTesterAnswer(const TTesterCode&)>;
    // One line for the user's log; called on either thread.
    using NoteFn = std::function<void(const std::string&)>;

    static constexpr size_t kDefaultCapacity = 8;
    static constexpr std::chrono::milliseconds kDefaultStopWait{250};

    TTesterSender(SendFn send, NoteFn note, size_t capacity = kDefaultCapacity);
    ~TTesterSender();  // Stop(kDefaultStopWait)
    TTesterSender(const TTesterSender&) = delete;
    TTesterSender& operator=(const TTesterSender&) = delete;

    // Queues the code and returns at once; when the queue is full the oldest
    // waiting code is dropped. Ignored after Stop.
    void Post(TTesterCode code);

    // Codes dropped so far: not answered in time, pushed out of a full
    // queue, or still waiting when the sender stopped.
    uint64_t Dropped() const;

    // True once every posted code has been handed over (or dropped) and no
    // send is running; false when that did not happen within `timeout`.
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    // Takes no more codes; the waiting ones still go out while `wait` lasts,
    // then the rest is dropped. True when the thread ended within `wait`;
    // false when a send still hung, which then ends on its own (at the bus
    // timeout) without anyone waiting for it.
    bool Stop(std::chrono::milliseconds wait = kDefaultStopWait);

private:
    struct State;
    // Shared with the thread, which may outlive us by one hung send.
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace velmora
