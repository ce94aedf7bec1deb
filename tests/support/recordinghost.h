#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <core/host/host.h>
#include <functional>

// A Host that records every call, so a test can check what the user would
// have seen without a window. Questions are answered from a queue (Yes when empty).
class RecordingHost : public Host {
public:
    struct Message {
        QString caption;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    QByteArray printed;
    QList<Message> messages;
    QList<Answer> answers;
    int beeps = 0;

    // Everything printed, kept through the readout's clearing (Build All
    // empties it after its save point).
    QByteArray everPrinted;

    void print(const QByteArray& text) override
    {
        printed += text;
        everPrinted += text;
    }
    void beep(int, int) override { ++beeps; }
    void clearReadout() override
    {
        printed.clear();
        ++readoutClears;
    }

    // What long work showed.
    int readoutClears = 0;
    QList<Cursor> cursors;
    QPair<int, int> progressRange{0, 0};
    int progressSteps = 0;
    int progressPosition = 0;
    QList<int> clearedErrorMarks; // windows
    QList<QPair<int, int>> errorMarks; // (window, line)
    QHash<int, int> lineCounts; // what documentLineCount answers per window
    std::function<void()> onKeepResponsive; // runs at each keepResponsive

    void setCursor(Cursor cursor) override { cursors << cursor; }
    void setProgressRange(int minimum, int maximum) override { progressRange = {minimum, maximum}; }
    void stepProgress() override { ++progressSteps; }
    void setProgressPosition(int position) override { progressPosition = position; }
    void clearErrorMarks(int window) override { clearedErrorMarks << window; }
    void markErrorLine(int window, int line) override { errorMarks.append({window, line}); }
    int documentLineCount(int window) const override { return lineCounts.value(window); }
    // Lines as the readout's editor counts them: CR LF, CR and LF each end one.
    int readoutLineCount() const override
    {
        int lines = 1;
        for (qsizetype i = 0; i < printed.size(); ++i)
            if (printed[i] == '\n' ||
                (printed[i] == '\r' && (i + 1 == printed.size() || printed[i + 1] != '\n')))
                ++lines;
        return lines;
    }
    void keepResponsive() override
    {
        if (onKeepResponsive)
            onKeepResponsive();
    }

    // Runs as each message is shown, before it is answered: what a timer
    // tick may do inside a real message box's event loop.
    std::function<void()> whileAsking;

    Answer message(const QString& caption, const QString& text, Icon icon, Buttons buttons) override
    {
        if (whileAsking)
            whileAsking();
        messages.append({caption, text, icon, buttons});
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }

    QStringList problems() const
    {
        QStringList texts;
        for (const Message& m : messages)
            if (m.caption.isEmpty() && m.icon == Icon::Exclamation)
                texts << m.text;
        return texts;
    }
};
