#pragma once
// Threads' meeting points: an event that is set and waited on, a recursive
// critical section, and a millisecond tick count.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// A wait without an end.
inline constexpr uint32_t kInfinite = 0xFFFFFFFF;

// An event: a manual-reset event stays set until Reset and releases every
// waiter; an auto-reset event releases one waiter and returns to unset.
class Event {
public:
    explicit Event(bool manualReset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Waits until the event is set or timeoutMs milliseconds have passed
    // (kInfinite: no limit); true when the event was set.
    bool Wait(uint32_t timeoutMs = kInfinite);
    // The state without waiting or consuming it.
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    const bool m_manualReset;
    bool m_set;
};

// A lock that the thread holding it may take again.
using CriticalSection = std::recursive_mutex;
using CriticalSectionLock = std::lock_guard<std::recursive_mutex>;

// Milliseconds of a steady clock; the 32-bit form wraps after about 49 days,
// so compare ticks by subtraction.
uint32_t GetTickCount();
uint64_t GetTickCount64();

// Milliseconds left until a deadline of the steady clock, never negative.
int RemainingMs(std::chrono::steady_clock::time_point deadline);

} // namespace platform
