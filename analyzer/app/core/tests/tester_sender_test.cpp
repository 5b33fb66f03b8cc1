#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "analyzer/app/core/tester_sender.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr auto kLong = 10s;  // never reached unless something hangs

TTesterCode Code(int key) { return {"bus", EncodeIrCodeMessage({key, 0, "NEC"})}; }

// Stands for the tester: takes each code, then waits while held, and
// answers what `answer` says at that moment.
class FakeTester {
public:
    TTesterAnswer Take(const TTesterCode& code)
    {
        std::unique_lock lock(mutex_);
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_, inFlight_);
        keys_.push_back(code.Message[0]);
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        --inFlight_;
        return answer_;
    }
    void Hold(bool held, TTesterAnswer answer)
    {
        const std::lock_guard lock(mutex_);
        held_ = held;
        answer_ = answer;
        changed_.notify_all();
    }
    bool WaitForKeys(size_t n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kLong, [&] { return keys_.size() >= n; });
    }
    std::vector<int> Keys()
    {
        const std::lock_guard lock(mutex_);
        return keys_;
    }
    int MaxInFlight()
    {
        const std::lock_guard lock(mutex_);
        return maxInFlight_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> keys_;
    bool held_ = false;
    TTesterAnswer answer_ = TTesterAnswer::Answered;
    int inFlight_ = 0, maxInFlight_ = 0;
};

struct Notes {
    std::mutex mutex;
    std::vector<std::string> lines;
    TTesterSender::NoteFn Fn()
    {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(mutex);
        return lines;
    }
};

// The tester is shared with the sender's thread, which may outlive the test's
// sender object by one hung send.
TTesterSender::SendFn SendTo(const std::shared_ptr<FakeTester>& tester)
{
    return [tester](const TTesterCode& code) { return tester->Take(code); };
}

TEST(TesterSender, CodesGoOutInOrderOneAtATimeWhetherOrNotATesterListens)
{
    for (const TTesterAnswer answer : {TTesterAnswer::Answered, TTesterAnswer::NoTester}) {
        auto tester = std::make_shared<FakeTester>();
        tester->Hold(false, answer);
        Notes notes;
        TTesterSender sender(SendTo(tester), notes.Fn(), 32);
        std::vector<int> posted;
        for (int key = 1; key <= 20; ++key) {
            sender.Post(Code(key));
            posted.push_back(key);
        }
        ASSERT_TRUE(sender.WaitIdle(kLong));
        EXPECT_EQ(tester->Keys(), posted);
        EXPECT_EQ(tester->MaxInFlight(), 1);
        // No tester is no fault: its codes are not counted as dropped.
        EXPECT_EQ(sender.Dropped(), 0u);
        EXPECT_TRUE(notes.Lines().empty());
    }
}

TEST(TesterSender, WhileTheTesterDoesNotAnswerTheOldestWaitingCodesAreDroppedAndCounted)
{
    auto tester = std::make_shared<FakeTester>();
    tester->Hold(true, TTesterAnswer::NoAnswer);
    Notes notes;
    TTesterSender sender(SendTo(tester), notes.Fn(), 4);
    sender.Post(Code(1));
    ASSERT_TRUE(tester->WaitForKeys(1));
    // Post returns although the tester hangs; 2 to 7 are pushed out by 8 to 11.
    for (int key = 2; key <= 11; ++key) sender.Post(Code(key));
    EXPECT_EQ(sender.Dropped(), 6u);
    ASSERT_EQ(notes.Lines().size(), 1u);  // once per stretch, not once per code
    EXPECT_NE(notes.Lines()[0].find("does not answer"), std::string::npos) << notes.Lines()[0];

    tester->Hold(false, TTesterAnswer::Answered);
    ASSERT_TRUE(sender.WaitIdle(kLong));
    EXPECT_EQ(tester->Keys(), (std::vector<int>{1, 8, 9, 10, 11}));
    EXPECT_EQ(sender.Dropped(), 6u);
    const std::vector<std::string> lines = notes.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("6 codes dropped"), std::string::npos) << lines[1];
}

// The tester leaves a code unhandled when its send gave up, so each one is
// counted and said with the stretch, beside those pushed out of the queue.
TEST(TesterSender, ACodeTheTesterDidNotAnswerInTimeIsCountedDropped)
{
    auto tester = std::make_shared<FakeTester>();
    tester->Hold(false, TTesterAnswer::NoAnswer);
    Notes notes;
    TTesterSender sender(SendTo(tester), notes.Fn());
    sender.Post(Code(1));
    sender.Post(Code(2));
    ASSERT_TRUE(sender.WaitIdle(kLong));
    EXPECT_EQ(sender.Dropped(), 2u);
    ASSERT_EQ(notes.Lines().size(), 1u);
    EXPECT_NE(notes.Lines()[0].find("does not answer"), std::string::npos) << notes.Lines()[0];

    tester->Hold(false, TTesterAnswer::Answered);
    sender.Post(Code(3));
    ASSERT_TRUE(sender.WaitIdle(kLong));
    EXPECT_EQ(tester->Keys(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sender.Dropped(), 2u);
    ASSERT_EQ(notes.Lines().size(), 2u);
    EXPECT_NE(notes.Lines()[1].find("answers again; 2 codes dropped"), std::string::npos) << notes.Lines()[1];
}

TEST(TesterSender, StopSendsWhatWaitsWithinItsWaitAndNeverHangsOnATester)
{
    {  // A healthy tester gets the waiting codes before the thread ends.
        auto tester = std::make_shared<FakeTester>();
        TTesterSender sender(SendTo(tester), nullptr);
        for (int key = 1; key <= 3; ++key) sender.Post(Code(key));
        EXPECT_TRUE(sender.Stop(kLong));
        sender.Post(Code(4));  // too late
        EXPECT_EQ(tester->Keys(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(sender.Dropped(), 0u);
    }
    {  // A hung tester: Stop gives up after its wait; the send ends on its own.
        auto tester = std::make_shared<FakeTester>();
        tester->Hold(true, TTesterAnswer::NoAnswer);
        Notes notes;
        TTesterSender sender(SendTo(tester), notes.Fn());
        sender.Post(Code(1));
        ASSERT_TRUE(tester->WaitForKeys(1));
        sender.Post(Code(2));
        sender.Post(Code(3));
        EXPECT_FALSE(sender.Stop(20ms));
        EXPECT_EQ(sender.Dropped(), 2u);  // said at once: the process may end before the send does
        ASSERT_FALSE(notes.Lines().empty());
        EXPECT_NE(notes.Lines().back().find("2 codes for the tester dropped at close"), std::string::npos);
        tester->Hold(false, TTesterAnswer::NoAnswer);
        ASSERT_TRUE(sender.WaitIdle(kLong));
        EXPECT_EQ(tester->Keys(), std::vector<int>{1});
        EXPECT_EQ(sender.Dropped(), 3u);  // the hung one ended unanswered: lost too
        EXPECT_TRUE(sender.Stop(20ms));  // stopped before: it only says how that ended
    }
}

}  // namespace
}  // namespace velmora
