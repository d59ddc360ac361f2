// SERIALLINK: the serial master's entry, holding the ports it opened.
#include "SerialMaster.h"

#include "abi/SerialLink.h"
#include "platform/SerialPort.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace {

// The ports this library opened, by the handle written into the caller's
// record. A handle found in a record is used only when it is one of these,
// or when the record says the caller holds the link itself (port state 3),
// so that a stale or garbled record can never make us read, write or close
// a descriptor that belongs to someone else unasked; this library never
// closes a held link.
std::mutex g_lock;
std::map<int, std::unique_ptr<platform::SerialPort>> g_ports;

constexpr std::size_t kNameOffset = offsetof(SLinkPortRecord, portName);
constexpr std::size_t kNameSize = sizeof(SLinkPortRecord::portName);
constexpr std::size_t kHandleOffset = offsetof(SLinkPortRecord, portHandle);
constexpr std::size_t kStateOffset = offsetof(SLinkPortRecord, portState);
// The port state of a link that the caller holds open itself.
constexpr std::uint8_t kHeldElsewhere = 3;

std::int32_t GetHandle(const std::uint8_t* record)
{
    std::int32_t handle = -1;
    std::memcpy(&handle, record + kHandleOffset, sizeof handle);
    return handle;
}

void SetHandle(std::uint8_t* record, std::int32_t handle)
{
    std::memcpy(record + kHandleOffset, &handle, sizeof handle);
}

int TimeoutMs()
{
    if (const char* text = std::getenv(SERIALLINK_TIMEOUT_ENV)) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 1 && value <= SERIALLINK_TIMEOUT_MS)
            return int(value);
    }
    return SERIALLINK_TIMEOUT_MS;
}

platform::SerialSettings ModuleLine()
{
    platform::SerialSettings s;
    s.baud = 115200;
    s.dataBits = 7;
    s.parity = platform::Parity::Even;
    s.stopBits = 1;
    s.parityCheck = true;
    s.dtr = true;
    s.rts = false;
    return s;
}

std::int32_t Open(std::uint8_t* record)
{
    const char* name = reinterpret_cast<const char*>(record + kNameOffset);
    const std::size_t length = strnlen(name, kNameSize);
    // A record that reopens without closing gives its old port back first.
    if (const auto old = g_ports.find(GetHandle(record)); old != g_ports.end())
        g_ports.erase(old);
    SetHandle(record, -1);
    if (length == kNameSize)
        return SERIALLINK_FAILED;   // not NUL-terminated
    std::string_view nom(name, length);
    if (nom == SERIALLINK_LONG_NAME_MARK) {
        // A longer name, in the record's long-name field.
        const char* longName = reinterpret_cast<const char*>(record + offsetof(SLinkPortRecordLong, longPortName));
        constexpr std::size_t kLongSize = sizeof(SLinkPortRecordLong::longPortName);
        nom = std::string_view(longName, strnlen(longName, kLongSize));
        if (nom.size() == kLongSize)
            return SERIALLINK_FAILED;
    }
    auto port = platform::SerialPort::Open(nom, ModuleLine());
    if (!port)
        return SERIALLINK_FAILED;
    const int fd = port->Handle();
    g_ports[fd] = std::move(port);
    SetHandle(record, fd);
    // Let the line settle after the settings change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return SERIALLINK_OK;
}

std::int32_t Close(std::uint8_t* record)
{
    const auto it = g_ports.find(GetHandle(record));
    if (it == g_ports.end())
        return SERIALLINK_FAILED;
    g_ports.erase(it);
    SetHandle(record, -1);
    return SERIALLINK_OK;
}

std::int32_t Transfer(std::int32_t command, std::uint8_t* record, std::int32_t count,
                      std::uint32_t address, std::uint8_t* buffer)
{
    if (count < 1 || count > SERIALLINK_MAX_COUNT || !buffer)
        return SERIALLINK_FAILED;
    platform::SerialPort* port = nullptr;
    std::unique_ptr<platform::SerialPort> emprunt;
    if (const auto it = g_ports.find(GetHandle(record)); it != g_ports.end()) {
        port = it->second.get();
    } else if (record[kStateOffset] == kHeldElsewhere) {
        // The caller holds the link (a dialled modem call): its descriptor
        // is used as it is, and stays the caller's.
        emprunt = platform::SerialPort::Borrow(GetHandle(record));
        port = emprunt.get();
    }
    if (!port)
        return SERIALLINK_FAILED;
    seriallink::SerialMaster master(TimeoutMs());
    const int result = command == SERIALLINK_READ ? master.Read(*port, address, count, buffer)
                                                  : master.Write(*port, address, count, buffer);
    if (result == seriallink::SerialMaster::kRefused)
        return SERIALLINK_REFUSED;
    return result == 0 ? SERIALLINK_OK : SERIALLINK_FAILED;
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
SERIALLINK(std::int32_t command, SDllVersion* version, std::uint8_t* portRecord,
           std::int32_t count, std::uint32_t address, std::uint8_t* buffer) noexcept
{
    try {
        switch (command) {
        case SERIALLINK_VERSION: {
            if (!version)
                return SERIALLINK_FAILED;
            const std::uint16_t words[3] = {47, 0, 9};
            std::memcpy(version, words, sizeof words);
            return SERIALLINK_OK;
        }
        case SERIALLINK_NOP:
            return SERIALLINK_OK;
        case SERIALLINK_OPEN:
        case SERIALLINK_CLOSE:
        case SERIALLINK_READ:
        case SERIALLINK_WRITE: {
            if (!portRecord)
                return SERIALLINK_FAILED;
            std::lock_guard<std::mutex> guard(g_lock);
            if (command == SERIALLINK_OPEN)
                return Open(portRecord);
            if (command == SERIALLINK_CLOSE)
                return Close(portRecord);
            return Transfer(command, portRecord, count, address, buffer);
        }
        default:
            return SERIALLINK_FAILED;
        }
    } catch (...) {
        return SERIALLINK_FAILED;
    }
}

// The entry has the type callers bind it with.
static_assert(std::is_convertible_v<decltype(&SERIALLINK), PFN_SERIALLINK>);
