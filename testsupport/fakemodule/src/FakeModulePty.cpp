// A fake module behind a pseudo-terminal.
#include "fakemodule/FakeModulePty.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <pty.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

FakeModulePty::FakeModulePty()
{
    char name[64] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    if (::pipe(m_stop) != 0) {
        ::close(m_master);
        ::close(m_slave);
        throw std::runtime_error("pipe");
    }
    m_portName = name;
    if (m_portName.rfind("/dev/", 0) == 0)
        m_portName.erase(0, 5);
    m_thread = std::thread([this] { Serve(); });
}

FakeModulePty::~FakeModulePty()
{
    const char stop = 1;
    (void)!::write(m_stop[1], &stop, 1);
    m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
    ::close(m_slave);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

void FakeModulePty::Serve()
{
    std::string stream;
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;   // nobody holds the slave side at the moment
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        stream.append(buffer, std::size_t(n));
        std::string frame;
        while (FakeModule::TakeFrame(stream, &frame)) {
            if (!Send(m_module.HandleFrame(frame)))
                return;
        }
    }
}

bool FakeModulePty::Send(const ReplyPlan& plan)
{
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        if (i > 0)
            WaitConsumed();
        const std::string& part = plan.parts[i];
        std::size_t sent = 0;
        while (sent < part.size()) {
            const ssize_t n = ::write(m_master, part.data() + sent, part.size() - sent);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
    }
    if (plan.vanish) {
        m_vanished = true;   // before the line goes, so the tested side sees both together
        ::close(m_master);
        m_master = -1;
        return false;
    }
    return true;
}

// Waits until the tested side has read what was sent, so that the next part
// reaches it in a read of its own: the slave's input queue must show the
// characters and then empty. Characters that the terminal layer has not
// queued yet show as an empty queue, hence the short grace period.
void FakeModulePty::WaitConsumed()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool seen = false;
    while (Clock::now() - start < std::chrono::seconds(2)) {
        int queued = 0;
        if (::ioctl(m_slave, FIONREAD, &queued) != 0)
            return;
        if (queued > 0)
            seen = true;
        else if (seen || Clock::now() - start > std::chrono::milliseconds(50))
            return;
        pollfd stop{m_stop[0], POLLIN, 0};
        if (::poll(&stop, 1, 1) > 0)
            return;
    }
}

} // namespace testsupport
