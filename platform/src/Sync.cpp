/*
 * Builds an event from a mutex, a flag and a condition variable, and derives tick counts and
 * remaining wait times from the steady clock. Set changes the flag under the lock and then wakes
 * waiters. Wait tests the flag under the same lock, so a Set that comes before the Wait is not
 * lost.
 */
#include "platform/Sync.h"

#include <chrono>

namespace platform {

Event::Event(bool manualReset, bool initiallySet)
    : m_manualReset(manualReset), m_set(initiallySet)
{
}

void Event::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void Event::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::Wait(uint32_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs == kInfinite)
        m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet))
        return false;
    // Cleared before the lock is released, so one Set lets a single waiter through an auto-reset
    // event.
    if (!m_manualReset)
        m_set = false;
    return true;
}

bool Event::IsSet() const
{
    std::lock_guard lock(m_mutex);
    return m_set;
}

uint64_t GetTickCount64()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t GetTickCount()
{
    // Keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(GetTickCount64());
}

int RemainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already past gives 0 rather than a negative number; the cast truncates, so 0.9 ms
    // left also gives 0.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace platform
