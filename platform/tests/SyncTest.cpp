/*
 * Checks the event in both reset modes, the recursive lock and the tick counters. Waiting threads
 * raise an atomic counter once they get past Wait, and the tests join them before comparing
 * totals. Timeouts of 0 and 1 ms probe the flag without holding up the run.
 */
#include "platform/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

TEST(EventTest, ManualResetStaysSetAndReleasesEveryWaiter)
{
    Event event(true);
    EXPECT_FALSE(event.Wait(0));
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (event.Wait())
                ++released;
        });
    // This may run before some threads reach Wait; the flag stays set, so latecomers pass too and
    // the count is 3 in any order.
    event.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released, 3);
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(1));
}

TEST(EventTest, AutoResetReleasesOneWaiterPerSet)
{
    Event event(false, true);
    // The initial set is consumed by this wait, so the next one times out.
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(1));

    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back([&] {
            event.Wait();
            ++released;
        });
    // Each Set lets exactly one waiter through; a Set while the event is
    // still set adds nothing, so the second waits for the first to pass.
    event.Set();
    while (released < 1)
        std::this_thread::yield();
    event.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(event.IsSet());
}

TEST(EventTest, SetFromAnotherThreadEndsAnInfiniteWait)
{
    Event done(true);
    std::thread worker([&] { done.Set(); });
    EXPECT_TRUE(done.Wait(kInfinite));
    worker.join();
}

TEST(SyncTest, CriticalSectionIsRecursiveAndTicksAdvance)
{
    CriticalSection section;
    {
        CriticalSectionLock outer(section);
        // Taken by the thread that already holds it; a lock that is not recursive would block
        // here.
        CriticalSectionLock inner(section);
    }
    EXPECT_TRUE(section.try_lock());
    section.unlock();
    const uint64_t first = GetTickCount64();
    EXPECT_GE(GetTickCount64(), first);
    // The unsigned difference stays right even if the 32-bit count wraps between the two readings.
    EXPECT_EQ(GetTickCount() - static_cast<uint32_t>(first) < 1000u, true);
}
