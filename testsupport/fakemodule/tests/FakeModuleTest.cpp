// The fake module's own behaviour, which the transfer tests rely on.
#include "fakemodule/FakeModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Frames built by hand here so that the fake is checked against the wire
// form itself, not against a codec.
const char* const kRead6980 = ":010300006980060D\r\n";
const char* const kWriteRun = ":011000006C000202007F\r\n";    // {2, 0} to 0x6C00
const char* const kBadLrc = ":011000006C000201007F\r\n";    // the right LRC is 0x80
// Builds a command write as the wire carries it: address 0x6C00, count 2, then code and argument.
// For code 1 and argument 0 the sum is 0x80, so the LRC is 80 too.
std::string Write6C00(std::uint8_t code, std::uint8_t argument)
{
    const std::uint8_t bytes[9] = {0x01, 0x10, 0, 0, 0x6C, 0x00, 0x02, code, argument};
    unsigned sum = 0;
    std::string text = ":";
    char hex[3];
    for (const std::uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
        sum += b;
    }
    // The outer mask matters when the sum ends in 00: 0x100 would otherwise print as three digits
    // and be cut to "10" by the buffer.
    std::snprintf(hex, sizeof hex, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return text + hex + "\r\n";
}

// The frame taken here is too short to be a request, which shows that TakeFrame looks at the
// delimiters alone. The second call finds a colon without CR LF and must leave the text for the
// characters still to come.
TEST(FakeModuleTest, takeFrameDropsNoiseAndKeepsAPartialFrame)
{
    std::string stream = "noise:0103\r\n:01";
    std::string frame;
    ASSERT_TRUE(FakeModule::TakeFrame(stream, &frame));
    EXPECT_EQ(frame, ":0103\r\n");
    EXPECT_FALSE(FakeModule::TakeFrame(stream, &frame));
    EXPECT_EQ(stream, ":01");
}

TEST(FakeModuleTest, servesReadsAndLogsMalformedFramesWithoutReply)
{
    FakeModule module;
    module.SetMemory(0x6980, {1, 2, 3, 4, 5, 0xFA});
    const ReplyPlan plan = module.HandleFrame(kRead6980);
    ASSERT_EQ(plan.parts.size(), 1u);
    // 01 03 06 01 02 03 04 05 FA: sum 0x113 -> LRC 0xED.
    EXPECT_EQ(plan.parts[0], ":0103060102030405FAED\r\n");

    // The first frame fails on its sum, the second only on its lower-case LRC digits, as its value
    // is the right one. Both must still appear in the log.
    EXPECT_TRUE(module.HandleFrame(kBadLrc).parts.empty());
    EXPECT_TRUE(module.HandleFrame(":010300006980060d\r\n").parts.empty());
    const auto requests = module.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].wellFormed);
    EXPECT_EQ(requests[0].address, 0x6980u);
    EXPECT_FALSE(requests[1].wellFormed);
    EXPECT_FALSE(requests[2].wellFormed);
}

// Runs the same commands in both byte orders, since the order decides which status byte holds the
// run bit. A new module for each pass starts with an empty command log and cleared memory.
TEST(FakeModuleTest, commandWordsDriveStatusForcingAndErase)
{
    for (const bool lowFirst : {false, true}) {
        FakeModule module;
        module.SetLowByteFirst(lowFirst);
        module.HandleFrame(kWriteRun);
        EXPECT_TRUE(module.Running());
        EXPECT_EQ(module.Byte(page::kStatus + (lowFirst ? 0 : 1)), 1);
        module.HandleFrame(Write6C00(1, 0));
        EXPECT_FALSE(module.Running());

        module.HandleFrame(Write6C00(4, 0));
        EXPECT_TRUE(module.ForcingOn());
        module.HandleFrame(Write6C00(10, 0));
        EXPECT_FALSE(module.ForcingOn());

        module.SetMemory(page::kCyclicProgram, {9, 9});
        module.SetProgramPresent(true);
        // Page 2 of the slots, which argument 8 erases below because pages are counted from
        // argument 6. The program erase in between uses argument 1.
        module.SetByte(page::kSlotPages + 256 * 2, 7);
        module.HandleFrame(Write6C00(5, 1));
        EXPECT_EQ(module.Byte(page::kCyclicProgram), 0);
        EXPECT_FALSE(module.ProgramPresent());
        module.HandleFrame(Write6C00(5, 8));
        EXPECT_EQ(module.Byte(page::kSlotPages + 256 * 2), 0);

        module.SetPassword(0x1234);
        // The password follows the module's byte order in memory, while Password() gives the same
        // value back in either order.
        EXPECT_EQ(module.Byte(page::kHeader + 205), lowFirst ? 0x34 : 0x12);
        EXPECT_EQ(module.Password(), 0x1234);
        // The log keeps the commands in order of arrival, starting with the {2, 0} of kWriteRun.
        // Values set directly through SetMemory or SetByte add nothing to it.
        const std::vector<std::pair<std::uint8_t, std::uint8_t>> words = {
            {2, 0}, {1, 0}, {4, 0}, {10, 0}, {5, 1}, {5, 8}};
        EXPECT_EQ(module.CommandWords(), words);
    }
}

// The first byte asked for exists and the second does not, so the request must be refused as a
// whole rather than answered with one byte.
TEST(FakeModuleTest, addressesOutsideMemoryGetAnExceptionReply)
{
    FakeModule module;
    // Read 2 bytes at 0xFFFF: 01 03 00 00 FF FF 02, LRC 0xFC.
    const ReplyPlan plan = module.HandleFrame(":01030000FFFF02FC\r\n");
    ASSERT_EQ(plan.parts.size(), 1u);
    EXPECT_EQ(plan.parts[0], ":0183027A\r\n");   // 01 83 02, LRC 0x7A
}

// The same read is sent three times: the first meets Silence, the second Exception, and the third
// finds the queue empty and gets the usual reply.
TEST(FakeModuleTest, faultsAreTakenOnePerRequestInOrder)
{
    FakeModule module;
    module.PushFault(Fault::Silence);
    module.PushFault(Fault::Exception);
    EXPECT_TRUE(module.HandleFrame(kRead6980).parts.empty());
    EXPECT_EQ(module.HandleFrame(kRead6980).parts.at(0), ":0183027A\r\n");
    // Address, count and function are as before, so 01 03 06 shows that the exception came from
    // the queue and not from the request.
    EXPECT_EQ(module.HandleFrame(kRead6980).parts.at(0).substr(0, 7), ":010306");
    EXPECT_EQ(module.PendingFaults(), 0u);
    const auto requests = module.Requests();
    EXPECT_EQ(requests[0].fault, Fault::Silence);
    EXPECT_EQ(requests[2].fault, std::nullopt);
}

} // namespace

// The identity lands on the bytes of the identification table, the area
// bases already there untouched.
TEST(FakeModuleTest, theIdentityFillsTheIdentificationTable)
{
    FakeModule module;
    // Set before the identity, so that the checks on bytes 62 and 63 at the end show whether
    // SetIdentity kept them.
    module.SetIdentification(0x7040, 0x7140, 0x2A00);
    ModuleIdentity identity;
    // Ten characters for a field of eight: the last two must be cut and not run into the software
    // version at 20.
    identity.reference = "Q2M20RADXX";
    identity.software = {3, 1, 7};
    identity.code = 20;
    identity.boot = {1, 1, 4};
    identity.modeVersion = {1, 2};
    identity.series = {9, 8, 7};
    // The order is code, hardware major and minor, then software major and minor, so software 3
    // and 4 land as 0x34 at 83 and hardware 1 and 2 as 0x12 at 84.
    identity.first = {5, 1, 2, 3, 4};
    identity.second = {6, 7, 8, 9, 10};
    module.SetIdentity(identity);
    const std::vector<std::uint8_t> page = module.Memory(page::kIdentification, 102);
    EXPECT_EQ(std::string(page.begin() + 12, page.begin() + 20), "Q2M20RAD");
    EXPECT_EQ(std::vector<std::uint8_t>(page.begin() + 20, page.begin() + 23), (std::vector<std::uint8_t>{3, 1, 7}));
    EXPECT_EQ(page[29], 20);
    EXPECT_EQ(std::vector<std::uint8_t>(page.begin() + 50, page.begin() + 53), (std::vector<std::uint8_t>{1, 1, 4}));
    EXPECT_EQ(page[54], 1);
    EXPECT_EQ(page[55], 2);
    // Model and mode are not set in this test, so the 1 and 2 expected at 57 and 58 are the
    // defaults of ModuleIdentity.
    EXPECT_EQ(page[57], 1);
    EXPECT_EQ(page[58], 2);
    EXPECT_EQ(std::vector<std::uint8_t>(page.begin() + 59, page.begin() + 62), (std::vector<std::uint8_t>{9, 8, 7}));
    EXPECT_EQ(page[70], 5);
    EXPECT_EQ(page[83], 0x34);
    EXPECT_EQ(page[84], 0x12);
    EXPECT_EQ(page[85], 6);
    // Software 9 and 10 share one byte, with 10 as the hex digit A.
    EXPECT_EQ(page[98], 0x9A);
    EXPECT_EQ(page[99], 0x78);
    EXPECT_EQ(page[62], 0x70);
    EXPECT_EQ(page[63], 0x40);
}
