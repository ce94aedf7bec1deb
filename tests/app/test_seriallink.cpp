#include "idesession.h"
#include "recordinghost.h"
#include "testfiles.h"
#include <QAction>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>
#include <app/seriallink/seriallinktest.h>
#include <app/shell/ide.h>
#include <core/seriallink/testpacket.h>
#include <core/shell/commandids.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the program writes to the port side, the test
// reads what arrived on the other side.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        // If no pair can be opened the name stays empty, which the first test checks before
        // sending.
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_name = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    // A copy would close the same two descriptors a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    QString portName() const { return m_name; }
    int portSide() const { return m_slave; }

    // Everything that arrives until nothing more comes for a moment.
    QByteArray received()
    {
        QByteArray bytes;
        pollfd wait{m_master, POLLIN, 0};
        // Each round waits up to 500 ms, so a packet arriving in pieces is collected whole and the
        // call ends after half a second of silence. A timeout, an error or a hang-up without data
        // ends the loop.
        while (::poll(&wait, 1, 500) > 0 && (wait.revents & POLLIN)) {
            char chunk[4096];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            bytes.append(chunk, n);
        }
        return bytes;
    }

private:
    int m_master = -1;
    // Held open for the object's whole life, so the reading side sees no hang-up when the program
    // closes the port between two sends.
    int m_slave = -1;
    QString m_name;
};

} // namespace

class SerialLinkTest : public QObject {
    Q_OBJECT
private slots:
    void thePacketArrivesWholeEachTime()
    {
        PseudoTerminal pty;
        QVERIFY(!pty.portName().isEmpty());
        RecordingHost host;
        QVERIFY(sendTestPacket(pty.portName(), host));
        QCOMPARE(pty.received().toHex(), makeTestPacket().toHex());
        // The port was closed in between: a second run sends it again.
        QVERIFY(sendTestPacket(pty.portName(), host));
        QCOMPARE(pty.received().size(), kTestPacketSize);
        QVERIFY(host.printed.isEmpty());
        QVERIFY(host.messages.isEmpty());
    }

    void theCommandUsesThePortSetting()
    {
        PseudoTerminal pty;
        IdeSession s;
        s.start();
        // The port as the settings dialog leaves it.
        s.ide().state().settings.serial_port = pty.portName();
        s.run(Cmd::CocoTethra);
        QCOMPARE(pty.received(), makeTestPacket());
    }

    // The command is offered while the setting names a serial device there is.
    void theCommandIsOfferedForAnExistingPortOnly()
    {
        PseudoTerminal pty;
        IdeSession s;
        // The port set in the settings, then the menu rule run on it alone.
        Settings& settings = s.create().state().settings;
        settings.serial_port = s.path("ttyNothing");
        QVERIFY(s.start());
        QAction* command = s.action(Cmd::CocoTethra);
        QVERIFY(!command->isEnabled());
        settings.serial_port = pty.portName();
        s.ide().updateEditorWindows();
        QVERIFY(command->isEnabled());
        putFile(s.path("plain"), "not a device");
        settings.serial_port = s.path("plain");
        s.ide().updateEditorWindows();
        QVERIFY(!command->isEnabled());
    }

    // Opening the port sets the line (baud, bits) and nothing else: the flow control the
    // port had is still in force while the packet is sent.
    void theFlowControlStaysAsThePortHadIt()
    {
        PseudoTerminal pty;
        termios t{};
        QCOMPARE(tcgetattr(pty.portSide(), &t), 0);
        t.c_cflag |= CRTSCTS;
        QCOMPARE(tcsetattr(pty.portSide(), TCSANOW, &t), 0);
        RecordingHost host;
        QSerialPort port;
        QVERIFY(openTestPort(port, pty.portName(), host));
        QCOMPARE(port.flowControl(), QSerialPort::HardwareControl);
        termios open{};
        QCOMPARE(tcgetattr(int(port.handle()), &open), 0);
        QVERIFY(open.c_cflag & CRTSCTS);
        QCOMPARE(port.baudRate(), int(kSerialBaudRate));
    }

    void aPortThatWillNotOpenSaysSoInTheReadout()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("ttyNothing");
        RecordingHost host;
        QVERIFY(!sendTestPacket(missing, host));
        QVERIFY(host.messages.isEmpty());
        QVERIFY2(host.printed.startsWith(
                     "Serial port " + missing.toLocal8Bit() + " could not be opened"),
            host.printed.constData());
        QVERIFY(host.printed.endsWith('\r'));
        QCOMPARE(host.printed.count('\r'), 1);
        // A file that is no device is neither opened nor written.
        const QString plain = dir.filePath("notes.txt");
        putFile(plain, "keep");
        QVERIFY(!sendTestPacket(plain, host));
        QCOMPARE(fileBytes(plain), QByteArray("keep"));
    }
};

QTEST_MAIN(SerialLinkTest)
#include "test_seriallink.moc"
