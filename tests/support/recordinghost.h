#pragma once
#include "host/host.h"
#include <QList>
#include <QStringList>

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

    void print(const QByteArray& text) override { printed += text; }
    void beep(int, int) override { ++beeps; }

    Answer message(const QString& caption, const QString& text, Icon icon, Buttons buttons) override
    {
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
