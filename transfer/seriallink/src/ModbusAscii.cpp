// Request building and ASCII framing of the serial link.
#include "ModbusAscii.h"

namespace seriallink {

// Builds read and write requests as bytes closed by a checksum, turns bytes into a text frame, and
// on the way back gathers a reply from chunks and decodes it. SerialMaster::Exchange encodes the
// request, feeds the collector until it leaves Hunting and Collecting, then decodes the frame
// without its colon and tests the sum. The checksum covers the binary bytes, not the hexadecimal
// text, so it is added before encoding and tested after decoding.
std::uint8_t Lrc(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = std::uint8_t(sum + bytes[i]);
    // For 01 03 00 00 69 80 06 the sum is 0xF3, so the result is 0x0D.
    return std::uint8_t(-sum);
}

namespace {

std::vector<std::uint8_t> Head(std::uint8_t function, std::uint32_t address, std::uint8_t count)
{
    return {kSlave,
            function,
            std::uint8_t(address >> 24),
            std::uint8_t(address >> 16),
            std::uint8_t(address >> 8),
            std::uint8_t(address),
            count};
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<std::uint8_t> BuildReadRequest(std::uint32_t address, std::uint8_t count)
{
    auto bytes = Head(kFunctionRead, address, count);
    bytes.push_back(Lrc(bytes.data(), bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> BuildWriteRequest(std::uint32_t address, const std::uint8_t* data,
                                            std::uint8_t count)
{
    auto bytes = Head(kFunctionWrite, address, count);
    bytes.insert(bytes.end(), data, data + count);
    bytes.push_back(Lrc(bytes.data(), bytes.size()));
    return bytes;
}

std::string EncodeFrame(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string frame;
    frame.reserve(2 * bytes.size() + 3);
    frame += ':';
    for (const std::uint8_t b : bytes) {
        frame += digits[b >> 4];
        frame += digits[b & 0x0F];
    }
    frame += "\r\n";
    return frame;
}

bool DecodeFrame(std::string_view afterColon, std::vector<std::uint8_t>* bytes)
{
    bytes->clear();
    std::size_t i = 0;
    for (;;) {
        // On failure the pairs decoded so far stay in bytes, so the result counts only when true
        // is returned.
        if (i >= afterColon.size())
            return false;
        if (afterColon[i] == '\r')
            return true;
        if (i + 1 >= afterColon.size() || afterColon[i + 1] == '\r')
            return false;
        // Only the digits the framing uses: anything else (lower case
        // included) would otherwise decode to a wrong value that only the
        // LRC might catch.
        const int high = HexValue(afterColon[i]);
        const int low = HexValue(afterColon[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes->push_back(std::uint8_t(high << 4 | low));
        i += 2;
    }
}

// An empty vector also passes, so SerialMaster checks the reply's size before indexing it.
bool SumIsZero(const std::vector<std::uint8_t>& bytes)
{
    std::uint8_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum = std::uint8_t(sum + b);
    return sum == 0;
}

ReplyCollector::State ReplyCollector::Feed(std::string_view chunk)
{
    std::size_t i = 0;
    if (m_state == State::Hunting) {
        const std::size_t colon = chunk.find(':');
        if (colon == std::string_view::npos) {
            // A line that babbles without ever starting a frame must not keep
            // the master listening for ever.
            m_dropped += chunk.size();
            if (m_dropped > kMaxReplyChars)
                m_state = State::TooLong;
            return m_state;
        }
        m_state = State::Collecting;
        // Collecting starts at the colon itself, because Exchange strips the frame's first
        // character before decoding.
        i = colon;
    }
    // Complete and TooLong are final: later chunks change nothing, so each attempt needs a new
    // collector.
    if (m_state != State::Collecting)
        return m_state;
    for (; i < chunk.size(); ++i) {
        m_frame += chunk[i];
        // Tested before the CR LF check, so a frame whose LF is character 2101 is refused.
        if (m_frame.size() > kMaxReplyChars) {
            m_state = State::TooLong;
            break;
        }
        // Looking in m_frame rather than chunk finds a CR LF split across two chunks.
        if (m_frame.size() >= 2 && m_frame[m_frame.size() - 2] == '\r' && m_frame.back() == '\n') {
            m_state = State::Complete;
            break;
        }
    }
    return m_state;
}

} // namespace seriallink
