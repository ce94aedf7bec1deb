#include "emulator/emulatorconsole.h"
#include "xvfbdisplay.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// The program the machine runs, as a Disk BASIC binary at $2000:
//   2000 INCA / 2001 STA $3000 / 2004 BRA $2000
const QByteArray kLoop("\x00\x00\x06\x20\x00\x4C\xB7\x30\x00\x20\xFA\xFF\x00\x00\x20\x00", 16);
constexpr int kLongWaitMs = 60000;

} // namespace

// The console client against the real MAME: a home-made ROM set makes a
// coco (MC6809E) that runs a small loop, and the debugger is driven through
// the Lua console on the emulator's standard input and output. MAME holds a
// stopped CPU only under a debugger that waits (its Qt one; "none" lets the
// machine run on at once), so the machine runs on a private X server.
class EmulatorConsoleMameTest : public QObject {
    Q_OBJECT
    QString m_mame;
    XvfbDisplay m_x;
    QTemporaryDir m_dir;
    QProcess m_emulator;
    EmulatorConsole m_console;

    // Asks again whenever the last answer is in, so that the wait is for
    // the machine and not for a fixed time.
    bool stoppedAt(quint16 address)
    {
        if (m_console.waiting() > 0)
            return false;
        bool stopped = false;
        std::optional<quint32> pc;
        m_console.executionState(
            [&stopped](std::optional<QString> v) { stopped = v == QStringLiteral("stop"); });
        m_console.readRegister("PC", [&pc](std::optional<quint32> v) { pc = v; });
        [this] { QTRY_VERIFY_WITH_TIMEOUT(m_console.waiting() == 0, kLongWaitMs); }();
        return stopped && pc == address;
    }
    std::optional<quint32> reg(const char* name)
    {
        std::optional<quint32> value;
        bool answered = false;
        m_console.readRegister(QString::fromLatin1(name), [&](std::optional<quint32> v) {
            value = v;
            answered = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answered, kLongWaitMs); }();
        return value;
    }

private slots:
    void initTestCase()
    {
        m_mame = QStandardPaths::findExecutable("mame", {"/usr/games", "/usr/bin"});
        if (m_mame.isEmpty())
            QSKIP("mame is not installed (Debian package mame)");
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is not installed (Debian package python3): it makes the ROM set");
        QString reason;
        if (!m_x.start(&reason))
            QSKIP(qPrintable(reason));

        QFile program(m_dir.filePath("loop.bin"));
        QVERIFY(program.open(QIODevice::WriteOnly) && program.write(kLoop) == kLoop.size());
        program.close();
        QProcess rom;
        rom.start("python3",
            {QStringLiteral(ZEPHRA_FIXTURES "/../mameref/mkrom.py"), "coco",
                m_dir.filePath("loop.bin"), m_dir.filePath("roms")});
        QVERIFY(rom.waitForFinished(30000));
        QVERIFY2(rom.exitCode() == 0, rom.readAllStandardError().constData());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_x.display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_emulator.setProcessEnvironment(environment);
        m_emulator.setWorkingDirectory(m_dir.path());
        m_emulator.setProcessChannelMode(QProcess::MergedChannels);
        m_emulator.start(m_mame,
            {"coco", "-rompath", m_dir.filePath("roms"), "-video", "none", "-sound", "none",
                "-nothrottle", "-skip_gameinfo", "-cfg_directory", m_dir.filePath("cfg"),
                "-nvram_directory", m_dir.filePath("nv"), "-homepath", m_dir.path(), "-debug",
                "-debugger", "qt", "-console"});
        QVERIFY(m_emulator.waitForStarted());
        m_console.attach(&m_emulator);
    }

    void cleanupTestCase()
    {
        if (m_emulator.state() == QProcess::NotRunning)
            return;
        m_console.evaluate("manager.machine:exit()", {});
        if (!m_emulator.waitForFinished(20000)) {
            m_emulator.kill();
            m_emulator.waitForFinished();
        }
    }

    // A breakpoint stops the CPU there; the register and the memory byte
    // the program just stored agree; a step runs one instruction.
    void breakpointRegistersMemoryAndSteps()
    {
        bool set = false;
        m_console.setBreakpoint(0x2004, [&set](std::optional<QString> v) { set = v.has_value(); });
        m_console.resume();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2004), kLongWaitMs);
        QVERIFY(set);

        const std::optional<quint32> a = reg("A");
        QVERIFY(a.has_value());
        std::optional<QByteArray> stored;
        m_console.readMemory(0x3000, 1, [&stored](std::optional<QByteArray> v) { stored = v; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value(), kLongWaitMs);
        QCOMPARE(quint8(stored->at(0)), quint8(*a));

        // BRA back to the start, then INCA: one instruction each.
        m_console.step();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2000), kLongWaitMs);
        m_console.step();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2001), kLongWaitMs);
        QCOMPARE(reg("A"), std::optional<quint32>((*a + 1) & 0xFF));

        // Cleared and continued, it runs on.
        m_console.clearBreakpoints();
        m_console.resume();
        std::optional<QString> state;
        m_console.executionState([&state](std::optional<QString> v) { state = v; });
        QTRY_VERIFY_WITH_TIMEOUT(state.has_value(), kLongWaitMs);
        QCOMPARE(*state, QString("run"));
    }
};

QTEST_GUILESS_MAIN(EmulatorConsoleMameTest)
#include "test_emulatorconsolemame.moc"
