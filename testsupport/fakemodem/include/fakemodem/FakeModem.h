#pragma once
// A fake Hayes modem on the master side of a pseudo-terminal, served from a
// thread of its own; the slave side is the serial port the code under test
// opens by PortName(). In command mode it answers every command line (ended
// by CR) with "OK" unless scripted otherwise, echoing the line first while
// echo is on (ATE0/ATE1). A dial "ATD..." ending with ';' answers "OK"; a
// complete dial answers the scripted dial reply: "CONNECT ..." enters data
// mode, "BUSY", "NO CARRIER", "NO ANSWER" and the like end the call, and an
// empty reply keeps it dialling in silence until a character aborts it
// (answered "NO CARRIER" unless scripted otherwise). In data mode the bytes are recorded, and "+++" followed by
// silence returns to command mode with "OK"; a far end, when given, answers
// the data (a module behind the remote modem), and may hang up.
#include "ptyline/PtyLine.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeModem {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    FakeModem();
    ~FakeModem();
    FakeModem(const FakeModem&) = delete;
    FakeModem& operator=(const FakeModem&) = delete;

    // The port name: the slave's device name under /dev ("pts/3").
    const std::string& PortName() const noexcept { return m_pty.PortName(); }

    // The answer to a complete dial; empty: silence.
    void SetDialReply(const std::string& reply);
    // The answer to commands starting with prefix (compared in upper case)
    // in place of the usual one; empty: silence.
    void SetReply(const std::string& prefix, const std::string& reply);
    // The report of a dial stopped by a character; empty: silence.
    void SetAbortReply(const std::string& reply);

    // Command lines received, in order, as sent (without the CR).
    std::vector<std::string> Commands() const;
    // Bytes received in data mode, escape sequence excluded.
    std::string Data() const;
    bool InDataMode() const;
    bool OffHook() const;
    // Waits until a command starting with prefix has been received.
    bool WaitForCommand(const std::string& prefix, int timeoutMs) const;
    // Waits until the modem is in data mode.
    bool WaitForDataMode(int timeoutMs) const;

    // The far end of a connected call: given the data received in data mode
    // and not yet used (it removes what it used), the bytes it sends back.
    // Without one the data are only recorded.
    using FarEnd = std::function<std::string(std::string& received)>;
    void SetFarEnd(FarEnd farEnd);

    // Sends bytes to the port as the far end would in data mode.
    void Send(const std::string& bytes);
    // The far end hangs up a connected call: the carrier is lost, and the
    // modem, back in command mode and on hook, reports "NO CARRIER".
    void FarEndHangsUp();
    // The line goes: the master side is closed.
    void Vanish();

private:
    void Serve();
    void Command(const std::string& line);
    void Reply(const std::string& text);
    void WriteRaw(const std::string& bytes);

    PtyLine m_pty;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_commands;
    std::map<std::string, std::string> m_replies;
    std::string m_dialReply = "CONNECT 9600";
    std::string m_abortReply = "NO CARRIER";
    std::string m_data;
    FarEnd m_farEnd;
    std::string m_farStream;
    std::string m_line;
    bool m_echo = true;
    bool m_dataMode = false;
    bool m_dialling = false;
    bool m_offHook = false;
};

} // namespace testsupport
