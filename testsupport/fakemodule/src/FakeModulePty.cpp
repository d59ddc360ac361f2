// A fake module behind a pseudo-terminal.
#include "fakemodule/FakeModulePty.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

FakeModulePty::FakeModulePty()
{
    m_thread = std::thread([this] { Serve(); });
}

FakeModulePty::~FakeModulePty()
{
    m_pty.Wake(1);
    m_thread.join();
}

void FakeModulePty::Serve()
{
    std::string stream;
    for (;;) {
        pollfd fds[2] = {{m_pty.Master(), POLLIN, 0}, {m_pty.WakeFd(), POLLIN, 0}};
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
        const ssize_t n = ::read(m_pty.Master(), buffer, sizeof buffer);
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
        if (!m_pty.WriteAll(plan.parts[i]))
            return false;
    }
    if (plan.vanish) {
        m_vanished = true;   // before the line goes, so the tested side sees both together
        m_pty.CloseMaster();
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
        if (::ioctl(m_pty.Slave(), FIONREAD, &queued) != 0)
            return;
        if (queued > 0)
            seen = true;
        else if (seen || Clock::now() - start > std::chrono::milliseconds(50))
            return;
        pollfd stop{m_pty.WakeFd(), POLLIN, 0};
        if (::poll(&stop, 1, 1) > 0)
            return;
    }
}

} // namespace testsupport
