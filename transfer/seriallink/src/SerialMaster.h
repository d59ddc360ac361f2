#pragma once
// One read or write of module memory over a serial port: the request is
// framed, sent, and the reply collected, decoded and checked. A line error
// seen while receiving makes the master send the request again, three
// attempts in all; any other failure ends the exchange at once.
#include "platform/SerialPort.h"

#include <cstdint>

namespace seriallink {

class SerialMaster {
public:
    // timeoutMs bounds the wait for each character sent and each chunk received.
    explicit SerialMaster(int timeoutMs) noexcept : m_timeoutMs(timeoutMs) {}

    // Reads count (1..255) bytes at address into buffer. The buffer is
    // written only when the reply is right and carries exactly count bytes.
    // Returns 0, 2 when the module answered with an exception reply, or 1.
    int Read(platform::ISerialPort& port, std::uint32_t address, int count, std::uint8_t* buffer);
    // Writes count (1..255) bytes at address. Returns 0 when the module
    // echoed the request, 2 on an exception reply, 1 on any other failure.
    int Write(platform::ISerialPort& port, std::uint32_t address, int count,
              const std::uint8_t* buffer);

    // Attempts made by the last read or write (1..3).
    int Attempts() const noexcept { return m_attempt; }

    // Result of a read or write that the module refused.
    static constexpr int kRefused = 2;

private:
    // Sends the request and gathers the decoded reply with a right LRC.
    bool Exchange(platform::ISerialPort& port, const std::vector<std::uint8_t>& request,
                  std::vector<std::uint8_t>* reply);
    // One chunk of received characters; false when nothing came.
    bool ReceiveChunk(platform::ISerialPort& port, std::string* chunk);
    // The line-error check and the read of what is waiting.
    enum class Poll { Data, Nothing, LineError };
    Poll TakeWaiting(platform::ISerialPort& port, std::string* chunk);

    int m_timeoutMs;
    int m_attempt = 0;
    bool m_lineError = false;
};

} // namespace seriallink
