#pragma once
// Serves a FakeModule on the master side of a pseudo-terminal, from a
// thread of its own. The slave side is the "serial port" the code under test
// opens by PortName(). Every request is logged in the module before its reply
// is sent, so a test that got its answer can read the log without waiting.
// To drive the running program by hand against a module of the catalogue,
// quarn_fakemodule_serve (dialogs/e2e/tools, built with the tests) serves
// one and prints the port to give the communication settings.
#include "fakemodule/FakeModule.h"
#include "ptyline/PtyLine.h"

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class FakeModulePty {
public:
    // Opens the pseudo-terminal and starts serving; throws std::runtime_error
    // when no pseudo-terminal can be had.
    FakeModulePty();
    ~FakeModulePty();
    FakeModulePty(const FakeModulePty&) = delete;
    FakeModulePty& operator=(const FakeModulePty&) = delete;

    FakeModule& Module() noexcept { return m_module; }
    // The port name: the slave's device name under /dev ("pts/3").
    const std::string& PortName() const noexcept { return m_pty.PortName(); }
    // True once a Vanish fault closed the line.
    bool Vanished() const noexcept { return m_vanished; }

private:
    void Serve();
    bool Send(const ReplyPlan& plan);
    void WaitConsumed();

    FakeModule m_module;
    PtyLine m_pty;
    std::atomic<bool> m_vanished{false};
    std::thread m_thread;
};

} // namespace testsupport
