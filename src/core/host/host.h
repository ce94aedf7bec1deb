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
    // Appends what an outside program printed, its bytes as they came. The
    // readout shows them as any other text; a console passes them on
    // untouched, while the program's own text (print) is put in its encoding.
    virtual void printOutput(const QByteArray& bytes) { print(bytes); }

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

    // Empties the readout window, if there is one.
    virtual void clearReadout() { }

    // What long work (a build) shows and asks. The defaults suit a front end
    // without windows, so each may be left out.
    enum class Cursor { Arrow, AppStarting, Wait };
    virtual void setCursor(Cursor /*cursor*/) { }
    // The frame's progress bar.
    virtual void setProgressRange(int /*minimum*/, int /*maximum*/) { }
    virtual void stepProgress() { }
    virtual void setProgressPosition(int /*position*/) { }
    // Error marks in the source editor of a document window (a DocumentId):
    // marking sets line highlight 5 and mark kind 7 on the 0-based line.
    virtual void clearErrorMarks(int /*window*/) { }
    virtual void markErrorLine(int /*window*/, int /*line*/) { }
    // The number of lines of a document window's text; 0 when it has none.
    virtual int documentLineCount(int /*window*/) const { return 0; }
    // The number of lines the readout holds (an empty readout has one); 0 without a readout.
    virtual int readoutLineCount() const { return 0; }
    // Called again and again during long work: lets the windows repaint and
    // the user ask to stop, while keeping every other input out.
    virtual void keepResponsive() { }
};
