#pragma once
// Entry of the serial master library (seriallink.so) and the part of the
// caller's link settings record that it reads and writes.
#include "abi/Packing.h"

#include <cstdint>

// Version record filled by command 0 of every library entry: three u16 words
// {component, major, minor}. Declared only; the serial master writes the
// three words through the pointer.
struct SDllVersion;

// Commands of SERIALLINK.
enum SerialLinkCommand : std::int32_t {
    SERIALLINK_VERSION = 0,
    SERIALLINK_OPEN = 1,
    SERIALLINK_CLOSE = 2,
    SERIALLINK_READ = 3,
    SERIALLINK_WRITE = 4,
    SERIALLINK_NOP = 5,
};

// Every command answers one of these. SERIALLINK_REFUSED is an addition:
// a read or write that the module answered with an exception reply (the
// request's function byte with bit 7 set), so that a caller can tell a
// module that refused the request from a line that carried no answer; a
// caller that takes any non-zero answer for a failure is served as before.
enum SerialLinkResult : std::int32_t {
    SERIALLINK_OK = 0,
    SERIALLINK_FAILED = 1,
    SERIALLINK_REFUSED = 2,
};

// Reads and writes carry 1..255 bytes.
inline constexpr std::int32_t SERIALLINK_MAX_COUNT = 255;

// The head of the link settings record (the caller owns it; it is at least
// 269 bytes). Bytes 0-255 hold the loader's link state; the serial master
// reads the port name and keeps the open port's handle (a file descriptor,
// -1 when none) in the bytes that follow. The loader uses portState.
#pragma pack(push, 1)
struct SLinkPortRecord {
    std::uint8_t linkState[256];
    char portName[8];          // device name under /dev, NUL-terminated ("ttyS0", "pts/3"), or the long-name mark
    std::int32_t portHandle;   // little-endian
    std::uint8_t portState;    // 0 closed between requests, 1 held open, 3 held elsewhere
};
#pragma pack(pop)
QUARN_ASSERT_SIZE(SLinkPortRecord, 269);
QUARN_ASSERT_OFFSET(SLinkPortRecord, portName, 256);
QUARN_ASSERT_OFFSET(SLinkPortRecord, portHandle, 264);
QUARN_ASSERT_OFFSET(SLinkPortRecord, portState, 268);

// Added to the record: a port name longer than portName can hold (8 to
// 127 characters, such as "ttyUSB10" or "serial/by-id/usb-..."). The caller
// then writes SERIALLINK_LONG_NAME_MARK into portName and the name,
// NUL-terminated, into longPortName; its record is at least
// sizeof(SLinkPortRecordLong) bytes. A record whose portName is anything
// else is read as before, and its bytes past 268 are never read.
inline constexpr const char* SERIALLINK_LONG_NAME_MARK = "*";
#pragma pack(push, 1)
struct SLinkPortRecordLong {
    SLinkPortRecord head;
    std::uint8_t reserved[3];
    char longPortName[128];    // NUL-terminated
};
#pragma pack(pop)
QUARN_ASSERT_SIZE(SLinkPortRecordLong, 400);
QUARN_ASSERT_OFFSET(SLinkPortRecordLong, longPortName, 272);

// SERIALLINK(command, version record, port record, count, address, buffer).
// The version record is used by command 0 only; the port record by commands
// 1 to 4; count, address (a 32-bit module address, bit 31 selecting the
// extended space) and buffer by commands 3 and 4. Never throws.
using PFN_SERIALLINK = std::int32_t (*)(std::int32_t command, SDllVersion* version,
                                        std::uint8_t* portRecord, std::int32_t count,
                                        std::uint32_t address, std::uint8_t* buffer);

// Reply and receive time-out in milliseconds (per character sent, per chunk
// received). For tests only, the environment variable below overrides it
// with a value from 1 to 3000 ms, read at each read or write.
inline constexpr int SERIALLINK_TIMEOUT_MS = 3000;
inline constexpr const char* SERIALLINK_TIMEOUT_ENV = "QUARN_SERIALLINK_TIMEOUT_MS";
