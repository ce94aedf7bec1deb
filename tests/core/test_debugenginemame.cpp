#include "homemademame.h"
#include "recordinghost.h"
#include <core/debug/emulatorengine.h>
#include <core/emulator/emulator.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>
#include <core/sim/listingmap.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kAssembler = QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09");
constexpr int kLongWaitMs = 60000;

// Line numbers (1-based) beside the lines the test uses.
const QByteArray kSource = "* counts in A, kept at $3001\n" // 1
                           "         ORG   $2000\n" // 2
                           "START    LDA   #$2A\n" // 3
                           "         STA   $3000\n" // 4
                           "LOOP     INCA\n" // 5
                           "         STA   $3001\n" // 6
                           "         BRA   LOOP\n" // 7
                           "         END   START\n"; // 8

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Debug in Emulator against the real MAME: a program assembled by the
// bundled assembler runs in a coco (MC6809E) made of a home-made ROM set, and
// the debug engine drives MAME's debugger through its Lua console: a
// breakpoint set at a source line (through the listing) stops there, the
// registers and memory read back are the program's, and a step runs one
// instruction.
class DebugEngineMameTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    ProgramState m_state;
    LeftPanelModel m_panel;
    RecordingHost m_host;
    std::unique_ptr<Emulator> m_emulator;
    ListingMap m_map;

private slots:
    void initTestCase()
    {
        const QString mame = QStandardPaths::findExecutable("mame", {"/usr/games", "/usr/bin"});
        if (mame.isEmpty())
            QSKIP("mame is not installed (Debian package mame)");
        if (QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("python3 is not installed (Debian package python3): it makes the ROM set");
        QFile source(m_dir.filePath("count.asm"));
        QVERIFY(source.open(QIODevice::WriteOnly) && source.write(kSource) == kSource.size());
        source.close();
        QProcess zasm;
        zasm.setWorkingDirectory(m_dir.path());
        zasm.start(kAssembler, {"--decb", "--list", "-o", "count.bin", "count.asm"});
        QVERIFY(zasm.waitForFinished(30000));
        QCOMPARE(zasm.exitCode(), 0);
        m_map = ListingMap::fromListing(fileBytes(m_dir.filePath("count.lst")), kSource);
        QVERIFY(!m_map.isEmpty());

        const QString romFault = makeHomeMadeRoms(m_dir.filePath("count.bin"), m_dir.path());
        QVERIFY2(romFault.isEmpty(), qPrintable(romFault));

        // MAME's debugger window needs no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        useHomeMadeMame(m_state.settings, mame, m_dir.path());
        m_emulator = std::make_unique<Emulator>(m_state, m_panel, m_host, nullptr);
        m_emulator->setGracePeriodMs(20000);
    }

    void cleanupTestCase()
    {
        if (m_emulator && m_emulator->isRunning())
            m_emulator->stopEmulator();
    }

    void aSourceBreakpointStopsThere()
    {
        EmulatorEngine* engine = nullptr;
        std::unique_ptr<EmulatorEngine> owner;
        // As the IDE does it: the engine takes the console once the emulator runs.
        m_emulator->setDebugStarted([&](EmulatorConsole& console) {
            owner = std::make_unique<EmulatorEngine>(
                console, cpu::Cpu::M6809, "mame", [this] { m_emulator->stopEmulator(); });
            engine = owner.get();
        });
        // An output the emulated machine cannot be told to run: nothing is typed.
        m_emulator->runInEmulator({"S-Record", "binary", "count.s19", -1, {}, {}}, 0, {}, true);
        QVERIFY2(m_emulator->isRunning(), m_host.printed.constData());
        QVERIFY(engine);
        engine->setAnswerTimeoutMs(kLongWaitMs);

        const quint16 store = m_map.addressOfLine(6).value_or(0);
        QCOMPARE(store, quint16(0x2006));
        engine->setBreakpoints({store});
        engine->start();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isRunning(), kLongWaitMs);
        QCOMPARE(engine->lastStop().reason, sim::StopReason::Breakpoint);
        QCOMPARE(engine->registers().pc, store);
        QCOMPARE(m_map.lineAt(engine->registers().pc), std::optional<int>(6));
        // The program's own values: $2A stored once, A one past what was
        // stored at $3001 in the last round (or $2A + 1 in the first).
        const std::uint8_t* memory = engine->memory();
        QCOMPARE(int(memory[0x3000]), 0x2A);
        const quint8 a = engine->registers().a;
        QVERIFY2(a == quint8(memory[0x3001] + 1) || a == 0x2B, qPrintable(QString::number(a)));
        QCOMPARE(engine->registers().s, quint16(0x7EFE));
        QVERIFY(engine->knowsCycles());
        const std::uint64_t cycles = engine->cycles();

        // One step: the STA, and the byte is there.
        engine->step();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isRunning(), kLongWaitMs);
        QCOMPARE(engine->registers().pc, m_map.addressOfLine(7).value_or(0));
        QCOMPARE(int(engine->memory()[0x3001]), int(a));
        QCOMPARE(engine->cycles(), cycles + 5); // STA extended

        // On again, round the loop to the breakpoint.
        engine->resume();
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isRunning(), kLongWaitMs);
        QCOMPARE(engine->registers().pc, store);
        QCOMPARE(engine->registers().a, quint8(a + 1));

        // The debugger's end closes the emulator.
        QSignalSpy ended(engine, &DebugEngine::ended);
        engine->end();
        QCOMPARE(ended.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_emulator->isRunning(), kLongWaitMs);
        QVERIFY(!m_emulator->wasKilled());
        m_emulator->setDebugStarted({});
    }
};

QTEST_GUILESS_MAIN(DebugEngineMameTest)
#include "test_debugenginemame.moc"
