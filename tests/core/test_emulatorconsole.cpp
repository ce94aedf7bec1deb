#include "emulator/emulatorconsole.h"
#include <QIODevice>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <optional>

namespace {

// A stand-in for MAME's Lua console: it reads the request lines written to it
// and answers as the console does, on a tiny machine of its own (a program
// counter, register A, 64K of memory, breakpoints). Its answers come a turn of
// the event loop later, after the console's prompt, and split at a chosen place
// into two reads, with the debugger's own lines between them.
class StandInConsole : public QIODevice {
public:
    quint16 pc = 0xA000;
    quint8 a = 0;
    QByteArray memory = QByteArray(0x10000, '\0');
    bool running = false;
    QList<quint16> breakpoints;
    QList<QByteArray> requests;
    int splitAt = 7; // where the next answer is cut into two reads

    StandInConsole() { open(QIODevice::ReadWrite); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_out.size());
        memcpy(data, m_out.constData(), size_t(n));
        m_out.remove(0, n);
        return n;
    }
    qint64 bytesAvailable() const override { return m_out.size() + QIODevice::bytesAvailable(); }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_in += QByteArray(data, size);
        qsizetype end;
        while ((end = m_in.indexOf('\n')) >= 0) {
            const QByteArray line = m_in.left(end);
            m_in.remove(0, end + 1);
            requests << line;
            answer(line);
        }
        return size;
    }

private:
    QByteArray m_in;
    QByteArray m_out;
    bool m_stopNote = false;

    void answer(const QByteArray& line)
    {
        static const QRegularExpression tagged(
            QStringLiteral("^do local ok, v = pcall\\(function\\(\\) return (.*) end\\) "
                           "print\\(\"@zephra (\\d+) \" .. .*\\) end$"));
        const QRegularExpressionMatch m = tagged.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            return;
        const QString expression = m.captured(1);
        const QByteArray reply = "@zephra " + m.captured(2).toLatin1() + ' ' + evaluate(expression);
        // Each answer comes after the prompt, and a stop the debugger reports on a line of its own.
        const QByteArray text = "\x1b[1;36m[MAME]\x1b[0m> " + reply + "\n" +
            (std::exchange(m_stopNote, false) ? "\n\nStopped at breakpoint 1\n" : "");
        const qsizetype cut = std::min<qsizetype>(splitAt, text.size());
        const QByteArray first = text.left(cut);
        const QByteArray second = text.mid(cut);
        QTimer::singleShot(0, this, [this, first] { deliver(first); });
        QTimer::singleShot(0, this, [this, second] { deliver(second); });
    }
    void deliver(const QByteArray& bytes)
    {
        m_out += bytes;
        emit readyRead();
    }

    QByteArray evaluate(const QString& e)
    {
        static const QRegularExpression bpset(
            QStringLiteral("command\\(\"bpset ([0-9A-F]{4})\"\\)"));
        static const QRegularExpression reg(QStringLiteral("\\.state\\[\"([A-Z]+)\"\\]\\.value$"));
        static const QRegularExpression mem(
            QStringLiteral("for i = 0, (\\d+) do .*read_u8\\((\\d+) \\+ i\\)"));
        if (const auto b = bpset.match(e); b.hasMatch()) {
            breakpoints << quint16(b.captured(1).toUInt(nullptr, 16));
            return "ok nil";
        }
        if (e.contains(QLatin1String("command(\"bpclear\")"))) {
            breakpoints.clear();
            return "ok nil";
        }
        if (e.contains(QLatin1String("command(\"go\")"))) {
            // The stand-in's program reaches its first breakpoint at once.
            running = breakpoints.isEmpty();
            if (!running) {
                pc = breakpoints.first();
                m_stopNote = true;
            }
            return "ok nil";
        }
        if (e.contains(QLatin1String("command(\"step\")"))) {
            ++pc;
            return "ok nil";
        }
        if (e.contains(QLatin1String("execution_state = \"stop\""))) {
            running = false;
            return "ok nil";
        }
        if (e == QLatin1String("manager.machine.debugger.execution_state"))
            return running ? "ok run" : "ok stop";
        if (const auto r = reg.match(e); r.hasMatch()) {
            if (r.captured(1) == QLatin1String("PC"))
                return "ok " + QByteArray::number(pc);
            if (r.captured(1) == QLatin1String("A"))
                return "ok " + QByteArray::number(a);
            return "err [string \"...\"]:1: attempt to index a nil value";
        }
        if (const auto r = mem.match(e); r.hasMatch()) {
            const int last = r.captured(1).toInt();
            const int from = r.captured(2).toInt();
            return "ok " + memory.mid(from, last + 1).toHex().toUpper();
        }
        return "err [string \"...\"]:1: attempt to index a nil value (global 'nosuch')";
    }
};

} // namespace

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
