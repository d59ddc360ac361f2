#pragma once
// A raw pseudo-terminal held by a fake serial peer: the master side is the
// peer's end, the slave side is the "serial port" the code under test opens
// by PortName() and is held open here so the line stays up between its
// opens. A pipe lets the owner wake the peer's serving thread out of poll.
#include <string>

namespace testsupport {

class PtyLine {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    PtyLine();
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // The slave's device name under /dev ("pts/3").
    const std::string& PortName() const noexcept { return m_portName; }
    int Master() const noexcept { return m_master; }
    int Slave() const noexcept { return m_slave; }
    // The read end of the wake-up pipe, to poll beside the master side.
    int WakeFd() const noexcept { return m_wake[0]; }

    // Writes one byte on the wake-up pipe.
    void Wake(char what);
    // Closes one side; its descriptor reads -1 afterwards.
    void CloseMaster();
    void CloseSlave();
    // Writes all of bytes on the master side, retrying interrupted writes;
    // false when the master side is closed or a write fails.
    bool WriteAll(const std::string& bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_portName;
};

} // namespace testsupport
