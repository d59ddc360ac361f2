// The exchange logic over an in-process port: the paths a pseudo-terminal
// cannot show (line errors) and exact chunking.
#include "SerialMaster.h"

#include "fakemodule/FakePort.h"

#include <gtest/gtest.h>

#include <array>

using testsupport::Fault;
using testsupport::FakeModule;
using testsupport::FakePort;

namespace {

// Runs the master's read and write logic directly on an in-process port joined to a fake module,
// with no library or terminal between them. Each test queues a fault or alters the port, makes an
// exchange, and checks the result together with the attempts made, the requests the module
// received or the caller's buffer. Memory at 0x1400 is filled beforehand, so reads have known data
// to return.
class SerialMasterTest : public ::testing::Test {
protected:
    SerialMasterTest()
    {
        module.SetMemory(0x1400, {0x11, 0x22, 0x33, 0x44, 0xAB});
    }

    // Declared before the port, which is constructed from it; members are built in declaration
    // order.
    FakeModule module;
    FakePort port{module};
    seriallink::SerialMaster master{3000};
};

TEST_F(SerialMasterTest, lineErrorsResendUpToThreeAttempts)
{
    struct Case {
        int lineErrors;
        int result;
        int attempts;
    };
    // With two line errors the third attempt succeeds, giving result 0 after 3 attempts. With
    // three, every attempt is spent and the result is 1.
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 2}, Case{2, 0, 3}, Case{3, 1, 3}}) {
        module.ClearRequests();
        module.PushFault(Fault::LineError, c.lineErrors);
        std::array<std::uint8_t, 5> buffer{};
        EXPECT_EQ(master.Read(port, 0x1400, 5, buffer.data()), c.result) << c.lineErrors;
        EXPECT_EQ(master.Attempts(), c.attempts) << c.lineErrors;
        EXPECT_EQ(module.Requests().size(), std::size_t(c.attempts)) << c.lineErrors;
        if (c.result == 0)
            EXPECT_EQ(buffer, (std::array<std::uint8_t, 5>{0x11, 0x22, 0x33, 0x44, 0xAB}));
        else
            EXPECT_EQ(buffer, (std::array<std::uint8_t, 5>{}));
    }
}

TEST_F(SerialMasterTest, onlyLineErrorsAreResent)
{
    for (const Fault fault : {Fault::Silence, Fault::BadLrc, Fault::Exception, Fault::OverLong}) {
        module.ClearRequests();
        module.PushFault(fault);
        std::uint8_t buffer[5] = {};
        // An exception reply is the module's refusal, told apart.
        EXPECT_EQ(master.Read(port, 0x1400, 5, buffer), fault == Fault::Exception ? 2 : 1);
        // One request means no resend: a silent, damaged or refused exchange is reported at once.
        EXPECT_EQ(module.Requests().size(), 1u);
    }
}

TEST_F(SerialMasterTest, replyInPartsAndLfAloneIsAccepted)
{
    module.PushFault(Fault::Split);
    std::uint8_t buffer[5] = {};
    ASSERT_EQ(master.Read(port, 0x1400, 5, buffer), 0);
    // The last of the five bytes is checked, so the parts must have been joined to the end.
    EXPECT_EQ(buffer[4], 0xAB);
}

TEST_F(SerialMasterTest, staleCharactersAreNotTakenForTheReply)
{
    // A late reply of an earlier request is waiting when the next one goes out.
    port.Inject(":010305DEADBEEF00BF\r\n");
    std::uint8_t buffer[5] = {};
    ASSERT_EQ(master.Read(port, 0x1400, 5, buffer), 0);
    EXPECT_EQ(buffer[0], 0x11);
}

TEST_F(SerialMasterTest, writeCutShortIsAFailure)
{
    // The whole request is 25 characters, so the port takes less than half of it and the module
    // never sees a complete frame.
    port.LimitWrites(10);
    const std::uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(master.Write(port, 0x2A00, 3, data), 1);
    EXPECT_TRUE(module.Requests().empty());
    EXPECT_EQ(module.Memory(0x2A00, 3), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST_F(SerialMasterTest, writeRepliesTooShortOrExceptionalFail)
{
    const std::uint8_t data[2] = {5, 6};
    module.PushFault(Fault::TinyReply);
    EXPECT_EQ(master.Write(port, 0x6E00, 2, data), 1);
    module.PushFault(Fault::Exception);
    EXPECT_EQ(master.Write(port, 0x6E00, 2, data), 2);
    // Both faults are used up, so the same write now succeeds.
    EXPECT_EQ(master.Write(port, 0x6E00, 2, data), 0);
}

TEST_F(SerialMasterTest, lineGoneMidReplyFailsWithoutTouchingTheBuffer)
{
    module.PushFault(Fault::Vanish);
    std::uint8_t buffer[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(master.Read(port, 0x1400, 5, buffer), 1);
    EXPECT_EQ(buffer[0], 9);
    // The line stays gone after the fault, so a later read fails as well.
    EXPECT_EQ(master.Read(port, 0x1400, 5, buffer), 1);
}

TEST_F(SerialMasterTest, countsOutsideOneTo255SendNothing)
{
    std::uint8_t buffer[256] = {};
    EXPECT_EQ(master.Read(port, 0, 0, buffer), 1);
    EXPECT_EQ(master.Read(port, 0, 256, buffer), 1);
    EXPECT_EQ(master.Write(port, 0, -1, buffer), 1);
    EXPECT_EQ(master.Read(port, 0, 1, nullptr), 1);
    // Looks at the raw characters sent, so not even part of a frame may have gone out.
    EXPECT_TRUE(port.Sent().empty());
}

} // namespace
