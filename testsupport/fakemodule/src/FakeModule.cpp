// The module's side of the serial link, without the line.
#include "fakemodule/FakeModule.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace testsupport {

namespace {

// Plays the module's end of the line in memory. TakeFrame cuts frames out of a character stream;
// HandleFrame checks and logs one, takes the next queued fault, reads or changes the memory and
// returns the reply as a plan of parts for the caller to send. Valid, At, ByteLocked, ApplyWrite,
// ApplyCommandWord and StatusLowByte take no lock and count on the caller holding m_lock. It is a
// plain std::mutex, so a method that holds it must not call one that locks.
constexpr std::size_t kOrdinarySize = 0x10000;
constexpr std::uint32_t kExtendedSize = 0x1000000;
constexpr std::uint8_t kExceptionIllegalAddress = 0x02;

// The module's own codec, written apart from the master's so that a fault in
// one is not mirrored in the other.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Takes upper-case digits only. Bytes are appended as they are decoded, so after a false result
// the vector may still hold the pairs before the bad one.
bool Unhex(std::string_view text, std::vector<std::uint8_t>* bytes)
{
    if (text.size() % 2 != 0)
        return false;
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes->push_back(std::uint8_t(hi * 16 + lo));
    }
    return true;
}

// Brings the sum of all bytes to 0 modulo 256: 01 83 02 adds up to 0x86, so 0x7A is appended. A
// sum ending in 00 gives 0x100, which the cast turns into 0.
void AppendLrc(std::vector<std::uint8_t>* bytes)
{
    unsigned sum = 0;
    for (const std::uint8_t b : *bytes)
        sum += b;
    bytes->push_back(std::uint8_t(0x100 - (sum & 0xFF)));
}

std::string Frame(const std::vector<std::uint8_t>& bytes)
{
    return ":" + Hex(bytes) + "\r\n";
}

} // namespace

FakeModule::FakeModule() : m_memory(kOrdinarySize, 0) {}

// Call it until it returns false, since one read may bring several frames. Text without a colon is
// dropped; from a colon on it is kept until CR LF arrives. Digits, length and LRC are left to
// HandleFrame.
bool FakeModule::TakeFrame(std::string& stream, std::string* frame)
{
    const std::size_t colon = stream.find(':');
    if (colon == std::string::npos) {
        stream.clear();
        return false;
    }
    const std::size_t end = stream.find("\r\n", colon);
    if (end == std::string::npos) {
        stream.erase(0, colon);
        return false;
    }
    *frame = stream.substr(colon, end + 2 - colon);
    stream.erase(0, end + 2);
    return true;
}

// A malformed frame is logged but takes nothing from the fault queue; a well-formed one takes one
// entry. Silence and Exception leave the memory as it was, while under the other faults a valid
// write is carried out even though its reply may be damaged.
ReplyPlan FakeModule::HandleFrame(std::string_view frame)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ModuleRequest request;
    request.frame = std::string(frame);
    std::vector<std::uint8_t> bytes;
    unsigned sum = 0;
    const bool framed = frame.size() >= 3 && frame.front() == ':' &&
                        frame.substr(frame.size() - 2) == "\r\n" &&
                        Unhex(frame.substr(1, frame.size() - 3), &bytes);
    for (const std::uint8_t b : bytes)
        sum += b;
    // Eight bytes make the shortest request: slave, function, four address bytes, count and LRC.
    // The sum includes the LRC, so its low byte must be 0.
    if (framed && bytes.size() >= 8 && (sum & 0xFF) == 0) {
        request.slave = bytes[0];
        request.function = bytes[1];
        request.address = std::uint32_t(bytes[2]) << 24 | std::uint32_t(bytes[3]) << 16 |
                          std::uint32_t(bytes[4]) << 8 | bytes[5];
        request.count = bytes[6];
        if (request.function == 0x03 && bytes.size() == 8) {
            request.wellFormed = true;
        } else if (request.function == 0x10 && bytes.size() == std::size_t(request.count) + 8) {
            request.data.assign(bytes.begin() + 7, bytes.end() - 1);
            request.wellFormed = true;
        }
        request.wellFormed = request.wellFormed && request.slave == 0x01 && request.count > 0;
    }
    if (!request.wellFormed) {
        m_requests.push_back(std::move(request));
        return {};
    }
    if (!m_faults.empty()) {
        const Fault next = m_faults.front();
        m_faults.pop_front();
        // Pass uses up its place in the queue but does not show as a fault in the log.
        if (next != Fault::Pass)
            request.fault = next;
    }
    // Copied because request is moved into the log before the plan is built.
    const std::optional<Fault> fault = request.fault;
    const bool read = request.function == 0x03;
    std::vector<std::uint8_t> reply;
    if (fault == Fault::Silence) {
        m_requests.push_back(std::move(request));
        return {};
    }
    // One byte more than asked, with the count byte raised to match and the LRC computed over
    // both. If that byte lies past the end of memory it is sent as 0.
    const std::size_t extra = (read && fault == Fault::CountTooLarge) ? 1 : 0;
    // Checked before any write, so a block that runs past the end is refused whole. The reply sets
    // the function's top bit: 0x03 becomes 0x83, 0x10 becomes 0x90.
    if (fault == Fault::Exception || !Valid(request.address, request.count)) {
        reply = {0x01, std::uint8_t(request.function | 0x80), kExceptionIllegalAddress};
    } else if (read) {
        reply = {0x01, 0x03, std::uint8_t(request.count + extra)};
        for (std::size_t i = 0; i < request.count + extra; ++i) {
            const std::uint32_t a = request.address + std::uint32_t(i);
            reply.push_back(Valid(a, 1) ? ByteLocked(a) : 0);
        }
    } else {
        ApplyWrite(request);
        reply.assign(bytes.begin(), bytes.begin() + 7);   // the echo of the request's head
    }
    AppendLrc(&reply);
    if (fault == Fault::BadLrc)
        reply.back() = std::uint8_t(reply.back() + 1);
    std::string text = Frame(reply);
    m_requests.push_back(std::move(request));

    ReplyPlan plan;
    // No fault and Noise share the first case, where the test on fault tells them apart. BadLrc,
    // Exception and CountTooLarge have already altered the reply bytes and take the default.
    switch (fault.value_or(Fault::Noise)) {
    case Fault::Noise:
        if (fault)
            text = "\x7F?~noise\r\n#" + text;
        plan.parts.push_back(text);
        break;
    // The 11 characters of :0183027A CR LF go out as 5, 5 and 1.
    case Fault::Split:
        // The last part is the LF alone, so that CR and LF arrive apart.
        plan.parts = {text.substr(0, text.size() / 2),
                      text.substr(text.size() / 2, text.size() - 1 - text.size() / 2),
                      text.substr(text.size() - 1)};
        break;
    case Fault::OverLong:
        // 1100 zero bytes add up to 0, so the LRC holds and the frame stands out by its length.
        plan.parts.push_back(":" + std::string(2200, '0') + "\r\n");
        break;
    case Fault::LowerCaseHex:
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
        plan.parts.push_back(text);
        break;
    case Fault::Vanish:
        plan.parts.push_back(text.substr(0, text.size() / 2));
        plan.vanish = true;
        break;
    case Fault::LineError:
        plan.parts.push_back(text.substr(0, text.size() / 2));
        plan.lineError = true;
        break;
    case Fault::TinyReply:
        plan.parts.push_back(":00\r\n");
        break;
    default:
        plan.parts.push_back(text);
        break;
    }
    return plan;
}

void FakeModule::PushFault(Fault fault, int times)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

// The Pass entries go behind what is already queued: with one fault waiting and served at 2, the
// new fault meets the fourth well-formed request.
void FakeModule::PushFaultAfter(std::size_t served, Fault fault, int times)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.insert(m_faults.end(), served, Fault::Pass);
    for (int i = 0; i < times; ++i)
        m_faults.push_back(fault);
}

std::size_t FakeModule::PendingFaults() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_faults.size();
}

std::vector<ModuleRequest> FakeModule::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

// Memory, forcing mode and queued faults stay as they are.
void FakeModule::ClearRequests()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.clear();
    m_commandWords.clear();
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> FakeModule::CommandWords() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_commandWords;
}

// The offset is checked first, so the subtraction cannot wrap: at 0xFFFF one byte is left, and a
// count of 2 fails.
bool FakeModule::Valid(std::uint32_t address, std::size_t count) const
{
    if (address & page::kExtended) {
        const std::uint32_t offset = address & ~page::kExtended;
        return offset < kExtendedSize && count <= kExtendedSize - offset;
    }
    return address < kOrdinarySize && count <= kOrdinarySize - address;
}

// The address must have passed Valid, as the index into m_memory is unchecked. An extended byte is
// created on first use here, whereas ByteLocked reads an absent one as 0 and adds nothing.
std::uint8_t* FakeModule::At(std::uint32_t address)
{
    if (address & page::kExtended)
        return &m_extended[address & ~page::kExtended];
    return &m_memory[address];
}

std::uint8_t FakeModule::ByteLocked(std::uint32_t address) const
{
    if (address & page::kExtended) {
        const auto it = m_extended.find(address & ~page::kExtended);
        return it == m_extended.end() ? 0 : it->second;
    }
    return m_memory[address];
}

// A command is carried out only when the write starts exactly at kCommand with at least two bytes;
// a block that starts lower and runs across it is stored as plain data.
void FakeModule::ApplyWrite(const ModuleRequest& request)
{
    for (std::size_t i = 0; i < request.data.size(); ++i)
        *At(request.address + std::uint32_t(i)) = request.data[i];
    if (request.address == page::kCommand && request.data.size() >= 2)
        ApplyCommandWord(request.data[0], request.data[1]);
}

// The module firmware's reaction to the command words, as far as the pages
// show it: RUN and STOP in the status word, the forcing mode, the program
// erase (areas and header mark) and the erase of a business slot's page.
void FakeModule::ApplyCommandWord(std::uint8_t code, std::uint8_t argument)
{
    m_commandWords.emplace_back(code, argument);
    const std::uint32_t runByte = StatusLowByte();
    switch (code) {
    case 1:
        m_memory[runByte] &= std::uint8_t(~1u);
        break;
    case 2:
    case 3:
        m_memory[runByte] |= 1;
        break;
    case 4:
        m_forcing = true;
        break;
    case 10:
        m_forcing = false;
        break;
    case 5:
        // The fill stops just short of kHeader, and only the mark at 255 is cleared beyond it, so
        // the password at 205 survives.
        if (argument == 1) {
            std::fill(m_memory.begin() + page::kInitialProgram,
                      m_memory.begin() + page::kHeader, std::uint8_t(0));
            m_memory[page::kHeader + 255] = 0;
        } else if (argument >= 6 && argument < 6 + 16) {
            // Arguments 6 to 21 select pages 0 to 15 of 256 bytes each; argument 8 clears
            // kSlotPages + 512 to + 767.
            const std::uint32_t slot = page::kSlotPages + 256u * (argument - 6u);
            std::fill(m_memory.begin() + slot, m_memory.begin() + slot + 256, std::uint8_t(0));
        }
        break;
    default:
        break;
    }
}

std::uint32_t FakeModule::StatusLowByte() const
{
    return page::kStatus + (m_lowByteFirst ? 0 : 1);
}

// Stops at the first address outside memory, so the result can be shorter than count.
std::vector<std::uint8_t> FakeModule::Memory(std::uint32_t address, std::size_t count) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count && Valid(address + std::uint32_t(i), 1); ++i)
        bytes.push_back(ByteLocked(address + std::uint32_t(i)));
    return bytes;
}

// Bytes from the first address outside memory on are dropped. Unlike a write by frame, this
// carries out no command word.
void FakeModule::SetMemory(std::uint32_t address, const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (std::size_t i = 0; i < bytes.size() && Valid(address + std::uint32_t(i), 1); ++i)
        *At(address + std::uint32_t(i)) = bytes[i];
}

std::uint8_t FakeModule::Byte(std::uint32_t address) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Valid(address, 1) ? ByteLocked(address) : 0;
}

void FakeModule::SetByte(std::uint32_t address, std::uint8_t value)
{
    SetMemory(address, {value});
}

// Bytes already stored are not swapped, so set the order before writing words, the run bit or the
// password.
void FakeModule::SetLowByteFirst(bool lowFirst)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lowByteFirst = lowFirst;
}

std::uint16_t FakeModule::Word(std::uint32_t address) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::uint8_t first = ByteLocked(address);
    const std::uint8_t second = ByteLocked(address + 1);
    return m_lowByteFirst ? std::uint16_t(first | second << 8)
                          : std::uint16_t(first << 8 | second);
}

void FakeModule::SetWord(std::uint32_t address, std::uint16_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::uint8_t low = std::uint8_t(value);
    const std::uint8_t high = std::uint8_t(value >> 8);
    *At(address) = m_lowByteFirst ? low : high;
    *At(address + 1) = m_lowByteFirst ? high : low;
}

bool FakeModule::Running() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_memory[StatusLowByte()] & 1;
}

void FakeModule::SetRunning(bool run)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::uint8_t& b = m_memory[StatusLowByte()];
    b = run ? std::uint8_t(b | 1) : std::uint8_t(b & ~1u);
}

bool FakeModule::ForcingOn() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_forcing;
}

// Stored high byte first whatever SetLowByteFirst says: 0x7040 becomes 70 40 at 62 and 63.
void FakeModule::SetIdentification(std::uint16_t area1Base, std::uint16_t area3Base,
                                   std::uint16_t area4Base)
{
    SetMemory(page::kIdentification + 62,
              {std::uint8_t(area1Base >> 8), std::uint8_t(area1Base),
               std::uint8_t(area3Base >> 8), std::uint8_t(area3Base),
               std::uint8_t(area4Base >> 8), std::uint8_t(area4Base)});
}

// Changes a copy of the table and writes it back, so bytes it does not set, such as the area bases
// at 62 to 67, keep their values. Memory and SetMemory each take the lock, so it must not be held
// here.
void FakeModule::SetIdentity(const ModuleIdentity& identity)
{
    std::vector<std::uint8_t> page = Memory(page::kIdentification, 102);
    const auto put = [&page](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), page.begin() + std::ptrdiff_t(at));
    };
    // Cleared first so that a reference shorter than 8 characters ends in zeros; a longer one is
    // cut.
    std::fill(page.begin() + 12, page.begin() + 20, std::uint8_t(0));
    std::copy_n(identity.reference.begin(), std::min<std::size_t>(identity.reference.size(), 8),
                page.begin() + 12);
    put(20, {identity.software[0], identity.software[1], identity.software[2]});
    page[29] = identity.code;
    put(50, {identity.boot[0], identity.boot[1], identity.boot[2]});
    put(54, {identity.modeVersion[0], identity.modeVersion[1]});
    page[57] = identity.model;
    page[58] = identity.mode;
    put(59, {identity.series[0], identity.series[1], identity.series[2]});
    // Keeps the low four bits of each number: 3 and 4 give 0x34.
    const auto nibbles = [](std::uint8_t major, std::uint8_t minor) {
        return std::uint8_t((major & 0x0F) << 4 | (minor & 0x0F));
    };
    page[70] = identity.first.code;
    page[83] = nibbles(identity.first.softwareMajor, identity.first.softwareMinor);
    page[84] = nibbles(identity.first.hardwareMajor, identity.first.hardwareMinor);
    page[85] = identity.second.code;
    page[98] = nibbles(identity.second.softwareMajor, identity.second.softwareMinor);
    page[99] = nibbles(identity.second.hardwareMajor, identity.second.hardwareMinor);
    SetMemory(page::kIdentification, page);
}

void FakeModule::SetPassword(std::uint16_t password)
{
    SetWord(page::kHeader + 205, password);
}

std::uint16_t FakeModule::Password() const
{
    return Word(page::kHeader + 205);
}

void FakeModule::SetTries(std::uint8_t tries)
{
    SetByte(page::kPassword, tries);
}

std::uint8_t FakeModule::Tries() const
{
    return Byte(page::kPassword);
}

void FakeModule::SetProgramPresent(bool present)
{
    SetByte(page::kHeader + 255, present ? 0x55 : 0);
}

bool FakeModule::ProgramPresent() const
{
    return Byte(page::kHeader + 255) == 0x55;
}

} // namespace testsupport
