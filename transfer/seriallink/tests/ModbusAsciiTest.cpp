#include "ModbusAscii.h"

#include <gtest/gtest.h>

using namespace seriallink;

TEST(ModbusAsciiTest, readRequestFrameForSixBytesAt6980)
{
    const std::string frame = EncodeFrame(BuildReadRequest(0x6980, 6));
    EXPECT_EQ(frame, ":010300006980060D\r\n");
    EXPECT_EQ(frame.size(), 19u);
}

TEST(ModbusAsciiTest, writeRequestCarriesAddressHighByteFirstDataAndLrc)
{
    const std::uint8_t data[2] = {0x02, 0x00};
    EXPECT_EQ(EncodeFrame(BuildWriteRequest(0x6C00, data, 2)), ":011000006C000202007F\r\n");

    std::uint8_t full[255];
    for (int i = 0; i < 255; ++i)
        full[i] = std::uint8_t(i * 7);
    for (const int n : {1, 64, 128, 255}) {
        const auto request = BuildWriteRequest(0x8001F08C, full, std::uint8_t(n));
        const std::string frame = EncodeFrame(request);
        EXPECT_EQ(frame.size(), std::size_t(2 * (n + 8) + 3)) << n;
        EXPECT_EQ(frame.substr(1, 12), "0110" "8001F08C") << n;
        EXPECT_TRUE(SumIsZero(request)) << n;
    }
}

TEST(ModbusAsciiTest, decodeStopsAtCrAndRefusesMalformedPairs)
{
    struct Case {
        const char* text;   // the characters after ":"
        bool ok;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"0103FF\r\n", true, {0x01, 0x03, 0xFF}},
        {"\r\n", true, {}},
        {"01\rjunk", true, {0x01}},     // decoding stops at the CR where a pair begins
        {"010\r\n", false, {}},          // CR as the second character of a pair
        {"01ab\r\n", false, {}},         // lower case is not the framing's
        {"01G0\r\n", false, {}},
        {"01 3\r\n", false, {}},
        {"0103", false, {}},             // no CR at all
        {"010", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(DecodeFrame(c.text, &bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
}

TEST(ModbusAsciiTest, collectorDropsNoiseAndJoinsChunksUpToCrLf)
{
    ReplyCollector collector;
    EXPECT_EQ(collector.Feed("\x7F~noise\r\n"), ReplyCollector::State::Hunting);
    EXPECT_EQ(collector.Feed("xx:0103"), ReplyCollector::State::Collecting);
    EXPECT_EQ(collector.Feed("01AAFF\r"), ReplyCollector::State::Collecting);
    EXPECT_EQ(collector.Feed("\n:trailing"), ReplyCollector::State::Complete);
    EXPECT_EQ(collector.Frame(), ":010301AAFF\r\n");
}

TEST(ModbusAsciiTest, collectorRefusesMoreThan2100Characters)
{
    // 2100 characters from ":" through LF are accepted, 2101 are not.
    ReplyCollector exact;
    EXPECT_EQ(exact.Feed(":" + std::string(2097, '0') + "\r\n"), ReplyCollector::State::Complete);
    ReplyCollector over;
    EXPECT_EQ(over.Feed(":" + std::string(2098, '0') + "\r\n"), ReplyCollector::State::TooLong);

    // Noise without ":" is bounded the same way, so a babbling line cannot
    // keep the master listening.
    ReplyCollector noise;
    EXPECT_EQ(noise.Feed(std::string(2100, 'x')), ReplyCollector::State::Hunting);
    EXPECT_EQ(noise.Feed("x"), ReplyCollector::State::TooLong);
}
