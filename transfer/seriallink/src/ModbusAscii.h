#pragma once
// The request shape the module understands (slave 1, function 3 or 16, a
// 32-bit address high byte first, an 8-bit count, data for a write, LRC) and
// its ASCII framing: ":", upper-case hexadecimal pairs, CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace seriallink {

inline constexpr std::uint8_t kSlave = 0x01;
inline constexpr std::uint8_t kFunctionRead = 0x03;
inline constexpr std::uint8_t kFunctionWrite = 0x10;
// Characters collected from ":" on before a reply is refused (and the bound
// on characters dropped while looking for ":").
inline constexpr std::size_t kMaxReplyChars = 2100;

// Two's complement of the 8-bit sum, so that the sum including it is 0.
std::uint8_t Lrc(const std::uint8_t* bytes, std::size_t count);

// Binary requests, LRC included.
std::vector<std::uint8_t> BuildReadRequest(std::uint32_t address, std::uint8_t count);
std::vector<std::uint8_t> BuildWriteRequest(std::uint32_t address, const std::uint8_t* data,
                                            std::uint8_t count);

// ":" + two upper-case hexadecimal digits per byte + CR LF.
std::string EncodeFrame(const std::vector<std::uint8_t>& bytes);

// Decodes the characters that follow ":" two at a time until a CR stands
// where a pair begins. A CR as the second character of a pair, a character
// that is not an upper-case hexadecimal digit, or no closing CR fails.
bool DecodeFrame(std::string_view afterColon, std::vector<std::uint8_t>* bytes);

// True when the 8-bit sum of the bytes is 0.
bool SumIsZero(const std::vector<std::uint8_t>& bytes);

// Gathers one reply from received chunks: drops what comes before ":", then
// collects through CR LF.
class ReplyCollector {
public:
    enum class State {
        Hunting,     // no ":" seen yet
        Collecting,  // ":" seen, no CR LF yet
        Complete,    // Frame() holds ":" through CR LF
        TooLong,     // more than kMaxReplyChars collected or dropped
    };

    State Feed(std::string_view chunk);
    State GetState() const noexcept { return m_state; }
    // The characters from ":" through CR LF (characters after it are dropped).
    const std::string& Frame() const noexcept { return m_frame; }

private:
    State m_state = State::Hunting;
    std::string m_frame;
    std::size_t m_dropped = 0;
};

} // namespace seriallink
