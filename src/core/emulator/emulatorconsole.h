#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// Debugs a program in MAME through its Lua console (MAME started with
// "-debug -console"), spoken over the emulator process's standard input and
// output: set a breakpoint, continue, pause, step, read registers and memory.
// Each request is one line of Lua that prints one tagged answer line; the
// console's prompts and the debugger's own lines around it are passed over.
// Nothing here waits: every answer goes to its callback once it has come,
// and when the device closes or the emulator ends, every callback still
// waiting gets no value.
class EmulatorConsole : public QObject {
    Q_OBJECT
public:
    // The answer: the value as text, or none when the request failed.
    using Answer = std::function<void(std::optional<QString>)>;

    explicit EmulatorConsole(QObject* parent = nullptr);
    ~EmulatorConsole() override;

    // Speaks over `device`, a running emulator process (or a stand-in).
    void attach(QIODevice* device);

    // The CPU the requests look at; ":maincpu" unless set.
    void setCpuTag(const QString& tag) { m_cpu = tag; }

    // The value of one Lua expression, as Lua's tostring gives it.
    void evaluate(const QString& luaExpression, Answer answer);

    void setBreakpoint(quint16 address, Answer answer = {});
    void clearBreakpoints(Answer answer = {});
    void resume(Answer answer = {});
    void pause(Answer answer = {});
    // Runs one instruction of the stopped CPU.
    void step(Answer answer = {});
    // Runs a subroutine call at PC to its return; steps any other instruction.
    void stepOver(Answer answer = {});
    // Lets the CPU run until PC reaches `address` (or a breakpoint comes first).
    void runTo(quint16 address, Answer answer = {});
    // "run" or "stop".
    void executionState(Answer answer);
    // A register by the emulator's name for it ("PC", "A", "X", "CC" ...).
    void readRegister(const QString& name, std::function<void(std::optional<quint32>)> answer);
    void readMemory(
        quint16 address, int length, std::function<void(std::optional<QByteArray>)> answer);

    int waiting() const { return int(m_waiting.size()); }

    // The Lua line of a request numbered `id` for the expression: it prints
    // the answer line "@zephra <id> ok <value>" or "@zephra <id> err <why>".
    static QByteArray requestLine(int id, const QString& luaExpression);

signals:
    // Everything the emulator printed, as it was read: the owner may keep it.
    void received(const QByteArray& bytes);
    // The emulator's side is gone (it ended or closed its output): nothing
    // more will be answered.
    void closed();

private:
    void send(const QString& luaExpression, Answer answer);
    void debuggerCommand(const QString& command, Answer answer);
    void readAnswers();
    void sendNext();
    void failAll();
    void lostDevice();
    QString cpu() const;

    QPointer<QIODevice> m_device;
    QString m_cpu = QStringLiteral(":maincpu");
    QByteArray m_buffer;
    int m_nextId = 1;
    QHash<int, Answer> m_waiting;
    QQueue<std::pair<int, QByteArray>> m_queue; // asked, not yet sent
    int m_inFlight = -1; // the request sent and not yet answered
};
