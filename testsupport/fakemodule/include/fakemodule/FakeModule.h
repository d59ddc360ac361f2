#pragma once
// A module as the serial master sees it, independent of the line: it takes
// request frames, keeps the module's memory and register pages, logs every
// request and answers with a reply plan that may carry an injected fault.
// FakeModulePty serves it on a pseudo-terminal, FakePort in-process.
// Thread-safe: the line side and the test side may call it concurrently.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// Register pages of the module (byte addresses).
namespace page {
inline constexpr std::uint32_t kInitialProgram = 0x0000;
inline constexpr std::uint32_t kCyclicProgram = 0x1400;
inline constexpr std::uint32_t kHeader = 0x2800;           // 256 bytes, byte 255 = 0x55 with a program
inline constexpr std::uint32_t kParameters = 0x2A00;       // rows of 128 bytes up to 0x65FF
inline constexpr std::uint32_t kParametersEnd = 0x6600;
inline constexpr std::uint32_t kIdentification = 0x6600;   // 102 bytes
inline constexpr std::uint32_t kLanguages = 0x6800;        // 10 bytes
inline constexpr std::uint32_t kClock = 0x6900;            // 7 bytes
inline constexpr std::uint32_t kSummerTime = 0x6980;       // 6 bytes
inline constexpr std::uint32_t kDrift = 0x6990;            // 1 byte
inline constexpr std::uint32_t kStatus = 0x6B00;           // 2 bytes, bit 0 = RUN
inline constexpr std::uint32_t kCommand = 0x6C00;          // 2 bytes {code, argument}
inline constexpr std::uint32_t kProbe = 0x6D00;            // 1 byte
inline constexpr std::uint32_t kCommunication = 0x6E00;    // 128 bytes
inline constexpr std::uint32_t kScreen = 0x6F00;           // 78 bytes
inline constexpr std::uint32_t kKey = 0x6F4E;              // 1 byte
inline constexpr std::uint32_t kLiveImage = 0x7000;
inline constexpr std::uint32_t kFugitiveForcing = 0x7800;  // 4 bytes
inline constexpr std::uint32_t kLatchedForcing = 0x7900;   // 30 bytes
inline constexpr std::uint32_t kPassword = 0x7A00;         // 128 bytes, byte 0 = failed tries
inline constexpr std::uint32_t kSlotPages = 0x8000;        // 256 bytes per slot
inline constexpr std::uint32_t kSlotTable = 0x9000;        // 2 bytes per slot
inline constexpr std::uint32_t kExtended = 0x80000000;     // bit 31: extended space (24-bit)
} // namespace page

// Faults that the module applies to the reply of one request.
enum class Fault {
    Noise,          // characters without ":" before the reply
    BadLrc,         // the reply's LRC is one off
    Exception,      // function byte with bit 7 set (0x83 / 0x90); the request is not carried out
    Silence,        // no reply; the request is lost (not carried out)
    Split,          // the reply in three parts, each sent once the previous one was read
    OverLong,       // ":" and 2200 hexadecimal characters before CR LF
    LowerCaseHex,   // the reply's hexadecimal letters in lower case
    CountTooLarge,  // a read reply that claims and carries one byte more than asked
    Vanish,         // half of the reply, then the line goes away
    TinyReply,      // a one-byte reply with a right LRC (":00" CR LF)
    LineError,      // half of the reply, then the line reports a parity error (FakePort
                    // only; a pseudo-terminal cannot, and sends only the half)
    Pass,           // no fault: the usual reply (holds a later fault's place in the queue)
};

// What the module tells of itself in its identification page (102 bytes
// from 0x6600), placed by the identification table:
//   12-19 base reference (8 characters, no terminator), 20-22 base software
//   version, 29 base code byte, 50-52 boot version, 54-55 version of the
//   operating mode in force, 57 model byte (1: a model the module knows),
//   58 operating-mode number (1 ladder, 2 FBD), 59-61 three further version
//   bytes; first-kind extension: 70 code, 83 software and 84 hardware
//   version; second-kind extension: 85 code, 98 software, 99 hardware (each
//   version byte: major in the high nibble, minor in the low one).
// A code byte of 0 means nothing is connected there.
struct ModuleIdentity {
    struct Extension {
        std::uint8_t code = 0;
        std::uint8_t hardwareMajor = 0, hardwareMinor = 0;
        std::uint8_t softwareMajor = 0, softwareMinor = 0;
    };
    std::string reference;
    std::array<std::uint8_t, 3> software{};
    std::uint8_t code = 0;
    std::array<std::uint8_t, 3> boot{};
    std::array<std::uint8_t, 2> modeVersion{};
    std::uint8_t model = 1;
    std::uint8_t mode = 2;
    std::array<std::uint8_t, 3> series{};
    Extension first;    // component 2
    Extension second;   // component 3
};

// One request as the module received it.
struct ModuleRequest {
    std::string frame;              // from ":" through CR LF
    bool wellFormed = false;        // hexadecimal, right LRC, a known shape
    std::uint8_t slave = 0;
    std::uint8_t function = 0;      // 3 read, 16 write
    std::uint32_t address = 0;
    std::uint8_t count = 0;
    std::vector<std::uint8_t> data; // a write's data
    std::optional<Fault> fault;     // the fault its reply carried
};

// What the line must carry back.
struct ReplyPlan {
    std::vector<std::string> parts;   // sent in order, each after the previous one was read
    bool lineError = false;           // after the parts, a line error (in-process port only)
    bool vanish = false;              // the line goes away after the parts
};

class FakeModule {
public:
    FakeModule();

    // Cuts the first complete frame (":" through CR LF) out of a character
    // stream, dropping what precedes ":". False while none is complete.
    static bool TakeFrame(std::string& stream, std::string* frame);

    // Handles one frame: logs it, carries it out and plans the reply. A frame
    // that is not well formed is logged and gets no reply, as on a real line.
    ReplyPlan HandleFrame(std::string_view frame);

    // Faults for the next requests, one per request, in the order pushed.
    void PushFault(Fault fault, int times = 1);
    // A fault for the requests that come after `served` more requests were
    // answered as usual.
    void PushFaultAfter(std::size_t served, Fault fault, int times = 1);
    std::size_t PendingFaults() const;

    std::vector<ModuleRequest> Requests() const;
    void ClearRequests();
    // The command words {code, argument} written to 0x6C00, in order.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> CommandWords() const;

    // Memory: 64 KB of ordinary space, plus the extended space (bit 31 set,
    // 24-bit offsets). Reads and writes past either end are refused with an
    // exception reply.
    std::vector<std::uint8_t> Memory(std::uint32_t address, std::size_t count) const;
    void SetMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    std::uint8_t Byte(std::uint32_t address) const;
    void SetByte(std::uint32_t address, std::uint8_t value);

    // The module's byte order for 16-bit values inside pages (the map's
    // byte-order flag): low byte first, or high byte first (the default).
    void SetLowByteFirst(bool lowFirst);
    std::uint16_t Word(std::uint32_t address) const;   // in module order
    void SetWord(std::uint32_t address, std::uint16_t value);

    // State kept in the pages.
    bool Running() const;              // status word bit 0
    void SetRunning(bool run);
    bool ForcingOn() const;            // command words {4,0} / {10,0}
    // Bases of areas 1, 3 and 4 in the identification page, high byte first.
    void SetIdentification(std::uint16_t area1Base, std::uint16_t area3Base,
                           std::uint16_t area4Base);
    // The identity bytes of the identification page (the area bases stay).
    void SetIdentity(const ModuleIdentity& identity);
    void SetPassword(std::uint16_t password);   // header bytes 205-206, module order
    std::uint16_t Password() const;
    void SetTries(std::uint8_t tries);          // password page byte 0
    std::uint8_t Tries() const;
    void SetProgramPresent(bool present);       // header byte 255 = 0x55
    bool ProgramPresent() const;

private:
    bool Valid(std::uint32_t address, std::size_t count) const;
    std::uint8_t* At(std::uint32_t address);
    std::uint8_t ByteLocked(std::uint32_t address) const;
    void ApplyWrite(const ModuleRequest& request);
    void ApplyCommandWord(std::uint8_t code, std::uint8_t argument);
    std::uint32_t StatusLowByte() const;

    mutable std::mutex m_lock;
    std::vector<std::uint8_t> m_memory;
    std::map<std::uint32_t, std::uint8_t> m_extended;   // sparse
    bool m_lowByteFirst = false;
    bool m_forcing = false;
    std::deque<Fault> m_faults;
    std::vector<ModuleRequest> m_requests;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> m_commandWords;
};

} // namespace testsupport
