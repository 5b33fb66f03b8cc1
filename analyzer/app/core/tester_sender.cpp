/*
 * Runs one worker thread that takes codes off a bounded queue and calls the send function with the
 * lock released. Post, Stop, WaitIdle and Dropped share State under one mutex: the worker is busy
 * around each send and its note, then signals idle; Stop sets a deadline and joins the worker, or
 * detaches it when a send hangs. Drops are counted per stretch without an answer, giving one log
 * line as a stretch starts and one as it ends.
 */
#include "analyzer/app/core/tester_sender.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

std::string CountText(uint64_t n)
{
    return std::to_string(n) + (n == 1 ? " code" : " codes");
}

constexpr const char* kNotAnsweringText =
    "the tester does not answer: codes it does not take in time are dropped, and the oldest waiting ones";

}  // namespace

struct TTesterSender::State {
    SendFn send;
    NoteFn note;
    size_t capacity = kDefaultCapacity;

    std::mutex mutex;
    std::condition_variable wake;  // a code waits, or we stop
    std::condition_variable idle;  // a send ended, or the thread did
    std::deque<TTesterCode> queue;
    bool busy = false;
    bool stopping = false;
    bool ended = false;
    Clock::time_point stopDeadline{};
    uint64_t dropped = 0;
    uint64_t droppedSinceAnswer = 0;  // in the current stretch without an answer

    void Note(const std::string& text) const
    {
        if (!text.empty() && note) note(text);
    }

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Leaves on stopping with an empty queue, or at the stop deadline while codes still
            // wait; those are dropped below.
            if (queue.empty() || (stopping && Clock::now() >= stopDeadline)) break;
            const TTesterCode code = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            // Sending outside the lock lets Post and WaitIdle go on while the tester blocks; with
            // no send function every code counts as NoTester.
            const TTesterAnswer answer = send ? send(code) : TTesterAnswer::NoTester;
            lock.lock();
            std::string text;
            if (answer == TTesterAnswer::NoAnswer) {
                // The tester leaves a code unhandled once its sender stopped waiting.
                ++dropped;
                // Only the first drop of a stretch writes the warning, so a silent tester gives
                // one line, not one per code.
                if (++droppedSinceAnswer == 1) text = kNotAnsweringText;
            } else if (droppedSinceAnswer > 0) {
                text = (answer == TTesterAnswer::Answered ? "the tester answers again; "
                                                           : "the tester is gone; ") +
                       CountText(droppedSinceAnswer) + " dropped while it did not answer";
                droppedSinceAnswer = 0;
            }
            // Still busy until the note is out, so an idle sender has said everything.
            lock.unlock();
            Note(text);
            lock.lock();
            busy = false;
            idle.notify_all();
        }
        // Codes left at the deadline are counted as dropped; busy stays set while the note goes
        // out, so WaitIdle cannot report idle before it.
        const uint64_t left = queue.size();
        queue.clear();
        dropped += left;
        busy = true;
        lock.unlock();
        if (left > 0) Note(CountText(left) + " for the tester dropped at close");
        lock.lock();
        busy = false;
        ended = true;
        idle.notify_all();
    }
};

TTesterSender::TTesterSender(SendFn send, NoteFn note, size_t capacity) : state_(std::make_shared<State>())
{
    state_->send = std::move(send);
    state_->note = std::move(note);
    // A capacity of 0 becomes 1, so Post always has a slot after pushing out the oldest code.
    state_->capacity = std::max<size_t>(capacity, 1);
    // The thread gets its own copy of the shared pointer, so the State outlives the sender when
    // Stop detaches a hung send.
    thread_ = std::thread([state = state_] { state->Run(); });
}

TTesterSender::~TTesterSender()
{
    Stop();
}

void TTesterSender::Post(TTesterCode code)
{
    std::string text;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        // A full queue loses its oldest code, counted in the same stretch as unanswered ones.
        if (state_->queue.size() >= state_->capacity) {
            state_->queue.pop_front();
            ++state_->dropped;
            if (++state_->droppedSinceAnswer == 1) text = kNotAnsweringText;
        }
        state_->queue.push_back(std::move(code));
        state_->wake.notify_one();
    }
    state_->Note(text);
}

uint64_t TTesterSender::Dropped() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

bool TTesterSender::WaitIdle(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->idle.wait_for(lock, timeout, [this] { return state_->queue.empty() && !state_->busy; });
}

bool TTesterSender::Stop(std::chrono::milliseconds wait)
{
    bool ended = false;
    uint64_t left = 0;
    {
        std::unique_lock lock(state_->mutex);
        // A second Stop finds the thread joined or detached and only reports whether the worker
        // has ended by now.
        if (!thread_.joinable()) return state_->ended;  // stopped before
        if (!state_->stopping) {
            state_->stopping = true;
            state_->stopDeadline = Clock::now() + wait;
            state_->wake.notify_all();
        }
        // Waits for Run to set ended; the same wait covers the drain, so queued codes get at most
        // `wait` to go out.
        ended = state_->idle.wait_for(lock, wait, [this] { return state_->ended; });
        if (!ended) {
            // The hung send keeps the thread; what waits behind it is given up now.
            left = state_->queue.size();
            state_->queue.clear();
            state_->dropped += left;
        }
    }
    if (left > 0) state_->Note(CountText(left) + " for the tester dropped at close");
    if (ended)
        thread_.join();
    else
        thread_.detach();  // it holds its own share of the state
    return ended;
}

}  // namespace velmora
