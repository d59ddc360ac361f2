// Serial ports over termios, poll() and the tty ioctls.
#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Sync.h"

namespace platform {

namespace {

void SetReason(std::string* reason, const std::string& text)
{
    if (reason)
        *reason = text;
}

// Reads errno when called, so use it straight after the call that failed.
std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// A pseudo-terminal or a simple driver has no modem lines nor counters:
// such refusals mean "not supported", not "failed".
bool NotSupported(int error)
{
    return error == ENOTTY || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Slave sides of pseudo-terminals have majors 136 to 143.
bool IsPseudoTerminal(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

// termios takes its own B constants instead of plain numbers, so the table is also the list of
// accepted speeds. The output is left untouched when the speed is not in it.
bool SpeedFor(unsigned baud, speed_t* speed)
{
    static const struct {
        unsigned baud;
        speed_t speed;
    } table[] = {
        {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
        {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto& entry : table) {
        if (entry.baud == baud) {
            *speed = entry.speed;
            return true;
        }
    }
    return false;
}

// poll() on one descriptor, restarted after signals until the deadline.
int PollOne(int fd, short events, int timeoutMs, short* revents)
{
    // The deadline is fixed once, before the loop: a stream of signals then shortens the remaining
    // wait instead of starting it anew.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, RemainingMs(deadline));
        if (n >= 0) {
            *revents = p.revents;
            return n;
        }
        if (errno != EINTR)
            return -1;
    }
}

// Adds up the driver's parity, framing and overrun counts. The casts keep a counter that has
// passed the int range from being subtracted. The sum serves only for comparison with an earlier
// one.
bool ReadLineErrorCount(int fd, std::uint64_t* count)
{
    serial_icounter_struct counters{};
    if (::ioctl(fd, TIOCGICOUNT, &counters) != 0)
        return false;
    *count = std::uint64_t(unsigned(counters.parity)) + unsigned(counters.frame) +
             unsigned(counters.overrun) + unsigned(counters.buf_overrun);
    return true;
}

} // namespace

// Returns an empty string for a refused name. Excluding ".." keeps a relative name from climbing
// out of /dev; "ttyS0" becomes "/dev/ttyS0".
std::string SerialDevicePath(std::string_view name)
{
    if (name.empty() || name.size() > kSerialPortNameMax || name.find("..") != std::string_view::npos)
        return {};
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok)
            return {};
    }
    // A full path names the device itself.
    if (name.front() == '/')
        return std::string(name);
    return "/dev/" + std::string(name);
}

// Tries the port and closes it again: 0 when it opens and is a terminal, otherwise an errno value.
// A name refused by SerialDevicePath counts as ENOENT. The result describes that moment only, and
// a later Open can still fail.
int SerialPortOpenError(std::string_view name)
{
    const std::string path = SerialDevicePath(name);
    if (path.empty())
        return ENOENT;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int erreur = ::isatty(fd) ? 0 : ENOTTY;
    ::close(fd);
    return erreur;
}

std::unique_ptr<SerialPort> SerialPort::Open(std::string_view name, const SerialSettings& settings,
                                             std::string* reason)
{
    const std::string path = SerialDevicePath(name);
    if (path.empty()) {
        SetReason(reason, "not a port name: " + std::string(name));
        return nullptr;
    }
    // Existing devices only (no O_CREAT); never becomes our controlling
    // terminal; non-blocking so that every wait is our own bounded poll().
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, ErrnoText(path.c_str()));
        return nullptr;
    }
    // From here on the port object owns the descriptor, so the early returns below close it.
    std::unique_ptr<SerialPort> port(new SerialPort(fd));
    if (!::isatty(fd)) {
        SetReason(reason, path + " is not a terminal");
        return nullptr;
    }
    // No sharing: nobody else may open the device while we hold it.
    if (::ioctl(fd, TIOCEXCL) != 0 && !NotSupported(errno)) {
        SetReason(reason, ErrnoText("exclusive use"));
        return nullptr;
    }
    if (!port->Configure(settings, reason))
        return nullptr;
    // The counters run on from earlier use of the device, so their present value becomes the
    // baseline and old errors are not reported as new.
    port->m_countsKnown = ReadLineErrorCount(fd, &port->m_errorCount);
    // Purging follows Configure, so characters received under the former speed or framing are
    // thrown away too.
    port->PurgeOutput();
    port->PurgeInput();
    return port;
}

// Starts from the current settings and changes only the bits that matter here, leaving the rest as
// the driver had them. On failure the reason is filled in, but the settings may already have been
// applied, as the modem lines come last.
bool SerialPort::Configure(const SerialSettings& settings, std::string* reason)
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        SetReason(reason, ErrnoText("reading line settings"));
        return false;
    }
    speed_t speed{};
    // Checked before anything is applied. The 5 to 8 range also guards the index into sizes below.
    if (!SpeedFor(settings.baud, &speed) || settings.dataBits < 5 || settings.dataBits > 8 ||
        (settings.stopBits != 1 && settings.stopBits != 2)) {
        SetReason(reason, "unsupported line settings");
        return false;
    }
    // Raw binary input: no break or character translation, no software flow
    // control; parity checked when asked, errored characters kept (they are
    // counted by the driver and seen as line errors).
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                             IXOFF | IXANY | IGNPAR);
    if (settings.parityCheck && settings.parity != Parity::None)
        tio.c_iflag |= INPCK;
    else
        tio.c_iflag &= ~tcflag_t(INPCK);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Cleared first because the bits below are only added. The character size is a field of
    // several bits: asking for 5 after 8 would otherwise leave 8 in force.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // CREAD turns the receiver on; CLOCAL makes the driver ignore the carrier line, so a port
    // without carrier still works.
    tio.c_cflag |= sizes[settings.dataBits - 5] | CREAD | CLOCAL;
    if (settings.parity != Parity::None)
        tio.c_cflag |= PARENB;
    if (settings.parity == Parity::Odd)
        tio.c_cflag |= PARODD;
    if (settings.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    // With both at 0 a read returns at once, even with nothing waiting. Read has to interpret the
    // resulting 0 with this in mind.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        SetReason(reason, "unsupported speed");
        return false;
    }
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        // A pseudo-terminal always carries 8 bits without parity; the C
        // library reports the ignored character size and parity as EINVAL
        // although everything else was applied.
        termios applied{};
        // errno is tested first, before the calls after it can change it. The settings are then
        // read back, and the failure is forgiven only if the flags and speed a pseudo-terminal
        // does honour are as requested.
        const bool ptyOnly = errno == EINVAL && IsPseudoTerminal(m_fd) &&
                             ::tcgetattr(m_fd, &applied) == 0 &&
                             applied.c_iflag == tio.c_iflag && applied.c_oflag == tio.c_oflag &&
                             applied.c_lflag == tio.c_lflag &&
                             ::cfgetospeed(&applied) == speed;
        if (!ptyOnly) {
            SetReason(reason, ErrnoText("setting line settings"));
            return false;
        }
    }
    // TIOCMBIS and TIOCMBIC raise or lower just the lines named in the mask, so DTR and RTS are
    // set without disturbing each other.
    const int dtr = TIOCM_DTR;
    if (::ioctl(m_fd, settings.dtr ? TIOCMBIS : TIOCMBIC, &dtr) != 0 && !NotSupported(errno)) {
        SetReason(reason, ErrnoText("DTR line"));
        return false;
    }
    const int rts = TIOCM_RTS;
    if (::ioctl(m_fd, settings.rts ? TIOCMBIS : TIOCMBIC, &rts) != 0 && !NotSupported(errno)) {
        SetReason(reason, ErrnoText("RTS line"));
        return false;
    }
    return true;
}

// Wraps a descriptor that stays the caller's: line settings, exclusive mark and waiting data are
// left alone, and the destructor does not close it. The caller must keep it open for as long as
// the port is used. Null if it is not a terminal.
std::unique_ptr<SerialPort> SerialPort::Borrow(int fd)
{
    if (fd < 0 || !::isatty(fd))
        return nullptr;
    std::unique_ptr<SerialPort> port(new SerialPort(fd));
    port->m_owned = false;
    port->m_countsKnown = ReadLineErrorCount(fd, &port->m_errorCount);
    return port;
}

SerialPort::~SerialPort()
{
    if (m_fd >= 0 && m_owned) {
        // Give the device back for others before closing: the exclusive mark
        // stays on the terminal while any other descriptor holds it.
        ::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
}

// Returns how many bytes the driver accepted, which is less than count after a timeout or an
// error; they may still be waiting to go out. The timeout limits each wait for room, not the whole
// call: with 500 ms and three waits, it can last nearly 1.5 s.
std::size_t SerialPort::Write(const std::uint8_t* data, std::size_t count, int timeoutMs)
{
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t n = ::write(m_fd, data + sent, count - sent);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full output queue is not an error; it falls through to the wait below, as does a write
        // that took nothing.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        short revents = 0;
        if (PollOne(m_fd, POLLOUT, timeoutMs, &revents) <= 0 || !(revents & POLLOUT))
            break;
    }
    return sent;
}

// Ready means that Read has something to fetch. A failed poll is reported as Closed, the same as a
// lost line.
WaitResult SerialPort::WaitReadable(int timeoutMs)
{
    short revents = 0;
    const int n = PollOne(m_fd, POLLIN, timeoutMs, &revents);
    if (n < 0)
        return WaitResult::Closed;
    if (n == 0)
        return WaitResult::TimedOut;
    // A hung-up line may still hold characters that arrived before it went.
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) && Available() == 0)
        return WaitResult::Closed;
    // A hung-up line with characters left reports POLLIN as well and stays Ready until they are
    // read; the next wait then gives Closed.
    return (revents & POLLIN) ? WaitResult::Ready : WaitResult::Closed;
}

// nullopt means the state could not be read, as on a pseudo-terminal, and must not be taken for a
// lost carrier.
std::optional<bool> SerialPort::CarrierDetect() const
{
    int lignes = 0;
    if (::ioctl(m_fd, TIOCMGET, &lignes) != 0)
        return std::nullopt;
    return (lignes & TIOCM_CAR) != 0;
}

// Asks without waiting. Unlike WaitReadable it answers true even while unread characters remain,
// so drain the line first if they matter. A negative descriptor or a failed poll gives false.
bool IsLineGone(int fd)
{
    if (fd < 0)
        return false;
    short revents = 0;
    return PollOne(fd, POLLIN, 0, &revents) > 0 && (revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Number of received characters waiting in the driver; a failed query counts as none.
std::size_t SerialPort::Available()
{
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return std::size_t(n);
}

// Never waits on a port set up by Configure. Returns the number of bytes read, 0 when nothing is
// waiting, and -1 when the line is gone, so callers must not take 0 for the end of the stream.
long SerialPort::Read(std::uint8_t* buffer, std::size_t max)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, max);
        if (n > 0)
            return long(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        if (n == 0) {
            // A raw terminal without minimum count answers 0 when nothing
            // waits, and also once it was hung up: tell the two apart.
            short revents = 0;
            if (PollOne(m_fd, POLLIN, 0, &revents) > 0 && (revents & (POLLHUP | POLLERR | POLLNVAL)))
                return -1;
            return 0;
        }
        return -1;   // EIO and the like: the line is gone
    }
}

// Reports whether errors were counted since the previous call, then moves the baseline: if the
// count goes from 3 to 5, this call gives true and the next one false. A failed query leaves the
// baseline alone, so those errors show up later. Always false where the driver has no counters.
bool SerialPort::TakeLineErrors()
{
    if (!m_countsKnown)
        return false;
    std::uint64_t now = 0;
    if (!ReadLineErrorCount(m_fd, &now))
        return false;
    const bool errors = now != m_errorCount;
    m_errorCount = now;
    return errors;
}

// Discards what was written but not yet transmitted, so it must not follow a Write whose data
// still has to go out.
void SerialPort::PurgeOutput()
{
    ::tcflush(m_fd, TCOFLUSH);
}

// Discards characters received but not yet read; those still on their way arrive afterwards.
void SerialPort::PurgeInput()
{
    ::tcflush(m_fd, TCIFLUSH);
}

namespace {

bool IsSerialName(const std::string& name)
{
    static const char* const prefixes[] = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
    for (const char* prefix : prefixes) {
        const std::size_t n = std::strlen(prefix);
        // At least one digit must follow the prefix, and nothing but digits: "ttyS0" passes,
        // "ttyS" and "ttyS0x" do not.
        if (name.size() > n && name.compare(0, n, prefix) == 0 &&
            std::all_of(name.begin() + long(n), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// False when sysfs knows the device and shows no hardware behind it.
bool HasHardware(const std::filesystem::path& sysEntry)
{
    std::error_code ec;
    // A device unknown to sysfs is kept, since nothing speaks against it.
    if (!std::filesystem::exists(sysEntry, ec))
        return true;
    if (!std::filesystem::exists(sysEntry / "device", ec))
        return false;
    std::ifstream type(sysEntry / "type");
    int uart = -1;
    // Only a type that reads as 0 rules the port out. Drivers that offer no such file leave the
    // read failing, and their ports are kept.
    if (type >> uart)
        return uart != 0;
    return true;
}

// Natural order: the trailing numbers compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b)
{
    // Splits "ttyS10" into "ttyS" and 10, so it sorts after "ttyS2", where plain text order would
    // put it first. Pairs compare by prefix, then by number, which keeps each family of ports
    // together.
    const auto split = [](const std::string& s) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9')
            --i;
        return std::pair<std::string, unsigned long>(
            s.substr(0, i), i < s.size() ? std::stoul(s.substr(i)) : 0UL);
    };
    return split(a) < split(b);
}

} // namespace

// Returns bare names, which SerialPort::Open accepts as they are. A port is listed by its name and
// its sysfs entry without being opened, so one that is in use or not permitted appears too. A
// device folder that cannot be read gives an empty list.
std::vector<std::string> ListSerialPorts(const std::string& devDir, const std::string& sysClassTty)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(devDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name test comes first, which spares the sysfs lookups for the many other entries of
        // a device folder.
        if (name.size() > kSerialPortNameMax || !IsSerialName(name))
            continue;
        if (!HasHardware(std::filesystem::path(sysClassTty) / name))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

} // namespace platform
