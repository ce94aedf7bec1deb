#include <QIODevice>
#include <QRegularExpression>
#include <algorithm>
#include <core/emulator/emulatorconsole.h>
#include <utility>

namespace {

constexpr char kTag[] = "@zephra ";
// A line longer than this without an end is no answer of ours: it is dropped
// rather than kept growing.
constexpr qsizetype kLongestLine = 1 << 20;
constexpr int kLongestRead = 0x10000;

bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,15}$"));
    return plain.match(name).hasMatch();
}

// A Lua string literal of `text`, which the caller has kept to printable ASCII.
QString luaString(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

} // namespace

EmulatorConsole::EmulatorConsole(QObject* parent) : QObject(parent) { }

EmulatorConsole::~EmulatorConsole()
{
    // Callbacks belong to their askers, who may be going too: none is called now.
    m_waiting.clear();
}

void EmulatorConsole::attach(QIODevice* device)
{
    if (m_device)
        m_device->disconnect(this);
    failAll();
    m_buffer.clear();
    m_device = device;
    if (!device)
        return;
    connect(device, &QIODevice::readyRead, this, &EmulatorConsole::readAnswers);
    connect(device, &QIODevice::aboutToClose, this, &EmulatorConsole::lostDevice);
    // A process that ends closes its output: nothing more will be answered.
    connect(device, &QIODevice::readChannelFinished, this, &EmulatorConsole::lostDevice);
    connect(device, &QObject::destroyed, this, &EmulatorConsole::lostDevice);
}

QByteArray EmulatorConsole::requestLine(int id, const QString& luaExpression)
{
    // One line: the console reads line by line, and a statement split over two
    // would wait for its end. pcall keeps an error from being printed untagged.
    QString line = QStringLiteral("do local ok, v = pcall(function() return ") + luaExpression +
        QStringLiteral(" end) print(\"") + QLatin1String(kTag) + QString::number(id) +
        QStringLiteral(" \" .. (ok and \"ok \" or \"err \") .. (string.gsub(tostring(v), "
                       "\"[\\r\\n]\", \" \"))) end");
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return line.toLatin1() + '\n';
}

QString EmulatorConsole::cpu() const
{
    return QStringLiteral("manager.machine.devices[") + luaString(m_cpu) + u']';
}

void EmulatorConsole::send(const QString& luaExpression, Answer answer)
{
    if (!m_device || !m_device->isWritable()) {
        if (answer)
            answer(std::nullopt);
        return;
    }
    const int id = m_nextId++;
    m_waiting.insert(id, std::move(answer));
    m_queue.enqueue({id, requestLine(id, luaExpression)});
    sendNext();
}

// One request at a time: MAME's console takes a line per turn of its
// machine, and lines that pile up in its input while it is busy (starting
// its debugger, under load) have been seen to go unanswered.
void EmulatorConsole::sendNext()
{
    while (m_inFlight < 0 && !m_queue.isEmpty() && m_device && m_device->isWritable()) {
        const auto [id, line] = m_queue.dequeue();
        if (!m_waiting.contains(id))
            continue;
        m_inFlight = id;
        m_device->write(line);
    }
}

void EmulatorConsole::evaluate(const QString& luaExpression, Answer answer)
{
    send(luaExpression, std::move(answer));
}

void EmulatorConsole::debuggerCommand(const QString& command, Answer answer)
{
    send(QStringLiteral("manager.machine.debugger:command(") + luaString(command) + u')',
        std::move(answer));
}

void EmulatorConsole::setBreakpoint(quint16 address, Answer answer)
{
    debuggerCommand(
        QStringLiteral("bpset ") + QString::number(address, 16).rightJustified(4, u'0').toUpper(),
        std::move(answer));
}

void EmulatorConsole::clearBreakpoints(Answer answer)
{
    debuggerCommand(QStringLiteral("bpclear"), std::move(answer));
}

void EmulatorConsole::resume(Answer answer)
{
    debuggerCommand(QStringLiteral("go"), std::move(answer));
}

void EmulatorConsole::pause(Answer answer)
{
    send(QStringLiteral("(function() manager.machine.debugger.execution_state = \"stop\" end)()"),
        std::move(answer));
}

void EmulatorConsole::step(Answer answer)
{
    debuggerCommand(QStringLiteral("step"), std::move(answer));
}

void EmulatorConsole::stepOver(Answer answer)
{
    debuggerCommand(QStringLiteral("over"), std::move(answer));
}

void EmulatorConsole::runTo(quint16 address, Answer answer)
{
    debuggerCommand(
        QStringLiteral("go ") + QString::number(address, 16).rightJustified(4, u'0').toUpper(),
        std::move(answer));
}

void EmulatorConsole::executionState(Answer answer)
{
    send(QStringLiteral("manager.machine.debugger.execution_state"), std::move(answer));
}

void EmulatorConsole::readRegister(
    const QString& name, std::function<void(std::optional<quint32>)> answer)
{
    // The name goes into the request: only a plain one is sent.
    if (!isPlainName(name)) {
        if (answer)
            answer(std::nullopt);
        return;
    }
    send(cpu() + QStringLiteral(".state[") + luaString(name) + QStringLiteral("].value"),
        [answer = std::move(answer)](std::optional<QString> value) {
            if (!answer)
                return;
            bool ok = false;
            const qlonglong number = value ? value->toLongLong(&ok) : 0;
            answer(ok && number >= 0 ? std::optional<quint32>(quint32(number)) : std::nullopt);
        });
}

void EmulatorConsole::readMemory(
    quint16 address, int length, std::function<void(std::optional<QByteArray>)> answer)
{
    if (length <= 0 || length > kLongestRead || address + length > 0x10000) {
        if (answer)
            answer(std::nullopt);
        return;
    }
    send(QStringLiteral("(function() local s = ") + cpu() +
            QStringLiteral(".spaces[\"program\"] local t = {} for i = 0, ") +
            QString::number(length - 1) +
            QStringLiteral(" do t[#t + 1] = string.format(\"%02X\", s:read_u8(") +
            QString::number(address) + QStringLiteral(" + i)) end return table.concat(t) end)()"),
        [answer = std::move(answer), length](std::optional<QString> value) {
            if (!answer)
                return;
            const QByteArray bytes = value ? QByteArray::fromHex(value->toLatin1()) : QByteArray();
            answer(
                value && bytes.size() == length ? std::optional<QByteArray>(bytes) : std::nullopt);
        });
}

void EmulatorConsole::readAnswers()
{
    if (!m_device)
        return;
    const QByteArray bytes = m_device->readAll();
    emit received(bytes);
    m_buffer += bytes;
    qsizetype end;
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // The console's prompt may stand before the answer on its line.
        const qsizetype at = line.indexOf(kTag);
        if (at < 0)
            continue;
        const QByteArray rest = line.mid(at + qsizetype(sizeof kTag) - 1);
        const qsizetype blank = rest.indexOf(' ');
        bool numbered = false;
        const int id = rest.left(blank).toInt(&numbered);
        if (!numbered || blank < 0 || !m_waiting.contains(id))
            continue;
        const QByteArray verdict = rest.mid(blank + 1);
        Answer answer = m_waiting.take(id);
        if (id == m_inFlight) {
            m_inFlight = -1;
            sendNext();
        }
        if (!answer)
            continue;
        if (verdict.startsWith("ok "))
            answer(QString::fromLatin1(verdict.mid(3)));
        else if (verdict == "ok")
            answer(QString());
        else
            answer(std::nullopt);
    }
    if (m_buffer.size() > kLongestLine)
        m_buffer.clear();
}

void EmulatorConsole::lostDevice()
{
    failAll();
    emit closed();
}

void EmulatorConsole::failAll()
{
    // In the order they were asked, as the answers would have come.
    const QHash<int, Answer> waiting = std::exchange(m_waiting, {});
    m_queue.clear();
    m_inFlight = -1;
    QList<int> ids = waiting.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (const Answer& answer = waiting[id])
            answer(std::nullopt);
}
