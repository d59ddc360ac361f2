// seriallink.so as the loader uses it, against a fake module on a
// pseudo-terminal.
#include "abi/SerialLink.h"
#include "fakemodule/FakeModulePty.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using testsupport::Fault;
using testsupport::FakeModulePty;

namespace {

// Loads the shared library afresh for each test, looks up its one entry function and drives it
// against a fake module behind a pseudo-terminal. The fixture's port record carries the state
// between calls: open puts a descriptor in it at byte 264, and read, write and close take it from
// there. A test prepares the module's memory or queues a fault, makes a call, then compares the
// result code, the buffer and the request frames the module noted. Results are 0 for done, 1 for a
// failure and 2 for an exception reply.
class SerialLinkTest : public ::testing::Test {
protected:
    // The time-out is in the environment before the library is loaded, so it holds whether it is
    // read at load or later.
    void SetUp() override
    {
        // A silent module costs one time-out. Short enough for the few silent
        // cases, long enough that a reply delayed by a loaded machine is
        // never taken for silence.
        ::setenv(SERIALLINK_TIMEOUT_ENV, "1000", 1);
        // RTLD_NOW resolves every function at load, so a missing one stops the test here and not
        // in the middle of an exchange.
        m_handle = ::dlopen((std::string(QUARN_BIN_DIR) + "/seriallink.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
        entry = reinterpret_cast<PFN_SERIALLINK>(::dlsym(m_handle, "SERIALLINK"));
        ASSERT_NE(entry, nullptr);
        // The fill must come before SetName, which it would otherwise wipe. It also makes the
        // handle read 0xA5A5A5A5, a negative number, so TearDown closes nothing when a test never
        // opened the port.
        std::memset(&record, 0xA5, sizeof record);
        SetName(pty.PortName());
    }

    void TearDown() override
    {
        // The entry is still null when SetUp stopped early. The port is closed before dlclose,
        // after which the entry's code may no longer be mapped.
        if (entry && Handle() >= 0)
            entry(SERIALLINK_CLOSE, nullptr, Record(), 0, 0, nullptr);
        if (m_handle)
            ::dlclose(m_handle);
        ::unsetenv(SERIALLINK_TIMEOUT_ENV);
    }

    void SetName(const std::string& name)
    {
        // The rest of the field is zeroed so that no tail of an earlier name remains. A name that
        // fills the field has no terminating zero, and a longer one is cut.
        std::memset(record.portName, 0, sizeof record.portName);
        std::memcpy(record.portName, name.data(), std::min(name.size(), sizeof record.portName));
    }
    std::uint8_t* Record() { return reinterpret_cast<std::uint8_t*>(&record); }
    // Reads the handle at its published byte offset, not through a member, so a shift in the
    // record's layout shows up. memcpy avoids any alignment or aliasing question.
    std::int32_t Handle() const
    {
        std::int32_t h;
        std::memcpy(&h, reinterpret_cast<const std::uint8_t*>(&record) + 264, sizeof h);
        return h;
    }
    int Call(std::int32_t command, std::int32_t count = 0, std::uint32_t address = 0,
             std::uint8_t* buffer = nullptr)
    {
        return entry(command, nullptr, Record(), count, address, buffer);
    }
    void OpenPort() { ASSERT_EQ(Call(SERIALLINK_OPEN), 0); }

    // Built before SetUp, which needs its port name, and destroyed after TearDown has closed the
    // port.
    FakeModulePty pty;
    PFN_SERIALLINK entry = nullptr;
    SLinkPortRecord record{};

private:
    void* m_handle = nullptr;
};

TEST_F(SerialLinkTest, versionNopAndUnknownCommands)
{
    std::uint16_t version[3] = {};
    EXPECT_EQ(entry(SERIALLINK_VERSION, reinterpret_cast<SDllVersion*>(version), nullptr, 0, 0,
                    nullptr),
              0);
    EXPECT_EQ(version[0], 47);
    EXPECT_EQ(version[1], 0);
    EXPECT_EQ(version[2], 9);
    EXPECT_EQ(Call(SERIALLINK_NOP), 0);
    const SLinkPortRecord before = record;
    // The C contract test uses 0 to 5 as commands, so 6 is the first value beyond them.
    for (const int command : {6, -1, 1000})
        EXPECT_EQ(Call(command), 1) << command;
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

TEST_F(SerialLinkTest, openSetsTheModuleLineAndCloseGivesItBack)
{
    OpenPort();
    ASSERT_GE(Handle(), 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(Handle(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), speed_t(B115200));
    // (A pseudo-terminal keeps 8 bits without parity whatever is asked.)
    EXPECT_FALSE(tio.c_cflag & (PARODD | CSTOPB | CRTSCTS));
    // Frames end in CR LF: ICRNL would turn the CR into a second LF on the way in, and XON/XOFF
    // handling would swallow characters.
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP));
    EXPECT_TRUE(tio.c_iflag & INPCK);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG));
    // Output processing could add a CR before the LF that ends a request.
    EXPECT_FALSE(tio.c_oflag & OPOST);

    EXPECT_EQ(Call(SERIALLINK_CLOSE), 0);
    EXPECT_EQ(Handle(), -1);
    // The first close set the handle to -1, so a second one has nothing to close and reports 1.
    EXPECT_EQ(Call(SERIALLINK_CLOSE), 1);
    // The port can be had again.
    OpenPort();
}

TEST_F(SerialLinkTest, badPortNamesFailAndLeaveNoHandle)
{
    // The record's name field is 8 bytes, from 256 to 264, so "ttyUSB10" fills it without a
    // terminating zero.
    for (const std::string name : {"", "nosuch7", "null", "../tty", "/pts/0", "ttyUSB10"}) {
        SetName(name);
        EXPECT_EQ(Call(SERIALLINK_OPEN), 1) << name;
        // The handle held the 0xA5 fill before the first name, so -1 shows that a failed open
        // writes it.
        EXPECT_EQ(Handle(), -1) << name;
    }
}

TEST_F(SerialLinkTest, handlesNotOpenedHereAreNeverUsed)
{
    // A record holding the descriptor of standard error (or garbage) must not
    // make the library write to it or close it.
    for (const std::int32_t handle : {2, 0x7FFFFFF0, -1}) {
        // The port state keeps its 0xA5 fill here; only state 3, tested next, lets a caller's own
        // descriptor be used.
        std::memcpy(Record() + 264, &handle, sizeof handle);
        std::uint8_t buffer[4] = {};
        EXPECT_EQ(Call(SERIALLINK_READ, 4, 0x6600, buffer), 1);
        EXPECT_EQ(Call(SERIALLINK_WRITE, 4, 0x6600, buffer), 1);
        EXPECT_EQ(Call(SERIALLINK_CLOSE), 1);
    }
    // F_GETFD gives -1 for a closed descriptor, so this shows that standard error is still open.
    EXPECT_NE(::fcntl(2, F_GETFD), -1);
    EXPECT_TRUE(pty.Module().Requests().empty());
}

TEST_F(SerialLinkTest, aLinkHeldByTheCallerIsUsedAsItIsAndNeverClosed)
{
    // The caller holds the port open (a dialled modem call) and says so with
    // port state 3: its descriptor carries the requests and stays open.
    const int fd = ::open(("/dev/" + pty.PortName()).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(::tcgetattr(fd, &tio), 0);
    ::cfmakeraw(&tio);
    // The caller sets raw mode itself, since the library takes a held line as it finds it.
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &tio), 0);
    std::memcpy(Record() + 264, &fd, sizeof fd);
    record.portState = 3;
    pty.Module().SetMemory(0x6980, {0x3C, 0x01});
    std::uint8_t buffer[2] = {};
    ASSERT_EQ(Call(SERIALLINK_READ, 2, 0x6980, buffer), 0);
    EXPECT_EQ(buffer[0], 0x3C);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(Call(SERIALLINK_CLOSE), 1);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1);
    ::close(fd);

    // A held descriptor that is no terminal is refused.
    int tube[2] = {-1, -1};
    ASSERT_EQ(::pipe(tube), 0);
    // The write end of a pipe would accept the bytes, so the refusal has to come from the check
    // for a terminal. The port state is still 3.
    std::memcpy(Record() + 264, &tube[1], sizeof tube[1]);
    EXPECT_EQ(Call(SERIALLINK_WRITE, 2, 0x6980, buffer), 1);
    ::close(tube[0]);
    ::close(tube[1]);
    // The record must not keep the number of a closed descriptor, or TearDown would pass it to
    // close.
    const std::int32_t aucun = -1;
    std::memcpy(Record() + 264, &aucun, sizeof aucun);
}

TEST_F(SerialLinkTest, readSendsTheModulesRequestAndCopiesTheData)
{
    pty.Module().SetMemory(0x6980, {0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05});
    OpenPort();
    std::array<std::uint8_t, 8> buffer{};
    buffer.fill(0xEE);
    ASSERT_EQ(Call(SERIALLINK_READ, 6, 0x6980, buffer.data()), 0);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{0x3C, 0x01, 0x03, 0x05, 0x0A, 0x05, 0xEE, 0xEE}));
    const auto requests = pty.Module().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Unit 01, function 03, address 00006980, count 06, then the check byte: 01+03+69+80+06 is F3
    // in hex, and its two's complement is 0D.
    EXPECT_EQ(requests[0].frame, ":010300006980060D\r\n");
}

TEST_F(SerialLinkTest, writesReachTheModuleInBothSpaces)
{
    OpenPort();
    std::vector<std::uint8_t> data(255);
    // Falling values from 255 to 1 are all different, so a lost or displaced byte shows.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint8_t(255 - i);
    ASSERT_EQ(Call(SERIALLINK_WRITE, 255, 0x2A00, data.data()), 0);
    EXPECT_EQ(pty.Module().Memory(0x2A00, 255), data);

    // This address needs all 32 bits, so a frame that dropped its upper half would reach other
    // memory.
    ASSERT_EQ(Call(SERIALLINK_WRITE, 3, 0x8001F08C, data.data()), 0);
    std::uint8_t back[3] = {};
    ASSERT_EQ(Call(SERIALLINK_READ, 3, 0x8001F08C, back), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3),
              std::vector<std::uint8_t>(data.begin(), data.begin() + 3));

    std::uint8_t run[2] = {2, 0};
    ASSERT_EQ(Call(SERIALLINK_WRITE, 2, 0x6C00, run), 0);
    EXPECT_TRUE(pty.Module().Running());
    // The count 02 is followed by the data 02 00. The bytes add up to 81 in hex, whose two's
    // complement is the final 7F.
    EXPECT_EQ(pty.Module().Requests().back().frame, ":011000006C000202007F\r\n");
}

TEST_F(SerialLinkTest, injectedFaultsGiveTheirResultAndTheLinkRecovers)
{
    struct Case {
        Fault fault;
        bool write;
        int result;
    };
    const Case cases[] = {
        {Fault::Noise, false, 0},        {Fault::Split, false, 0},
        {Fault::Noise, true, 0},         {Fault::LowerCaseHex, false, 1},
        {Fault::BadLrc, false, 1},       {Fault::Exception, false, 2},
        {Fault::Exception, true, 2},     {Fault::OverLong, false, 1},
        {Fault::CountTooLarge, false, 1}, {Fault::Silence, false, 1},
        {Fault::Silence, true, 1},       {Fault::TinyReply, true, 1},
    };
    // 0xAB puts letters into the reply, so that lower case shows.
    const std::vector<std::uint8_t> stored = {0xAB, 0xCD, 0xEF, 0x12};
    pty.Module().SetMemory(0x1400, stored);
    OpenPort();
    for (const Case& c : cases) {
        const std::string what = std::to_string(int(c.fault)) + (c.write ? " write" : " read");
        pty.Module().ClearRequests();
        // The fault is spent on the next request, so the read at the end of the loop meets a
        // module that answers normally.
        pty.Module().PushFault(c.fault);
        // The caller's buffer: four bytes asked for, guard bytes after them.
        std::array<std::uint8_t, 8> buffer{};
        buffer.fill(0x5A);
        if (c.write) {
            EXPECT_EQ(Call(SERIALLINK_WRITE, 4, 0x6E00, buffer.data()), c.result) << what;
        } else {
            EXPECT_EQ(Call(SERIALLINK_READ, 4, 0x1400, buffer.data()), c.result) << what;
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                // A successful read changes the first four bytes only; after a failed one all
                // eight still hold 0x5A.
                const std::uint8_t expected = (c.result == 0 && i < 4) ? stored[i] : 0x5A;
                EXPECT_EQ(buffer[i], expected) << what << " byte " << i;
            }
        }
        EXPECT_EQ(pty.Module().Requests().size(), 1u) << what;   // no resend
        // The next exchange is clean whatever was left on the line.
        std::uint8_t again[4] = {};
        EXPECT_EQ(Call(SERIALLINK_READ, 4, 0x1400, again), 0) << what;
        EXPECT_EQ(again[0], 0xAB) << what;
    }
    // An exception reply leaves the module's memory as it was.
    EXPECT_EQ(pty.Module().Memory(0x6E00, 4), std::vector<std::uint8_t>(4, 0x5A));
}

TEST_F(SerialLinkTest, writeAnsweredWithException90IsRefused)
{
    OpenPort();
    pty.Module().PushFault(Fault::Exception);
    std::uint8_t stop[2] = {1, 0};
    EXPECT_EQ(Call(SERIALLINK_WRITE, 2, 0x6C00, stop), SERIALLINK_REFUSED);
    EXPECT_TRUE(pty.Module().CommandWords().empty());
}

TEST_F(SerialLinkTest, lineThatGoesAwayMidReplyFailsWithoutHanging)
{
    // The data is non-zero and the buffer zero, so even one byte copied from the broken reply
    // would show.
    pty.Module().SetMemory(0x6600, std::vector<std::uint8_t>(102, 0x42));
    OpenPort();
    pty.Module().PushFault(Fault::Vanish);
    std::array<std::uint8_t, 102> buffer{};
    EXPECT_EQ(Call(SERIALLINK_READ, 102, 0x6600, buffer.data()), 1);
    EXPECT_TRUE(pty.Vanished());
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 102>{}));
    EXPECT_EQ(Call(SERIALLINK_WRITE, 2, 0x6600, buffer.data()), 1);
    // The handle is still one the library opened, so close succeeds though the line is gone.
    EXPECT_EQ(Call(SERIALLINK_CLOSE), 0);
}

TEST_F(SerialLinkTest, badCountsAndBuffersSendNothing)
{
    OpenPort();
    std::uint8_t buffer[300] = {};
    EXPECT_EQ(Call(SERIALLINK_READ, 0, 0x1400, buffer), 1);
    // The count travels as one byte, so 255 is the most a frame can ask for and 256 would wrap to
    // 0.
    EXPECT_EQ(Call(SERIALLINK_READ, 256, 0x1400, buffer), 1);
    EXPECT_EQ(Call(SERIALLINK_WRITE, -5, 0x1400, buffer), 1);
    EXPECT_EQ(Call(SERIALLINK_READ, 4, 0x1400, nullptr), 1);
    EXPECT_EQ(entry(SERIALLINK_READ, nullptr, nullptr, 4, 0x1400, buffer), 1);
    EXPECT_TRUE(pty.Module().Requests().empty());
    EXPECT_EQ(Call(SERIALLINK_READ, 255, 0x1400, buffer), 0);
}

} // namespace
