#pragma once
// Serial ports over termios and poll(): a port is named by its device name
// under /dev ("ttyS0", "ttyUSB0", "pts/3"), at most 7 characters.
// ISerialPort is what a link protocol needs from a port, so that tests can
// put a scripted port in place of a device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Parity { None, Even, Odd };

struct SerialSettings {
    unsigned baud = 115200;
    int dataBits = 7;   // 5..8
    Parity parity = Parity::Even;
    int stopBits = 1;   // 1 or 2
    bool parityCheck = true;   // report received parity errors as line errors
    bool dtr = true;    // DTR line raised
    bool rts = false;   // RTS line raised
    // No hardware or software flow control is ever set.
};

enum class WaitResult {
    Ready,      // characters are waiting
    TimedOut,   // nothing arrived in time
    Closed,     // the line is gone (hang-up, device removed)
};

class ISerialPort {
public:
    virtual ~ISerialPort() = default;

    // Sends the bytes; each character must find room within timeoutMs of the
    // previous one. Returns how many were sent (fewer on time-out or loss).
    virtual std::size_t Write(const std::uint8_t* data, std::size_t count, int timeoutMs) = 0;
    // Waits at most timeoutMs for received characters.
    virtual WaitResult WaitReadable(int timeoutMs) = 0;
    // Reads at most max waiting characters without waiting; -1 when the line
    // is gone.
    virtual long Read(std::uint8_t* buffer, std::size_t max) = 0;
    // True when the line reported parity, framing or overrun errors since the
    // last call.
    virtual bool TakeLineErrors() = 0;
    // Drops what is queued for sending and what was received.
    virtual void PurgeOutput() = 0;
    virtual void PurgeInput() = 0;
};

// A serial device opened for exclusive use, in raw mode.
class SerialPort final : public ISerialPort {
public:
    // Opens /dev/<name> with the settings. Returns null and a reason (in
    // English, for logs) when the name is not a device name, the device does
    // not exist, is not a terminal, or refuses a setting. Modem-line calls
    // that the device does not support (a pseudo-terminal) count as done.
    static std::unique_ptr<SerialPort> Open(std::string_view name, const SerialSettings& settings,
                                            std::string* reason = nullptr);
    // The open device of that descriptor, held by someone else: used as it
    // is set, never closed nor given back by this object. Null when the
    // descriptor is not a terminal.
    static std::unique_ptr<SerialPort> Borrow(int fd);
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int Handle() const noexcept { return m_fd; }

    std::size_t Write(const std::uint8_t* data, std::size_t count, int timeoutMs) override;
    WaitResult WaitReadable(int timeoutMs) override;
    // Characters received and not read yet.
    std::size_t Available();
    long Read(std::uint8_t* buffer, std::size_t max) override;
    // The carrier-detect line: on or off; none when the device has no
    // modem lines (a pseudo-terminal).
    std::optional<bool> CarrierDetect() const;
    bool TakeLineErrors() override;
    void PurgeOutput() override;
    void PurgeInput() override;

private:
    explicit SerialPort(int fd) noexcept : m_fd(fd) {}
    bool Configure(const SerialSettings& settings, std::string* reason);

    int m_fd = -1;
    bool m_owned = true;          // closed with this object
    bool m_countsKnown = false;   // the driver keeps line-error counters
    std::uint64_t m_errorCount = 0;
};

// True when the line of an open descriptor is gone (hung up, device
// removed), whether or not characters it received are still waiting.
bool IsLineGone(int fd);

// The longest port name.
inline constexpr size_t kSerialPortNameMax = 127;

// The device of a valid port name, else empty. A port name is 1 to
// kSerialPortNameMax characters from letters, digits, '_', '-', '.' and '/',
// without "..": the device's name under /dev ("ttyS0", "pts/3",
// "serial/by-id/..."), which gives "/dev/<name>", or the device's full path
// ("/dev/pts/3"), given as it is.
std::string SerialDevicePath(std::string_view name);
// Whether a name typed for a port is a port name (see SerialDevicePath):
// the one check wherever a port is typed.
inline bool IsSerialPortName(std::string_view name)
{
    return !SerialDevicePath(name).empty();
}

// Why the port of that name cannot be opened for a link: 0 when it can (it
// is opened without waiting and closed at once), else the errno of the
// open: ENOENT for a name that is no port name, ENOTTY for a device that is
// no terminal, EBUSY for a port another program holds.
int SerialPortOpenError(std::string_view name);

// The serial devices under devDir (ttyS*, ttyUSB*, ttyACM*, ttyAMA*, rfcomm*)
// whose names fit a port name, in natural order (ttyS2 before ttyS10). A
// device that sysfs (under sysClassTty) shows without hardware behind it
// (no "device" link, or a UART "type" of 0) is left out when sysfs knows it.
std::vector<std::string> ListSerialPorts(const std::string& devDir = "/dev",
                                         const std::string& sysClassTty = "/sys/class/tty");

} // namespace platform
