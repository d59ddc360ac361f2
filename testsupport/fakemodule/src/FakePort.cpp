// A scripted in-process serial port in front of a fake module.
#include "fakemodule/FakePort.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

// Runs the module inside the caller's own write: accepted characters gather in m_stream, each
// whole frame is handled at once, and the parts of its reply join m_queue for later reads. An
// empty optional in the queue marks a line error; it blocks Read until TakeLineErrors removes it,
// which keeps errors in order with the characters. After a vanish, queued parts can still be read
// before the port reports itself closed.
std::size_t FakePort::Write(const std::uint8_t* data, std::size_t count, int)
{
    if (m_closed)
        return 0;
    const std::size_t accepted = std::min(count, m_writeLimit);
    m_writeLimit -= accepted;
    const std::string text(reinterpret_cast<const char*>(data), accepted);
    m_sent += text;
    m_stream += text;
    std::string frame;
    while (FakeModule::TakeFrame(m_stream, &frame)) {
        const ReplyPlan plan = m_module.HandleFrame(frame);
        m_queue.insert(m_queue.end(), plan.parts.begin(), plan.parts.end());
        if (plan.lineError)
            m_queue.emplace_back(std::nullopt);
        if (plan.vanish)
            m_closed = true;
    }
    return accepted;
}

platform::WaitResult FakePort::WaitReadable(int)
{
    if (!m_queue.empty())
        return platform::WaitResult::Ready;
    return m_closed ? platform::WaitResult::Closed : platform::WaitResult::TimedOut;
}

long FakePort::Read(std::uint8_t* buffer, std::size_t max)
{
    if (m_queue.empty())
        return m_closed ? -1 : 0;
    if (!m_queue.front())
        return 0;   // a line error waits to be taken first
    // What does not fit in the buffer stays in front for the next read, and two chunks are never
    // joined.
    std::string& chunk = *m_queue.front();
    const std::size_t n = std::min(max, chunk.size());
    std::memcpy(buffer, chunk.data(), n);
    chunk.erase(0, n);
    if (chunk.empty())
        m_queue.pop_front();
    return long(n);
}

bool FakePort::TakeLineErrors()
{
    if (m_queue.empty() || m_queue.front())
        return false;
    m_queue.pop_front();
    return true;
}

void FakePort::PurgeInput()
{
    m_queue.clear();
}

} // namespace testsupport
