#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <app/seriallink/seriallinktest.h>
#include <core/host/host.h>
#include <core/seriallink/testpacket.h>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {
// Long enough for the packet at 115200 baud many times over.
constexpr int kWriteTimeoutMs = 3000;

QString deviceLocation(const QString& portName)
{
#ifdef Q_OS_UNIX
    return portName.startsWith(u'/') ? portName : QStringLiteral("/dev/") + portName;
#else
    return portName;
#endif
}

// What QSerialPort sets on its own when it opens a port, read before it does.
struct LineState {
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    std::optional<bool> dtr;
    std::optional<bool> rts;
};

#ifdef Q_OS_UNIX
// Held open until the port is open, so that our own look never closes the device last:
// that would drop DTR, which resets some machines on the other end.
class PortLook {
public:
    explicit PortLook(const QString& location)
        : m_fd(::open(QFile::encodeName(location).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~PortLook()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PortLook(const PortLook&) = delete;
    PortLook& operator=(const PortLook&) = delete;

    std::optional<LineState> state() const
    {
        termios t{};
        if (m_fd < 0 || ::tcgetattr(m_fd, &t) != 0)
            return std::nullopt;
        LineState s;
        if (t.c_cflag & CRTSCTS)
            s.flow = QSerialPort::HardwareControl;
        else if (t.c_iflag & (IXON | IXOFF))
            s.flow = QSerialPort::SoftwareControl;
        int lines = 0;
        if (::ioctl(m_fd, TIOCMGET, &lines) == 0) {
            s.dtr = (lines & TIOCM_DTR) != 0;
            s.rts = (lines & TIOCM_RTS) != 0;
        }
        return s;
    }

private:
    int m_fd;
};
#endif
} // namespace

bool openTestPort(QSerialPort& port, const QString& portName, Host& host)
{
    // The setting names the device: anything but a serial device there is, is not opened
    // (the look at its line state below opens it read and write).
    if (!serialPortExists(portName)) {
        host.print("Serial port " + portName.toLocal8Bit() +
            " could not be opened: it is not a serial device.\r");
        return false;
    }
    port.setPortName(portName);
#ifdef Q_OS_UNIX
    const PortLook look(deviceLocation(portName));
    const std::optional<LineState> before = look.state();
#else
    const std::optional<LineState> before;
#endif
    if (!port.open(QIODevice::ReadWrite)) {
        host.print("Serial port " + portName.toLocal8Bit() +
            " could not be opened: " + port.errorString().toLocal8Bit() + "\r");
        return false;
    }
    // The rest of the line's state (flow control, modem lines, time-outs) stays as the
    // port had it: opening sets QSerialPort's own, so what was there is put back.
    port.setBaudRate(kSerialBaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::TwoStop);
    port.setReadBufferSize(kSerialQueueSize);
    if (before) {
        port.setFlowControl(before->flow);
        if (before->dtr)
            port.setDataTerminalReady(*before->dtr);
        if (before->rts && before->flow != QSerialPort::HardwareControl)
            port.setRequestToSend(*before->rts);
    }
    return true;
}

bool sendTestPacket(const QString& portName, Host& host)
{
    QSerialPort port;
    if (!openTestPort(port, portName, host))
        return false;
    const QByteArray packet = makeTestPacket();
    bool sent = port.write(packet) == packet.size();
    // The port is closed only once the bytes have left, or closing would drop them.
    while (sent && port.bytesToWrite() > 0)
        sent = port.waitForBytesWritten(kWriteTimeoutMs);
    port.close();
    return sent;
}

bool serialPortExists(const QString& portName)
{
    if (portName.trimmed().isEmpty())
        return false;
#ifdef Q_OS_UNIX
    struct stat s { };
    return ::stat(QFile::encodeName(deviceLocation(portName)).constData(), &s) == 0 &&
        S_ISCHR(s.st_mode);
#else
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.portName().compare(portName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
#endif
}
