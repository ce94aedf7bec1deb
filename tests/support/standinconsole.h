#pragma once
#include <QIODevice>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

// A stand-in for MAME's Lua console: it reads the request lines written to it
// and answers as the console does, on a tiny machine of its own (a program
// counter, register A, 64K of memory, breakpoints, a cycle count). Its
// answers come a turn of the event loop later, after the console's prompt,
// and split at a chosen place into two reads, with the debugger's own lines
// between them.
class StandInConsole : public QIODevice {
public:
    quint16 pc = 0xA000;
    quint8 a = 0;
    QByteArray memory = QByteArray(0x10000, '\0');
    bool running = false;
    QList<quint16> breakpoints;
    QList<QByteArray> requests;
    int splitAt = 7; // where the next answer is cut into two reads
    quint64 cycles = 0; // what the debugger's totalcycles says
    bool silent = false; // a hung emulator: requests are read, none is answered
    bool exitAsked = false;
    int garbledReads = 0; // memory answers to come with other output inside them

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
        if (silent)
            return;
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
        static const QRegularExpression goTo(QStringLiteral("command\\(\"go ([0-9A-F]{4})\"\\)"));
        static const QRegularExpression registers(
            QStringLiteral("ipairs\\(\\{\"([A-Z\", ]+)\"\\}\\)"));
        static const QRegularExpression write(
            QStringLiteral("local b = \\{([0-9,]+)\\} .*write_u8\\(\\((\\d+) \\+ i - 1\\)"));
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
            cycles += 2;
            return "ok nil";
        }
        // As if the instruction at PC were a three-byte subroutine call.
        if (e.contains(QLatin1String("command(\"over\")"))) {
            pc += 3;
            cycles += 20;
            return "ok nil";
        }
        if (const auto g = goTo.match(e); g.hasMatch()) {
            pc = quint16(g.captured(1).toUInt(nullptr, 16));
            running = false;
            cycles += 100;
            return "ok nil";
        }
        if (e.contains(QLatin1String("print totalcycles")) &&
            e.contains(QLatin1String("execution_state")) && e.contains(QLatin1String("[\"PC\"]")))
            return (running ? "ok run " : "ok stop ") + QByteArray::number(pc) + ' ' +
                QByteArray::number(cycles);
        if (const auto r = registers.match(e); r.hasMatch()) {
            QByteArrayList values;
            for (const QString& name : r.captured(1).split(QStringLiteral("\", \"")))
                values << (name == QLatin1String("PC") ? QByteArray::number(pc)
                        : name == QLatin1String("A")   ? QByteArray::number(a)
                        : name == QLatin1String("S")   ? QByteArray::number(0x7EFE)
                                                       : QByteArray("0"));
            return "ok " + values.join(' ');
        }
        if (const auto w = write.match(e); w.hasMatch()) {
            int at = w.captured(2).toInt();
            for (const QString& value : w.captured(1).split(u','))
                memory[at++ & 0xFFFF] = char(value.toInt());
            return "ok nil";
        }
        if (e == QLatin1String("manager.machine:exit()")) {
            exitAsked = true;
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
            QByteArray hex = memory.mid(from, last + 1).toHex().toUpper();
            if (garbledReads > 0 && garbledReads--)
                hex.insert(hex.size() / 2, "This plugin does not support raise()");
            return "ok " + hex;
        }
        return "err [string \"...\"]:1: attempt to index a nil value (global 'nosuch')";
    }
};
