#include "homemademame.h"
#include "recordinghost.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <core/emulator/emulator.h>
#include <core/emulator/emulatorconsole.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>
#include <optional>

namespace {

// The program the machine runs, as a Disk BASIC binary at $2000:
//   2000 INCA / 2001 STA $3000 / 2004 BRA $2000
const QByteArray kLoop("\x00\x00\x06\x20\x00\x4C\xB7\x30\x00\x20\xFA\xFF\x00\x00\x20\x00", 16);
constexpr int kLongWaitMs = 60000;

} // namespace

// The debug start against the real MAME: a home-made ROM set makes a coco
// (MC6809E) that runs a small loop, the emulator is started to debug as
// Debug in Emulator starts it, and its debugger is driven through the Lua
// console on the emulator's standard input and output. (MAME holds a stopped
// CPU only under a debugger that waits, its Qt one: "none" lets the machine
// run on at once, and the memory read below would not match.)
class EmulatorConsoleMameTest : public QObject {
    Q_OBJECT
    QString m_mame;
    QTemporaryDir m_dir;
    ProgramState m_state;
    LeftPanelModel m_panel;
    RecordingHost m_host;
    std::unique_ptr<Emulator> m_emulator;
    EmulatorConsole* m_consoleOf = nullptr;
    EmulatorConsole& console() { return *m_consoleOf; }

    // Asks again whenever the last answer is in, so that the wait is for
    // the machine and not for a fixed time.
    bool stoppedAt(quint16 address)
    {
        if (console().waiting() > 0)
            return false;
        bool stopped = false;
        std::optional<quint32> pc;
        console().executionState(
            [&stopped](std::optional<QString> v) { stopped = v == QStringLiteral("stop"); });
        console().readRegister("PC", [&pc](std::optional<quint32> v) { pc = v; });
        [this] { QTRY_VERIFY_WITH_TIMEOUT(console().waiting() == 0, kLongWaitMs); }();
        return stopped && pc == address;
    }
    std::optional<quint32> reg(const char* name)
    {
        std::optional<quint32> value;
        bool answered = false;
        console().readRegister(QString::fromLatin1(name), [&](std::optional<quint32> v) {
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
        QFile program(m_dir.filePath("loop.bin"));
        QVERIFY(program.open(QIODevice::WriteOnly) && program.write(kLoop) == kLoop.size());
        program.close();
        const QString romFault = makeHomeMadeRoms(m_dir.filePath("loop.bin"), m_dir.path());
        QVERIFY2(romFault.isEmpty(), qPrintable(romFault));

        // MAME's debugger window needs no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        useHomeMadeMame(m_state.settings, m_mame, m_dir.path(), "-debugger none");
        m_emulator = std::make_unique<Emulator>(m_state, m_panel, m_host, nullptr);
        m_emulator->setGracePeriodMs(20000);
        // An output the emulated machine cannot be told to run: nothing is typed.
        m_emulator->runInEmulator({"S-Record", "binary", "loop.s19", -1, {}, {}}, 0, {}, true);
        QVERIFY2(m_emulator->isRunning(), m_host.printed.constData());
        QVERIFY(m_host.printed.contains(" -debug -debugger qt -console "));
        QVERIFY(!m_host.printed.contains("-debugger none"));
        m_consoleOf = m_emulator->console();
        QVERIFY(m_consoleOf);
    }

    void cleanupTestCase()
    {
        if (!m_emulator || !m_emulator->isRunning())
            return;
        console().evaluate("manager.machine:exit()", {});
        m_emulator->stopEmulator();
        QVERIFY(!m_emulator->wasKilled());
    }

    // A breakpoint stops the CPU there; the register and the memory byte
    // the program just stored agree; a step runs one instruction.
    void breakpointRegistersMemoryAndSteps()
    {
        bool set = false;
        console().setBreakpoint(0x2004, [&set](std::optional<QString> v) { set = v.has_value(); });
        console().resume();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2004), kLongWaitMs);
        QVERIFY(set);

        const std::optional<quint32> a = reg("A");
        QVERIFY(a.has_value());
        std::optional<QByteArray> stored;
        console().readMemory(0x3000, 1, [&stored](std::optional<QByteArray> v) { stored = v; });
        QTRY_VERIFY_WITH_TIMEOUT(stored.has_value(), kLongWaitMs);
        QCOMPARE(quint8(stored->at(0)), quint8(*a));

        // BRA back to the start, then INCA: one instruction each.
        console().step();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2000), kLongWaitMs);
        console().step();
        QTRY_VERIFY_WITH_TIMEOUT(stoppedAt(0x2001), kLongWaitMs);
        QCOMPARE(reg("A"), std::optional<quint32>((*a + 1) & 0xFF));

        // Cleared and continued, it runs on.
        console().clearBreakpoints();
        console().resume();
        std::optional<QString> state;
        console().executionState([&state](std::optional<QString> v) { state = v; });
        QTRY_VERIFY_WITH_TIMEOUT(state.has_value(), kLongWaitMs);
        QCOMPARE(*state, QString("run"));
    }
};

QTEST_GUILESS_MAIN(EmulatorConsoleMameTest)
#include "test_emulatorconsolemame.moc"
