#include "standinconsole.h"
#include <QIODevice>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <core/emulator/emulatorconsole.h>
#include <optional>

// The Lua console client as the debugger uses it, against a stand-in that
// speaks the console's protocol.
class EmulatorConsoleTest : public QObject {
    Q_OBJECT
private slots:
    // Breakpoint, continue, the stop, registers, memory and a step, each
    // answer to its own asker, whatever the console printed around it.
    void aDebuggingSession()
    {
        StandInConsole machine;
        machine.a = 0x2A;
        machine.memory[0x3000] = char(0x2A);
        machine.memory[0x3001] = char(0xFF);
        EmulatorConsole console;
        console.attach(&machine);

        bool set = false;
        console.setBreakpoint(0x2004, [&](std::optional<QString> v) { set = v.has_value(); });
        console.resume();
        std::optional<QString> state;
        console.executionState([&](std::optional<QString> v) { state = v; });
        QTRY_VERIFY(state.has_value());
        QVERIFY(set);
        QCOMPARE(*state, QString("stop"));

        std::optional<quint32> pc, a;
        std::optional<QByteArray> bytes;
        console.readRegister("PC", [&](std::optional<quint32> v) { pc = v; });
        console.readRegister("A", [&](std::optional<quint32> v) { a = v; });
        console.readMemory(0x3000, 2, [&](std::optional<QByteArray> v) { bytes = v; });
        QTRY_VERIFY(bytes.has_value());
        QCOMPARE(pc, std::optional<quint32>(0x2004));
        QCOMPARE(a, std::optional<quint32>(0x2A));
        QCOMPARE(*bytes, QByteArray("\x2A\xFF", 2));

        console.step();
        pc.reset();
        console.readRegister("PC", [&](std::optional<quint32> v) { pc = v; });
        QTRY_VERIFY(pc.has_value());
        QCOMPARE(*pc, quint32(0x2005));
        QCOMPARE(console.waiting(), 0);
        QCOMPARE(machine.breakpoints, QList<quint16>({0x2004}));
    }

    // Answers are matched to their askers by number, not by arrival: a
    // failed one gives no value and the others still get theirs.
    void answersGoToTheirAskers_data()
    {
        QTest::addColumn<int>("splitAt");
        QTest::newRow("each answer whole") << 1000;
        QTest::newRow("cut in the prompt") << 3;
        QTest::newRow("cut in the tag") << 24;
    }
    void answersGoToTheirAskers()
    {
        QFETCH(int, splitAt);
        StandInConsole machine;
        machine.splitAt = splitAt;
        machine.pc = 0x1234;
        EmulatorConsole console;
        console.attach(&machine);
        QStringList heard;
        const auto note = [&heard](const char* who) {
            return [&heard, who](std::optional<QString> v) {
                heard << QString::fromLatin1(who) + u'=' + v.value_or(QStringLiteral("(none)"));
            };
        };
        console.evaluate("nosuch.x", note("error"));
        console.evaluate("manager.machine.debugger.execution_state", note("state"));
        console.evaluate("manager.machine.devices[\":maincpu\"].state[\"PC\"].value", note("pc"));
        QTRY_COMPARE(heard.size(), 3);
        QCOMPARE(heard, QStringList({"error=(none)", "state=stop", "pc=4660"}));
    }

    // What goes into a request cannot end its line or add a statement.
    void requestsStayOneLine()
    {
        const QByteArray line = EmulatorConsole::requestLine(5, "1\n+ 2");
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));

        StandInConsole machine;
        EmulatorConsole console;
        console.attach(&machine);
        int refused = 0;
        console.readRegister(
            "PC\"].value) os.exit() --", [&](std::optional<quint32> v) { refused += v ? 0 : 1; });
        console.readMemory(0xFFFF, 2, [&](std::optional<QByteArray> v) { refused += v ? 0 : 1; });
        console.readMemory(0, 0, [&](std::optional<QByteArray> v) { refused += v ? 0 : 1; });
        QCOMPARE(refused, 3);
        QVERIFY(machine.requests.isEmpty());
    }

    // An emulator that ends answers nothing more: everyone still waiting
    // hears so, in the order they asked, and later requests fail at once.
    void theEndOfTheEmulatorAnswersEveryone()
    {
        auto machine = std::make_unique<StandInConsole>();
        EmulatorConsole console;
        console.attach(machine.get());
        QStringList heard;
        console.executionState([&](std::optional<QString> v) { heard << v.value_or("1:none"); });
        console.executionState([&](std::optional<QString> v) { heard << v.value_or("2:none"); });
        machine->close();
        QCOMPARE(heard, QStringList({"1:none", "2:none"}));
        machine.reset();
        bool failed = false;
        console.resume([&](std::optional<QString> v) { failed = !v; });
        QVERIFY(failed);
        QCOMPARE(console.waiting(), 0);
    }
};

QTEST_GUILESS_MAIN(EmulatorConsoleTest)
#include "test_emulatorconsole.moc"
