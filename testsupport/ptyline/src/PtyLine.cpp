// A raw pseudo-terminal with a wake-up pipe.
#include "ptyline/PtyLine.h"

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyLine::PtyLine()
{
    char name[64] = {};
    termios raw{};
    // Raw mode turns off echo, line editing and newline translation, so binary bytes cross the
    // line unchanged.
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    // The destructor does not run when a constructor throws, so both sides must be closed by hand
    // here.
    if (::pipe(m_wake) != 0) {
        ::close(m_master);
        ::close(m_slave);
        throw std::runtime_error("pipe");
    }
    m_portName = name;
    // "/dev/pts/3" becomes "pts/3"; a name without the prefix is kept whole.
    if (m_portName.rfind("/dev/", 0) == 0)
        m_portName.erase(0, 5);
}

PtyLine::~PtyLine()
{
    CloseMaster();
    CloseSlave();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void PtyLine::Wake(char what)
{
    (void)!::write(m_wake[1], &what, 1);
}

void PtyLine::CloseMaster()
{
    // The -1 mark makes a second close do nothing, so the destructor can follow an owner's earlier
    // call.
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

void PtyLine::CloseSlave()
{
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}

bool PtyLine::WriteAll(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (m_master < 0)
            return false;
        // A write may take only part of the bytes, so the loop resumes from sent.
        const ssize_t n = ::write(m_master, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

} // namespace testsupport
