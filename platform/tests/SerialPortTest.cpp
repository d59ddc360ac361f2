/*
 * Checks the mapping of device names, opening with line settings, reads and writes with time
 * limits, and the listing of ports. The tests that open a port successfully use a pseudo-terminal
 * pair, so they need no hardware: the port opens the slave by name, and the test reads and writes
 * the master. The listing test builds its own dev and sys trees and passes them as arguments.
 */
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace platform;

namespace {

TEST(SerialPortTest, deviceNamesMapUnderDev)
{
    // A name may be relative to /dev or already start with it. An empty result means refusal: here
    // for an empty name, a .. component, a space or a semicolon.
    const std::pair<const char*, const char*> cases[] = {
        {"ttyS0", "/dev/ttyS0"}, {"pts/3", "/dev/pts/3"}, {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyUSB10", "/dev/ttyUSB10"}, {"/dev/pts/9", "/dev/pts/9"},
        {"serial/by-id/usb-0403_6001-if00-port0", "/dev/serial/by-id/usb-0403_6001-if00-port0"},
        {"", ""}, {"../tty", ""}, {"pts/..", ""}, {"/dev/../etc/x", ""},
        {"a b", ""}, {"COM1;", ""},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(SerialDevicePath(name), path) << name;
    // The longest name, and one character more.
    const std::string longest(kSerialPortNameMax, 'x');
    // The limit counts the name without the /dev/ prefix.
    EXPECT_EQ(SerialDevicePath(longest), "/dev/" + longest);
    EXPECT_EQ(SerialDevicePath(longest + "x"), "");
}

// A pseudo-terminal pair: the port under test opens the slave by name, the
// test plays the far end on the master.
class PtyPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char path[64] = {};
        termios raw{};
        // Raw mode turns off echo and line-end translation before the port opens the slave.
        cfmakeraw(&raw);
        ASSERT_EQ(::openpty(&master, &slave, path, &raw, nullptr), 0);
        name = std::string(path).substr(5);   // "/dev/pts/N" -> "pts/N"
    }
    void TearDown() override
    {
        // A test may close the master itself and set it to -1, so it is closed here only if still
        // open.
        if (master >= 0)
            ::close(master);
        ::close(slave);
    }

    int master = -1;
    // Kept open so that tests can read back the settings the port applied: both descriptors refer
    // to the same terminal.
    int slave = -1;
    std::string name;
};

TEST_F(PtyPortTest, openAppliesTheLineSettings)
{
    SerialSettings settings;
    settings.baud = 9600;
    settings.dataBits = 8;
    settings.parity = Parity::None;
    settings.stopBits = 2;
    std::string reason;
    auto port = SerialPort::Open(name, settings, &reason);
    ASSERT_TRUE(port) << reason;
    termios tio{};
    ASSERT_EQ(::tcgetattr(slave, &tio), 0);
    EXPECT_EQ(::cfgetispeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    // Two stop bits set CSTOPB and no parity leaves PARENB clear, so one of the two masked bits
    // remains.
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), tcflag_t(CSTOPB));
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    // With these flags on, the terminal would swallow XON/XOFF bytes or change CR and LF in the
    // received data.
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | IGNCR | INLCR));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
}

TEST_F(PtyPortTest, sevenBitsEvenParityOpenOnAPseudoTerminal)
{
    // The pseudo-terminal keeps 8 bits without parity; the rest applies.
    std::string reason;
    auto port = SerialPort::Open(name, SerialSettings{}, &reason);
    ASSERT_TRUE(port) << reason;
    termios tio{};
    ASSERT_EQ(::tcgetattr(slave, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B115200));
    // INPCK shows that parity checking was requested, even though the terminal itself drops the
    // parity bit setting.
    EXPECT_TRUE(tio.c_iflag & INPCK);
}

TEST_F(PtyPortTest, bytesBothWaysWithBoundedWaits)
{
    auto port = SerialPort::Open(name, SerialSettings{});
    ASSERT_TRUE(port);
    const std::uint8_t out[] = {':', '0', '1', '\r', '\n'};
    EXPECT_EQ(port->Write(out, sizeof out, 1000), sizeof out);
    char got[8] = {};
    ASSERT_EQ(::read(master, got, sizeof got), 5);
    EXPECT_EQ(std::string(got, 5), ":01\r\n");   // no CR/LF translation on the way out

    EXPECT_EQ(port->WaitReadable(10), WaitResult::TimedOut);
    std::uint8_t buffer[16];
    // An open line with nothing to read gives 0; -1 is kept for a closed one, as checked below.
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);
    ASSERT_EQ(::write(master, "AB\r\n", 4), 4);
    EXPECT_EQ(port->WaitReadable(2000), WaitResult::Ready);
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(buffer[2], '\r');   // CR kept as received
    EXPECT_FALSE(port->TakeLineErrors());   // no counters on a pseudo-terminal: no errors

    ::close(master);
    // Keeps TearDown from closing the same descriptor number a second time.
    master = -1;
    // Closing the master hangs up the slave, so the wait reports Closed instead of running out its
    // 2000 ms.
    EXPECT_EQ(port->WaitReadable(2000), WaitResult::Closed);
    EXPECT_EQ(port->Read(buffer, sizeof buffer), -1);
    // A write that fails shows as a count below the requested size.
    EXPECT_LT(port->Write(out, sizeof out, 100), sizeof out);
}

TEST_F(PtyPortTest, purgeDropsWhatWasReceived)
{
    auto port = SerialPort::Open(name, SerialSettings{});
    ASSERT_TRUE(port);
    ASSERT_EQ(::write(master, "stale", 5), 5);
    // Waits until the bytes have reached the slave; a purge before that could miss them and the
    // read below would find them.
    ASSERT_EQ(port->WaitReadable(2000), WaitResult::Ready);
    port->PurgeInput();
    std::uint8_t buffer[8];
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);
}

TEST(SerialPortOpenTest, refusesWhatIsNotASerialDevice)
{
    // The device null exists but is no terminal, nosuch9 does not exist, and the last two are
    // refused by name. Each must leave a reason.
    for (const char* name : {"null", "nosuch9", "../x", ""}) {
        std::string reason;
        EXPECT_FALSE(SerialPort::Open(name, SerialSettings{}, &reason)) << name;
        EXPECT_FALSE(reason.empty()) << name;
    }
}

TEST(SerialPortListTest, listsSerialDevicesWithHardwareInNaturalOrder)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quarn-ports-" + std::to_string(::getpid()));
    // Leftovers of an earlier run with the same process id would add names to the listing.
    fs::remove_all(root);
    const fs::path dev = root / "dev";
    const fs::path sys = root / "sys";
    fs::create_directories(dev / "pts");
    // Plain files serve as devices here. The names tty0, null and ttySx do not fit the serial
    // pattern and must be left out.
    for (const char* n : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0", "ttyACM0", "tty0",
                          "ttyUSB12345", "null", "ttySx"})
        std::ofstream(dev / n).put('\0');
    // sysfs: ttyS0 and ttyS10 have a UART, ttyS1 is a placeholder (type 0),
    // ttyS2 has a device but no type, ttyACM0 no device; ttyUSB0 is unknown.
    const auto entry = [&](const char* n, bool device, const char* type) {
        fs::create_directories(sys / n);
        if (device)
            fs::create_directories(sys / n / "device");
        // A null type writes no type file, which is a different case from a type of 0.
        if (type)
            std::ofstream(sys / n / "type") << type << '\n';
    };
    entry("ttyS0", true, "4");
    entry("ttyS1", true, "0");
    entry("ttyS2", true, nullptr);
    entry("ttyS10", true, "4");
    entry("ttyACM0", false, nullptr);

    // Numbers compare by value, so ttyS2 comes before ttyS10. ttyS1 is dropped for its type 0 and
    // ttyACM0 for its missing device, while the two ttyUSB names have no sys entry at all and
    // stay.
    const std::vector<std::string> expected = {"ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB12345"};
    EXPECT_EQ(ListSerialPorts(dev.string(), sys.string()), expected);
    // A missing device folder gives an empty list, not an exception.
    EXPECT_TRUE(ListSerialPorts((root / "missing").string(), sys.string()).empty());
    fs::remove_all(root);
}

} // namespace
