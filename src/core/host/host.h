#pragma once
#include <QByteArray>
#include <QString>

// Everything the core may ask of the user interface. The app answers with
// widgets, the headless front end with the console, tests with a recorder.
class Host {
public:
    enum class Icon { Exclamation, Information, Question, Error };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Host() = default;

    // Appends text to the readout window ("\r" breaks lines there).
    virtual void print(const QByteArray& text) = 0;

    // A message box owned by no window.
    virtual Answer message(
        const QString& caption, const QString& text, Icon icon, Buttons buttons = Buttons::Ok) = 0;

    // A short tone, where the platform can make one.
    virtual void beep(int frequencyHz, int milliseconds)
    {
        (void)frequencyHz;
        (void)milliseconds;
    }

    // The "Problem in ..." family: empty caption, exclamation icon, OK.
    void problem(const QString& text) { message(QString(), text, Icon::Exclamation); }
};
