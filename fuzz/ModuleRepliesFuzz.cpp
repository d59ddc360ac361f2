// The module's replies on the serial line: the input is what the module
// sends back, in chunks whose sizes the input's first byte sets. A read and
// a write are exchanged over a port that delivers it; the buffer of a read
// is only ever written within its count.
#include "SerialMaster.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

class ReplyPort final : public platform::ISerialPort {
public:
    ReplyPort(const uint8_t* data, size_t size, size_t chunk) : m_data(data), m_size(size), m_chunk(chunk) {}

    size_t Write(const uint8_t*, size_t count, int) override { return count; }
    platform::WaitResult WaitReadable(int) override
    {
        return m_pos < m_size ? platform::WaitResult::Ready : platform::WaitResult::TimedOut;
    }
    long Read(uint8_t* buffer, size_t max) override
    {
        const size_t n = std::min({max, m_chunk, m_size - m_pos});
        std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        return static_cast<long>(n);
    }
    bool TakeLineErrors() override { return false; }
    void PurgeOutput() override {}
    void PurgeInput() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_chunk;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t chunk = 1 + data[0] % 64;
    const int count = 1 + data[1] % 255;
    data += 2;
    size -= 2;
    seriallink::SerialMaster master(0);
    {
        ReplyPort port(data, size, chunk);
        std::array<uint8_t, 256 + 16> buffer;
        buffer.fill(0xA5);
        master.Read(port, 0x6980, count, buffer.data());
        for (size_t k = static_cast<size_t>(count); k < buffer.size(); ++k)
            if (buffer[k] != 0xA5)
                __builtin_trap();
    }
    {
        ReplyPort port(data, size, chunk);
        std::array<uint8_t, 255> valeurs{};
        master.Write(port, 0x2A00, count, valeurs.data());
    }
    return 0;
}
