#pragma once
#include <QDialog>

#include <functional>

class DocumentWindow;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SearchState;
class SearchTarget;

// The modeless Find / Replace dialog. It searches the document window that
// is current at the moment of each search, asked for through the function it
// is given, so it follows the user from window to window while it stays open.
//
// Every dialog works on one shared SearchState: several may be open at once,
// and a text or option changed in one shows in the others. A dialog always
// starts searching down. It starts in find mode (the replace field hidden,
// "Replace All" disabled) or in replace mode; the first click on "Replace"
// in find mode switches it to replace mode, for good.
//
// Enter is "Find", Escape closes. Gaining or losing activation forgets the
// last match, so that after the user has been in the document the next
// search starts from the selection there.
class FindDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Find, Replace };
    using CurrentWindow = std::function<DocumentWindow*()>;

    // The state must outlive the dialog. The owner keeps the dialog above it
    // and takes it along when it goes.
    FindDialog(
        SearchState& state, CurrentWindow currentWindow, Mode mode, QWidget* owner = nullptr);
    ~FindDialog() override;

    // Opens a further dialog, shown and active, that deletes itself when closed.
    static FindDialog* open(
        SearchState& state, CurrentWindow currentWindow, Mode mode, QWidget* owner = nullptr);

    bool isReplaceMode() const;

    // The buttons.
    void findNext();
    void replace();
    void replaceAll();

    // The line that says a search found nothing; empty otherwise.
    QString statusText() const;

signals:
    // A search found nothing: the owner sounds the beep.
    void nothingFound();

public slots:
    // Escape and "Cancel" close the dialog rather than only hiding it.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void switchToReplaceMode();
    void showState();
    // Shows the outcome of a search: the not-found line, or none.
    void showOutcome(bool found);
    // Runs a command on the current window's target, when there is one.
    template <class F> void onCurrentTarget(F&& command);

    SearchState& m_state;
    CurrentWindow m_currentWindow;

    QLabel* m_findLabel;
    QLineEdit* m_findEdit;
    QLabel* m_replaceLabel;
    QLineEdit* m_replaceEdit;
    QPushButton* m_findButton;
    QPushButton* m_replaceButton;
    QPushButton* m_replaceAllButton;
    QPushButton* m_cancelButton;
    QGroupBox* m_direction;
    QRadioButton* m_down;
    QRadioButton* m_up;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholePhrase;
    QLabel* m_status;
};
