#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <app/shell/subsystem.h>
#include <core/documents/documentrecord.h>
#include <core/recovery/recoverystore.h>
#include <functional>

class DocumentWindow;

// Keeps what was typed since the last save: a recovery copy of each modified
// document in the program folder's "Recovery" folder, written a few seconds
// after the last change (and at the latest some time after the first one, so
// that long typing is kept too), removed once the document is saved, its
// changes are given up ("No" to the save question, undo back to the saved
// text) or it is closed. A run that ends properly leaves none.
//
// The timed backup writes documents over their files; this keeps the edits
// the user has not chosen to save, so that after a crash the next start can
// offer them back instead.
class RecoverySubsystem : public QObject, public Subsystem {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 3000; // after the last change
    static constexpr int kLongestMs = 30000; // after the first change not yet kept

    // What the subsystem works with; the references outlive it.
    struct Context {
        DocumentManager& documents;
        FrameWindow& frame;
        Host& host;
        ProgramState& state;
    };
    explicit RecoverySubsystem(const Context& context);
    ~RecoverySubsystem() override;

    void started() override;
    void closing() override;

    RecoveryStore& store() { return m_store; }
    // Tests wait less.
    void setDelays(int quietMs, int longestMs);
    // Writes every copy that is due now, as the timer would.
    void writeDue();

    // Opens a left-behind document, modified, not saved: into the open
    // window of that file and kind if there is one, otherwise into a new
    // window under its canonical path; one whose place lies elsewhere (see
    // RecoveredPlace) into a new untitled window.
    DocumentWindow* restore(const LeftBehindFile& file);

private:
    void watch(DocumentWindow* window);
    void changed(DocumentId document);
    int msecsUntilDue() const;
    void timerFired();
    void forget(DocumentId document);
    void keep(DocumentWindow& window);
    void offerLeftBehind();
    void reportFailure(const QString& caption, const QString& reason);

    Context m_context;
    RecoveryStore m_store;
    QTimer m_timer;
    QElapsedTimer m_firstUnkept;
    QElapsedTimer m_lastChange;
    QSet<DocumentId> m_due;
    int m_quietMs = kQuietMs;
    int m_longestMs = kLongestMs;
    bool m_writing = false;
    bool m_failureShown = false;
};
