// Exchange of one request and its reply with the module.
#include "SerialMaster.h"

#include "ModbusAscii.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace seriallink {

namespace {

constexpr int kAttempts = 3;
// Pause after a line error before the receive queue is cleared, so that the
// rest of a garbled reply is dropped with it.
constexpr auto kLineErrorPause = std::chrono::milliseconds(20);

} // namespace

SerialMaster::Poll SerialMaster::TakeWaiting(platform::ISerialPort& port, std::string* chunk)
{
    if (port.TakeLineErrors()) {
        m_lineError = true;
        std::this_thread::sleep_for(kLineErrorPause);
        port.PurgeInput();
        port.TakeLineErrors();
        return Poll::LineError;
    }
    std::uint8_t buffer[kMaxReplyChars];
    const long n = port.Read(buffer, sizeof buffer);
    if (n <= 0)
        return Poll::Nothing;
    chunk->assign(reinterpret_cast<const char*>(buffer), std::size_t(n));
    return Poll::Data;
}

bool SerialMaster::ReceiveChunk(platform::ISerialPort& port, std::string* chunk)
{
    switch (TakeWaiting(port, chunk)) {
    case Poll::Data:
        return true;
    case Poll::LineError:
        return false;
    case Poll::Nothing:
        break;
    }
    switch (port.WaitReadable(m_timeoutMs)) {
    case platform::WaitResult::Ready:
    case platform::WaitResult::TimedOut:
        // After a time-out, one last look in case characters came at the end.
        return TakeWaiting(port, chunk) == Poll::Data;
    case platform::WaitResult::Closed:
        break;
    }
    return false;
}

bool SerialMaster::Exchange(platform::ISerialPort& port, const std::vector<std::uint8_t>& request,
                            std::vector<std::uint8_t>* reply)
{
    const std::string frame = EncodeFrame(request);
    m_attempt = 1;
    m_lineError = false;
    for (;;) {
        // Characters left from an earlier exchange (a late reply, the tail of
        // a refused one) must never be taken for the reply to this request.
        port.PurgeInput();
        if (port.Write(reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size(),
                       m_timeoutMs) != frame.size())
            return false;
        ReplyCollector collector;
        bool nothing = false;
        while (collector.GetState() == ReplyCollector::State::Hunting ||
               collector.GetState() == ReplyCollector::State::Collecting) {
            std::string chunk;
            if (!ReceiveChunk(port, &chunk)) {
                nothing = true;
                break;
            }
            collector.Feed(chunk);
        }
        if (collector.GetState() == ReplyCollector::State::TooLong)
            return false;
        if (m_lineError) {
            if (m_attempt >= kAttempts)
                return false;
            ++m_attempt;
            m_lineError = false;
            continue;
        }
        if (nothing)
            return false;
        const std::string& text = collector.Frame();
        return DecodeFrame(std::string_view(text).substr(1), reply) && SumIsZero(*reply);
    }
}

int SerialMaster::Read(platform::ISerialPort& port, std::uint32_t address, int count,
                       std::uint8_t* buffer)
{
    m_attempt = 0;
    if (count < 1 || count > 255 || !buffer)
        return 1;
    std::vector<std::uint8_t> reply;
    if (!Exchange(port, BuildReadRequest(address, std::uint8_t(count)), &reply))
        return 1;
    // An exception reply: slave, the function with bit 7 set, the exception
    // code, LRC. The module heard the request and refused it.
    if (reply.size() == 4 && reply[0] == kSlave && reply[1] == (kFunctionRead | 0x80))
        return kRefused;
    // slave, function, byte count C, C data bytes, LRC; C must be what was
    // asked, or the copy would overrun the caller's buffer.
    if (reply.size() < 4 || reply[0] != kSlave || reply[1] != kFunctionRead || reply[2] != count ||
        reply.size() != std::size_t(count) + 4)
        return 1;
    std::memcpy(buffer, reply.data() + 3, std::size_t(count));
    return 0;
}

int SerialMaster::Write(platform::ISerialPort& port, std::uint32_t address, int count,
                        const std::uint8_t* buffer)
{
    m_attempt = 0;
    if (count < 1 || count > 255 || !buffer)
        return 1;
    std::vector<std::uint8_t> reply;
    if (!Exchange(port, BuildWriteRequest(address, buffer, std::uint8_t(count)), &reply))
        return 1;
    // The function byte tells the answer: the echo of the request, or the
    // same with bit 7 set for an exception. A reply too short to hold it is
    // no answer.
    if (reply.size() < 2)
        return 1;
    return (reply[1] & 0x80) ? kRefused : 0;
}

} // namespace seriallink
