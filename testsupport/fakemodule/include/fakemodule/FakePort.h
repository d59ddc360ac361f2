#pragma once
// An in-process serial port wired to a FakeModule: what is written reaches
// the module at once, each part of its reply comes out of one read, and the
// line errors a pseudo-terminal cannot produce (Fault::LineError) are
// reported through TakeLineErrors. Nothing ever waits: a read with nothing
// queued is a time-out at once.
#include "fakemodule/FakeModule.h"
#include "platform/SerialPort.h"

#include <deque>
#include <limits>
#include <optional>
#include <string>

namespace testsupport {

class FakePort final : public platform::ISerialPort {
public:
    explicit FakePort(FakeModule& module) noexcept : m_module(module) {}

    // Every character written to the port so far.
    const std::string& Sent() const noexcept { return m_sent; }
    // Accept only this many more characters; further writes stop short (a
    // line that fails part-way through a request).
    void LimitWrites(std::size_t characters) noexcept { m_writeLimit = characters; }
    // Characters that arrive with the next read, before any reply.
    void Inject(std::string characters) { m_queue.push_back(std::move(characters)); }

    std::size_t Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    platform::WaitResult WaitReadable(int timeoutMs) override;
    long Read(std::uint8_t* buffer, std::size_t max) override;
    bool TakeLineErrors() override;
    void PurgeOutput() override {}
    void PurgeInput() override;

private:
    FakeModule& m_module;
    std::string m_sent;
    std::string m_stream;   // written, not yet a whole frame
    // What the line delivers, in order: chunks of characters, one per read,
    // and line errors (empty entries), each reported once what came before
    // it was read.
    std::deque<std::optional<std::string>> m_queue;
    std::size_t m_writeLimit = std::numeric_limits<std::size_t>::max();
    bool m_closed = false;
};

} // namespace testsupport
