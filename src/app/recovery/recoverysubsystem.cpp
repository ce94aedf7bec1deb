#include <QDateTime>
#include <QDir>
#include <QScopedValueRollback>
#include <algorithm>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/recovery/recoverydialog.h>
#include <app/recovery/recoverysubsystem.h>
#include <app/shell/framewindow.h>
#include <climits>
#include <core/documents/documentpaths.h>
#include <core/files/filecommands.h>
#include <core/files/saverules.h>
#include <core/host/guarded.h>
#include <core/host/host.h>
#include <core/settings/settingfolder.h>
#include <core/shell/programstate.h>
#include <utility>

RecoverySubsystem::RecoverySubsystem(const Context& context)
    : m_context(context), m_store(context.state.tools.program_folder)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoverySubsystem::timerFired);
    connect(&context.documents, &DocumentManager::documentCreated, this, &RecoverySubsystem::watch);
    connect(&context.documents, &DocumentManager::documentClosed, this, &RecoverySubsystem::forget);
    for (DocumentWindow* window : context.documents.documentWindows())
        watch(window);
}

RecoverySubsystem::~RecoverySubsystem()
{
    // Going away in order is no crash: nothing is left to offer.
    m_store.end();
}

void RecoverySubsystem::setDelays(int quietMs, int longestMs)
{
    m_quietMs = quietMs;
    m_longestMs = longestMs;
    if (m_timer.isActive())
        m_timer.start(msecsUntilDue());
}

void RecoverySubsystem::watch(DocumentWindow* window)
{
    if (!window || !isRecoverableKind(window->kind()) || !window->handler().holdsFileContents())
        return;
    const DocumentId id = window->id();
    connect(window, &DocumentWindow::contentsChanged, this, [this, id] { changed(id); });
    connect(window, &DocumentWindow::modifiedChanged, this, [this, id](bool modified) {
        if (modified)
            changed(id);
        else
            forget(id);
    });
    // A modified document given another name (Save As refused, moved into
    // the project folder) comes back under that name.
    connect(window, &QWidget::windowTitleChanged, this, [this, window, id] {
        if (window->isModified())
            changed(id);
    });
    connect(window, &QObject::destroyed, this, [this, id] { forget(id); });
}

void RecoverySubsystem::changed(DocumentId document)
{
    if (m_due.isEmpty())
        m_firstUnkept.start();
    m_due.insert(document);
    // The wait starts again with every change, never a write per key. A
    // change only notes its time: a Replace All of thousands makes as many
    // changes, and the timer, once running, sees when the pause began.
    m_lastChange.start();
    if (!m_timer.isActive())
        m_timer.start(msecsUntilDue());
}

int RecoverySubsystem::msecsUntilDue() const
{
    // Typing that never pauses is kept too, once its first change has waited long enough.
    const qint64 quietLeft = m_quietMs - m_lastChange.elapsed();
    const qint64 longestLeft = m_longestMs - m_firstUnkept.elapsed();
    return int(std::clamp<qint64>(std::min(quietLeft, longestLeft), 0, INT_MAX));
}

void RecoverySubsystem::timerFired()
{
    const int left = m_due.isEmpty() ? 0 : msecsUntilDue();
    if (left > 0) {
        m_timer.start(left);
        return;
    }
    writeDue();
}

void RecoverySubsystem::forget(DocumentId document)
{
    m_due.remove(document);
    m_store.remove(document);
}

void RecoverySubsystem::writeDue()
{
    // A message about a failed write runs its own event loop; the timer must
    // not start another write inside it.
    if (m_writing)
        return;
    const QScopedValueRollback writing(m_writing, true);
    m_timer.stop();
    const QSet<DocumentId> due = std::exchange(m_due, {});
    for (const DocumentId id : due) {
        // One document's fault (no memory for its copy) keeps none of the others from theirs.
        guarded(m_context.host, QStringLiteral("Problem while keeping recovery copies"), [&] {
            DocumentWindow* window = m_context.documents.window(id);
            if (window && window->isModified())
                keep(*window);
            else
                m_store.remove(id);
        });
    }
    // Changes made while a message about a failed copy was open wait for the next pause.
    if (!m_due.isEmpty())
        m_timer.start(m_quietMs);
}

void RecoverySubsystem::keep(DocumentWindow& window)
{
    const RecoveryRecord record{
        window.caption(), window.kind(), QDateTime::currentDateTimeUtc(), window.bytes()};
    QString reason;
    if (m_store.write(window.id(), record, &reason)) {
        m_failureShown = false;
        return;
    }
    reportFailure(window.caption(), reason);
}

void RecoverySubsystem::reportFailure(const QString& caption, const QString& reason)
{
    // Said once until a copy is kept again: typing goes on meanwhile.
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_context.host.message(QString(),
        QStringLiteral("No recovery copy of ") + caption + QStringLiteral(" could be kept in ") +
            QDir::toNativeSeparators(m_store.folder()) + QStringLiteral(":\r") + reason +
            QStringLiteral("\rIts changes are lost if the program ends before they are saved."),
        Host::Icon::Exclamation);
}

void RecoverySubsystem::started()
{
    m_store.begin();
    guarded(m_context.host, QStringLiteral("Problem while offering recovered documents"),
        [&] { offerLeftBehind(); });
    m_store.releaseLeftBehind();
}

void RecoverySubsystem::closing()
{
    m_timer.stop();
    m_due.clear();
    m_store.end();
}

void RecoverySubsystem::offerLeftBehind()
{
    const ProgramState& state = m_context.state;
    QList<LeftBehindFile> found = m_store.takeLeftBehind(
        {projectsFolder(state), state.project.isOpen() ? state.project.folder : QString()});
    if (!found.isEmpty()) {
        RecoveryDialog dialog(
            std::move(found),
            [this](const LeftBehindFile& file) {
                // A row whose document could not be opened stays for another try.
                bool restored = false;
                guarded(m_context.host,
                    QStringLiteral("Problem while restoring ") + file.place.path,
                    [&] { restored = restore(file) != nullptr; });
                return restored;
            },
            [](const LeftBehindFile& file) { return RecoveryStore::discard(file); },
            &m_context.frame);
        dialog.exec();
    }
}

DocumentWindow* RecoverySubsystem::restore(const LeftBehindFile& file)
{
    const RecoveryRecord& record = file.record;
    const RecoveredPlace& place = file.place;
    DocumentWindow* window = nullptr;
    switch (place.kind) {
    case RecoveredPlace::Kind::File:
        // The project named on the command line may have opened the file
        // already: a second window of it would hold two different texts.
        for (DocumentWindow* open : m_context.documents.documentWindows())
            if (open && open->kind() == record.kind && isSameFile(open->caption(), place.path))
                window = open;
        if (window) {
            m_context.documents.activate(window->id());
        } else {
            window = m_context.documents.createNewFile(
                place.path, fileNameOfPath(place.path), record.kind, 0, false);
            // The recovered text is that file's, edited: saving it back asks nothing.
            if (window)
                window->setFileOnDisk(place.path);
        }
        break;
    case RecoveredPlace::Kind::Untitled:
        window = m_context.documents.createNewFile(
            place.path, fileNameOfPath(place.path), record.kind, 0, false);
        break;
    case RecoveredPlace::Kind::Elsewhere:
        // Its text is kept, but no file name: a copy that names a file
        // outside this program's folders, or a link, may not have been
        // this program's, and saving must ask where the text goes.
        window = m_context.documents.createNewFile(
            proposedSaveAsPath(QLatin1String(kUntitledName), record.kind),
            QLatin1String(kUntitledName), record.kind, 0, false);
        break;
    }
    if (!window)
        return nullptr;
    window->setBytes(record.text);
    window->setModified(true);
    // The copy left behind goes only once this run keeps one of its own.
    m_due.remove(window->id());
    QString reason;
    if (m_store.write(window->id(),
            {window->caption(), window->kind(), QDateTime::currentDateTimeUtc(), window->bytes()},
            &reason))
        RecoveryStore::discard(file);
    else
        reportFailure(window->caption(), reason);
    return window;
}
