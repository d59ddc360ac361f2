// A fake Hayes modem behind a pseudo-terminal.
#include "fakemodem/FakeModem.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Silence after "+++" that makes it an escape sequence.
constexpr int kEscapeSilenceMs = 30;

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 0x7F may have.
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

FakeModem::FakeModem()
{
    // Started in the body, not in the initialiser list: m_thread is declared before m_mutex and
    // the state Serve() uses, so an earlier start could run on members not yet constructed.
    m_thread = std::thread([this] { Serve(); });
}

FakeModem::~FakeModem()
{
    // Any wake byte other than 2 makes Serve() return; the join then keeps the members alive until
    // the thread has finished with them.
    m_pty.Wake(1);
    m_thread.join();
}

void FakeModem::SetDialReply(const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dialReply = reply;
}

void FakeModem::SetAbortReply(const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abortReply = reply;
}

void FakeModem::SetReply(const std::string& prefix, const std::string& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Stored in upper case because Command() compares with the upper-cased line. The map is walked
    // in key order, so of two matching prefixes the shorter wins: "AT" hides "ATD".
    m_replies[Upper(prefix)] = reply;
}

std::vector<std::string> FakeModem::Commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::string FakeModem::Data() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_data;
}

bool FakeModem::InDataMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dataMode;
}

bool FakeModem::OffHook() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_offHook;
}

bool FakeModem::WaitForCommand(const std::string& prefix, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The whole history is searched, so a command received before the call satisfies the wait at
    // once.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const std::string& command : m_commands) {
            if (Upper(command).rfind(Upper(prefix), 0) == 0)
                return true;
        }
        return false;
    });
}

bool FakeModem::WaitForDataMode(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_dataMode; });
}

void FakeModem::SetFarEnd(FarEnd farEnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_farEnd = std::move(farEnd);
    // Bytes left unused by the previous far end must not reach the new one.
    m_farStream.clear();
}

void FakeModem::Send(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteRaw(bytes);
}

void FakeModem::FarEndHangsUp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dataMode)
        return;
    m_dataMode = false;
    m_offHook = false;
    Reply("NO CARRIER");
    m_changed.notify_all();
}

void FakeModem::Vanish()
{
    // The serving thread closes the master side itself, so that it never
    // waits on a closed descriptor.
    m_pty.Wake(2);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_pty.Master() < 0; });
}

void FakeModem::WriteRaw(const std::string& bytes)
{
    // Callers hold m_mutex, which keeps writes from the test and from the serving thread from
    // mixing.
    m_pty.WriteAll(bytes);
}

void FakeModem::Reply(const std::string& text)
{
    if (!text.empty())
        WriteRaw("\r\n" + text + "\r\n");
}

// Runs on the serving thread with m_mutex already held by Serve(), so it must not call the public
// methods, which lock it again.
void FakeModem::Command(const std::string& line)
{
    m_commands.push_back(line);
    const std::string command = Upper(line);
    // Echoed before the flag can change, so "ATE0" is itself still echoed and "ATE1" is not when
    // echo was off.
    if (m_echo)
        WriteRaw(line + "\r");
    // A scripted reply replaces the command's effect too: a "CONNECT" scripted here for "ATD" is
    // sent, but neither data mode nor off hook is set.
    for (const auto& [prefix, reply] : m_replies) {
        if (command.rfind(prefix, 0) == 0) {
            Reply(reply);
            return;
        }
    }
    if (command.rfind("ATD", 0) == 0) {
        m_offHook = true;
        if (!command.empty() && command.back() == ';') {
            Reply("OK");
            return;
        }
        if (m_dialReply.empty()) {
            m_dialling = true;
            return;
        }
        Reply(m_dialReply);
        if (m_dialReply.rfind("CONNECT", 0) == 0) {
            m_dataMode = true;
            m_farStream.clear();
        }
        else
            m_offHook = false;
        return;
    }
    if (command.rfind("ATH", 0) == 0)
        m_offHook = false;
    else if (command == "ATE0")
        m_echo = false;
    else if (command == "ATE1")
        m_echo = true;
    Reply("OK");
}

void FakeModem::Serve()
{
    bool escapePending = false;
    for (;;) {
        int master = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Copied under the lock, then polled without it, so that the test side can work while
            // the thread waits.
            master = m_pty.Master();
        }
        pollfd fds[2] = {{m_pty.WakeFd(), POLLIN, 0}, {master, POLLIN, 0}};
        // With "+++" pending the wait is limited to the escape silence; otherwise it is endless
        // while the master is open, and 20 ms once it is closed.
        const int n = ::poll(fds, master >= 0 ? 2 : 1, escapePending ? kEscapeSilenceMs : (master >= 0 ? -1 : 20));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents) {
            char what = 0;
            if (::read(m_pty.WakeFd(), &what, 1) != 1 || what != 2)
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pty.CloseMaster();
            // The slave side kept open by the fake would hold the line up.
            m_pty.CloseSlave();
            m_dataMode = false;
            m_changed.notify_all();
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        if (n == 0 || master < 0 || m_pty.Master() < 0) {
            // Data mode is checked again because FarEndHangsUp() may have ended the call during
            // the silence. "abc+++" leaves "abc" in m_data.
            if (escapePending && m_dataMode) {
                // "+++" then silence: back to command mode, still off hook.
                m_data.erase(m_data.size() - 3);
                m_dataMode = false;
                Reply("OK");
                m_changed.notify_all();
            }
            escapePending = false;
            continue;
        }
        if (!(fds[1].revents & POLLIN))
            continue; // nobody holds the slave side at the moment
        char buffer[1024];
        const ssize_t got = ::read(m_pty.Master(), buffer, sizeof buffer);
        if (got <= 0)
            continue;
        std::string bytes(buffer, std::size_t(got));
        if (m_dataMode) {
            m_data += bytes;
            // Tested on the accumulated data, so "+" and "++" from two reads still count, while
            // "+++a" cancels the escape.
            escapePending = m_data.size() >= 3 && m_data.compare(m_data.size() - 3, 3, "+++") == 0;
            if (m_farEnd) {
                // The far end hears the data and answers over the call.
                m_farStream += bytes;
                // Called with m_mutex held: a far end that calls Send() or another locking method
                // would deadlock. What it leaves in m_farStream is offered again with the next
                // bytes.
                const std::string answer = m_farEnd(m_farStream);
                if (!answer.empty())
                    WriteRaw(answer);
            }
            m_changed.notify_all();
            continue;
        }
        if (m_dialling) {
            // Any character stops a dial in progress; it is not part of the
            // next command.
            m_dialling = false;
            m_offHook = false;
            Reply(m_abortReply);
            bytes.erase(0, 1);
        }
        // m_line outlives the read, so "AT" and then "Z\r" make one command, "ATZ". Line feeds are
        // dropped and empty lines ignored.
        for (char c : bytes) {
            if (c == '\r') {
                if (!m_line.empty())
                    Command(m_line);
                m_line.clear();
            } else if (c != '\n') {
                m_line += c;
            }
        }
        m_changed.notify_all();
    }
}

} // namespace testsupport
