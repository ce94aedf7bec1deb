#include <app/navigator/navigatorsubsystem.h>
#include <app/navigator/outlinebox.h>
#include <core/build/buildresults.h>
#include <core/documents/currentdocumentstate.h>
#include <core/navigator/buildsymbols.h>
#include <core/navigator/completion.h>
#include <core/navigator/instructionhelp.h>
#include <core/navigator/selectioncycles.h>
#include <core/navigator/sourcesymbols.h>
#include <core/project/projectstate.h>

#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <core/documents/documenttabs.h>
#include <core/files/documentfile.h>
#include <core/host/host.h>
#include <core/shell/commandids.h>
#include <core/text/keyvaluetokens.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolTip>

#include <cstring>

namespace {

// The index knows a file by its clean absolute path; a caption may be native.
QString indexPath(const QString& caption)
{
    return QDir::cleanPath(QFileInfo(caption).absoluteFilePath());
}

// The lines of a file on disk, numbered as the index numbers them.
QList<QByteArray> linesOfFile(const QString& file)
{
    const std::optional<QByteArray> bytes = readDocumentFile(file);
    return bytes ? sourceLines(*bytes) : QList<QByteArray>();
}

int columnAt(const EditorControl& editor, int position)
{
    return position - editor.positionFromLine(editor.lineFromPosition(position));
}

} // namespace

NavigatorSubsystem::NavigatorSubsystem(const Context& context) : m_context(context)
{
    context.dispatcher.on(Cmd::GoToDefinition, [this] { goToDefinition(); });
    context.dispatcher.on(Cmd::FindReferences, [this] { findReferences(); });
    context.dispatcher.on(Cmd::NavigateBack, [this] { navigateBack(); });
    auto* bar = new QToolBar(QStringLiteral("Outline"), &context.frame);
    bar->setObjectName(QStringLiteral("outlineToolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    m_outline = new OutlineBox(bar);
    bar->addWidget(m_outline);
    context.frame.addToolBar(Qt::TopToolBarArea, bar);
    connect(m_outline, &OutlineBox::lineChosen, this, [this](int line) {
        if (DocumentWindow* window = activeSource())
            show(indexPath(window->caption()), line, 0);
    });
    m_cycleTimer.setSingleShot(true);
    m_cycleTimer.setInterval(kCycleSumDelayMs);
    connect(&m_cycleTimer, &QTimer::timeout, this, [this] {
        if (!m_cycleEditor)
            return;
        SelectionChange change;
        change.selectionStart = m_cycleEditor->selectionStartPosition();
        change.selectionEnd = m_cycleEditor->selectionEndPosition();
        showCycleSum(m_cycleEditor, change);
    });
    connect(&m_indexer, &SymbolIndexer::fileIndexed, this, [this](const QString& file) {
        DocumentWindow* window = activeSource();
        if (window && indexPath(window->caption()) == file)
            refreshOutline();
    });
    // A new window becomes the active one: each is watched from the first time it is.
    if (DocumentArea* area = context.frame.documentArea())
        connect(area->mdiArea(), &QMdiArea::subWindowActivated, this, [this] {
            // A window opening is activated before it is listed and holds its text.
            QTimer::singleShot(0, this, [this] {
                watchWindows();
                refreshOutline();
            });
        });
    watchWindows();
}

NavigatorSubsystem::~NavigatorSubsystem() = default;

void NavigatorSubsystem::updateCommandState()
{
    watchWindows();
}

void NavigatorSubsystem::watchWindows()
{
    for (DocumentWindow* window : m_context.documents.documentWindows())
        if (window->kind() == DocumentKind::Asm && window->editorControl() &&
            !m_watched.contains(window->editorControl()))
            watch(*window);
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* output = readout ? readout->editorControl() : nullptr;
    if (output && output != m_watchedReadout) {
        m_watchedReadout = output;
        connect(output, &QsciScintillaBase::SCN_DOUBLECLICK, this,
            [this](int, int line, int) { openReferenceOfReadoutLine(line); });
    }
}

void NavigatorSubsystem::watch(DocumentWindow& window)
{
    EditorControl* editor = window.editorControl();
    m_watched.insert(editor, indexPath(window.caption()));
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kIndexDelayMs);
    m_timers.insert(editor, timer);
    QPointer<DocumentWindow> guarded(&window);
    connect(timer, &QTimer::timeout, this, [this, guarded] {
        if (guarded)
            scanNow(*guarded);
    });
    connect(editor, &EditorControl::selectionChangeReported, this,
        [this, editor](const SelectionChange& change) {
            if (change.changed)
                scanSoon(editor);
            DocumentWindow* window = activeSource();
            if (window && window->editorControl() == editor)
                m_outline->followLine(change.caretLine);
            cycleSumSoon(editor, change);
        });
    connect(editor, &QObject::destroyed, this, [this, editor] {
        const QString file = m_watched.take(editor);
        delete m_timers.take(editor);
        m_snapshots.remove(editor);
        if (!file.isEmpty())
            m_indexer.release(file);
    });
    editor->viewport()->installEventFilter(this);
    editor->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500UL);
    // The cycle sum is read beside code: dark on the pale yellow of a tooltip.
    editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETFORE, 0x000000UL);
    editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPSETBACK, 0xE1FFFFUL);
    connect(editor, &QsciScintillaBase::SCN_DWELLSTART, this,
        [this, editor](int position, int x, int y) { showHover(editor, position, x, y); });
    connect(editor, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    // The list is made here, sorted without regard to case; the engine only shows it.
    editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1UL);
    editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 0UL);
    editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, (unsigned long)'\n');
    connect(
        editor, &QsciScintillaBase::SCN_CHARADDED, this, [this, editor](int) { complete(editor); });
    scanNow(window);
}

void NavigatorSubsystem::scanSoon(EditorControl* editor)
{
    m_snapshots.remove(editor); // of a text that is no longer so
    if (QTimer* timer = m_timers.value(editor))
        timer->start();
}

void NavigatorSubsystem::scanNow(DocumentWindow& window)
{
    EditorControl* editor = window.editorControl();
    if (!editor)
        return;
    const QString file = indexPath(window.caption());
    const QString before = m_watched.value(editor);
    if (!before.isEmpty() && before != file)
        m_indexer.release(before); // saved under another name
    m_watched.insert(editor, file);
    updateIncludeSearch();
    const int length = editor->textLength();
    if (length <= kSnapshotPiece) {
        m_snapshots.remove(editor);
        m_indexer.scan(file, editor->bytes());
        return;
    }
    m_snapshots.insert(editor, {file, QByteArray(length, Qt::Uninitialized), 0});
    copySnapshotPiece(editor);
}

void NavigatorSubsystem::copySnapshotPiece(EditorControl* editor)
{
    const auto it = m_snapshots.find(editor);
    if (it == m_snapshots.end())
        return;
    Snapshot& snapshot = *it;
    // A change that came before its report would leave a copy of two texts.
    if (editor->textLength() != snapshot.bytes.size()) {
        m_snapshots.erase(it);
        scanSoon(editor);
        return;
    }
    const qsizetype n =
        std::min<qsizetype>(kSnapshotPiece, snapshot.bytes.size() - snapshot.copied);
    const auto* from = reinterpret_cast<const char*>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, (unsigned long)snapshot.copied, long(n)));
    if (!from) {
        m_snapshots.erase(it);
        return;
    }
    std::memcpy(snapshot.bytes.data() + snapshot.copied, from, size_t(n));
    snapshot.copied += n;
    if (snapshot.copied < snapshot.bytes.size()) {
        QPointer<EditorControl> guarded(editor);
        QTimer::singleShot(0, this, [this, guarded] {
            if (guarded)
                copySnapshotPiece(guarded);
        });
        return;
    }
    const Snapshot done = m_snapshots.take(editor);
    m_indexer.scan(done.file, done.bytes);
}

void NavigatorSubsystem::updateIncludeSearch()
{
    QStringList options;
    DocumentTabs& tabs = m_context.documents.tabs();
    for (int tab = 0; tab < tabs.count(); ++tab)
        if (const DocumentRecord* record = tabs.record(tab); record && record->is_component)
            options << (tab == m_context.current.tab_index
                    ? m_context.current.custom_options // newer than its record
                    : record->custom_options);
    const ProjectState& project = m_context.projectState;
    m_indexer.setIncludeSearch(
        includeSearchOf(project.isOpen() ? project.folder : QString(), options));
    // A source is read as its build reads it: another dialect gives other local names.
    const zasm::SourceRules rules = sourceRulesOf(options);
    if (!(rules == m_indexer.sourceRules())) {
        m_indexer.setSourceRules(rules);
        for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it)
            scanSoon(it.key());
    }
}

DocumentWindow* NavigatorSubsystem::activeSource() const
{
    DocumentWindow* window = m_context.documents.activeDocument();
    return window && window->kind() == DocumentKind::Asm && window->editorControl() ? window
                                                                                    : nullptr;
}

QByteArray NavigatorSubsystem::keyAtCaret(DocumentWindow& window)
{
    watchWindows(); // windows opened since events were last handled
    EditorControl* editor = window.editorControl();
    const QString file = indexPath(window.caption());
    // The command needs the text as it stands, not as it stood when typing last paused.
    updateIncludeSearch();
    m_indexer.refreshNow(file, editor->bytes());
    m_watched.insert(editor, file);
    // The other files may still be on their way; reading them takes a moment at most.
    m_indexer.waitForIdle();
    const int position = editor->caretPosition();
    return m_indexer.index().keyAt(
        file, editor->lineFromPosition(position), columnAt(*editor, position));
}

QByteArray NavigatorSubsystem::newLineInReadout() const
{
    // What is said begins a line of its own, after whatever was printed last without a line
    // end (a colour the chooser gave).
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* output = readout ? readout->editorControl() : nullptr;
    return output && !output->lineBytes(output->lineCount() - 1).isEmpty() ? "\r\n" : "";
}

bool NavigatorSubsystem::goToDefinition()
{
    DocumentWindow* window = activeSource();
    if (!window)
        return false;
    const QString file = indexPath(window->caption());
    const QByteArray key = keyAtCaret(*window);
    const QList<SymbolLocation> found = m_indexer.index().definitions(key, file);
    if (found.isEmpty()) {
        if (!key.isEmpty())
            m_context.documents.print(
                newLineInReadout() + "No definition of " + key + " is known.\r\n");
        return false;
    }
    const Place from{file, window->editorControl()->caretPosition()};
    if (!show(found.front().file, found.front().line, found.front().column))
        return false;
    m_back.push_back(from);
    return true;
}

void NavigatorSubsystem::findReferences()
{
    DocumentWindow* window = activeSource();
    if (!window)
        return;
    const QByteArray key = keyAtCaret(*window);
    if (key.isEmpty())
        return;
    const QList<SymbolLocation> found = m_indexer.index().references(key);
    QList<QByteArray> lines;
    m_listed.clear();
    // An included file that is not open is read once, however many uses it holds.
    QHash<QString, QList<QByteArray>> fileLines;
    for (const SymbolLocation& at : found) {
        QByteArray text = at.lineText;
        if (text.isEmpty()) {
            // A use carries no text of its own: take the line from its window or file.
            if (DocumentWindow* open = windowOfFile(at.file)) {
                text = open->editorControl()->lineBytes(at.line);
            } else {
                auto read = fileLines.find(at.file);
                if (read == fileLines.end())
                    read = fileLines.insert(at.file, linesOfFile(at.file));
                if (at.line >= 0 && at.line < read->size())
                    text = read->at(at.line);
            }
        }
        // The readout shows single-byte text, as the program's own files hold it.
        const QByteArray line = fileBytesOfText(QDir::toNativeSeparators(at.file)) + "(" +
            QByteArray::number(at.line + 1) + "): " + text.trimmed();
        lines.push_back(line);
        m_listed.push_back({0, line, at});
    }
    m_context.documents.print(newLineInReadout() + "References to " + key + ": " +
        QByteArray::number(found.size()) + "\r\n" +
        (lines.isEmpty() ? QByteArray() : lines.join("\r\n") + "\r\n"));
    // The list ends the readout: its lines are the last ones before the empty last line.
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* output = readout ? readout->editorControl() : nullptr;
    if (!output)
        return;
    const int first = output->lineCount() - 1 - int(m_listed.size());
    for (int k = 0; k < m_listed.size(); ++k)
        m_listed[k].readoutLine = first + k;
    watchWindows();
}

bool NavigatorSubsystem::openReferenceOfReadoutLine(int line)
{
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* output = readout ? readout->editorControl() : nullptr;
    if (!output)
        return false;
    for (const ListedReference& listed : m_listed) {
        // The readout may have been cleared or written to since: the line must still read so.
        if (listed.readoutLine == line && output->lineBytes(line) == listed.text)
            return show(listed.location.file, listed.location.line, listed.location.column);
    }
    return false;
}

bool NavigatorSubsystem::navigateBack()
{
    while (!m_back.isEmpty()) {
        const Place place = m_back.takeLast();
        if (showPosition(place.file, place.position))
            return true;
    }
    return false;
}

DocumentWindow* NavigatorSubsystem::windowOfFile(const QString& file) const
{
    for (DocumentWindow* window : m_context.documents.documentWindows())
        if (window->editorControl() && window->kind() != DocumentKind::Readout &&
            indexPath(window->caption()) == file)
            return window;
    return nullptr;
}

bool NavigatorSubsystem::showPosition(const QString& file, int position)
{
    DocumentWindow* window = windowOfFile(file);
    if (!window) {
        window = m_context.files.openDocumentFile(QDir::toNativeSeparators(file),
            QFileInfo(file).fileName(), DocumentKind::Asm, 0, false);
        if (!window)
            return false;
        watchWindows();
    }
    m_context.documents.activate(window->id());
    EditorControl* editor = window->editorControl();
    position = std::min(position, editor->textLength());
    editor->setSelectionRange(position, position);
    editor->centreCaretLine();
    editor->setFocus();
    return true;
}

bool NavigatorSubsystem::show(const QString& file, int line, int column)
{
    DocumentWindow* window = windowOfFile(file);
    if (!window)
        return showPosition(file, 0) && show(file, line, column);
    EditorControl* editor = window->editorControl();
    const int lineStart = editor->positionFromLine(std::min(line, editor->lineCount() - 1));
    return showPosition(file, lineStart + column);
}

QString NavigatorSubsystem::hoverText(DocumentWindow& window, int position)
{
    EditorControl* editor = window.editorControl();
    if (!editor || position < 0 || position >= editor->textLength())
        return {};
    const int line = editor->lineFromPosition(position);
    const int column = position - editor->positionFromLine(line);
    const QByteArray text = editor->lineBytes(line);
    auto nameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@' ||
            c == '?' || c == '$';
    };
    if (column >= text.size() || !nameChar(text[column]))
        return {};
    int start = column, end = column;
    while (start > 0 && nameChar(text[start - 1]))
        --start;
    while (end < text.size() && nameChar(text[end]))
        ++end;
    const QString file = indexPath(window.caption());
    const QByteArray key = m_indexer.index().keyAt(file, line, column);
    if (!key.isEmpty()) {
        takeBuildValues();
        const QString help = symbolHelp(m_indexer.index(), key, file);
        if (!help.isEmpty())
            return help;
    }
    const bool cpu6309 = m_context.current.target_cpu.contains(QLatin1String("6309"));
    return instructionHelpAt(text, column, cpu6309);
}

void NavigatorSubsystem::takeBuildValues()
{
    const AssembledComponents& built = m_context.assembled;
    if (built.build_number != m_valuesOfBuild) {
        // Every component is built again: what an earlier build gave is no longer so.
        m_indexer.index().clearValues();
        m_valuesOfBuild = built.build_number;
        m_valuesTaken = 0;
    }
    for (; m_valuesTaken < built.components.size(); ++m_valuesTaken) {
        const AssembledComponent& component = built.components[m_valuesTaken];
        m_indexer.index().setComponentValues(
            indexPath(component.source), readBuildSymbols(component));
    }
}

void NavigatorSubsystem::showHover(EditorControl* editor, int position, int x, int y)
{
    DocumentWindow* window = activeSource();
    if (!window || window->editorControl() != editor)
        return;
    const QString text = hoverText(*window, position);
    if (text.isEmpty())
        return;
    QToolTip::showText(editor->viewport()->mapToGlobal(QPoint(x, y + 4)),
        QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>"),
        editor->viewport());
}

void NavigatorSubsystem::showCycleSum(EditorControl* editor, const SelectionChange& change)
{
    DocumentWindow* window = activeSource();
    const int start = std::min(change.selectionStart, change.selectionEnd);
    const int end = std::max(change.selectionStart, change.selectionEnd);
    int first = editor->lineFromPosition(start);
    int last = editor->lineFromPosition(end);
    QString text;
    // A word picked out within a line is no question about cycles; lines are.
    if (window && window->editorControl() == editor && last > first) {
        takeBuildValues();
        // Whole lines selected end at the start of the next line, which holds nothing selected.
        if (editor->positionFromLine(last) == end)
            --last;
        const bool cpu6309 = m_context.current.target_cpu.contains(QLatin1String("6309"));
        text = cycleSumText(
            sumCycles(editor->bytes(), first, last, cpu6309,
                m_indexer.index().valuesFor(indexPath(window->caption())), m_indexer.sourceRules()),
            cpu6309);
    }
    const bool shown = editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
    if (text.isEmpty()) {
        hideCycleSum(editor);
        return;
    }
    if (text == m_cycleTip && shown)
        return;
    m_cycleTip = text;
    // Below the last selected line, at its end: beside the selection, not over it.
    const int at = editor->positionFromLine(last) + int(editor->lineBytes(last).size());
    editor->SendScintilla(
        QsciScintillaBase::SCI_CALLTIPSHOW, (unsigned long)at, text.toLatin1().constData());
}

void NavigatorSubsystem::cycleSumSoon(EditorControl* editor, const SelectionChange& change)
{
    // The sum reads every line up to the selection's end (for the equ and setdp lines before
    // it), so that, not the selection's length, is what a step of the selection costs.
    const int linesRead =
        editor->lineFromPosition(std::max(change.selectionStart, change.selectionEnd));
    if (linesRead <= kPromptCycleSumLines) {
        m_cycleTimer.stop();
        showCycleSum(editor, change);
        return;
    }
    // Reading thousands of lines on every step of a selection would hold up the keys that
    // move it: the sum comes once they pause, and the old one goes at once.
    hideCycleSum(editor);
    m_cycleEditor = editor;
    m_cycleTimer.start();
}

void NavigatorSubsystem::hideCycleSum(EditorControl* editor)
{
    if (!m_cycleTip.isEmpty() && editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE))
        editor->SendScintilla(QsciScintillaBase::SCI_CALLTIPCANCEL);
    m_cycleTip.clear();
}

void NavigatorSubsystem::complete(EditorControl* editor)
{
    constexpr int kMinimumPrefix = 2;
    // A list longer than this is no help to read: typing on narrows it.
    constexpr int kListed = 100;
    DocumentWindow* window = activeSource();
    if (!window || window->editorControl() != editor)
        return;
    const int caret = editor->caretPosition();
    const int line = editor->lineFromPosition(caret);
    const QByteArray text = editor->lineBytes(line);
    const int column = caret - editor->positionFromLine(line);
    int start = column;
    while (start > 0) {
        const char c = text[start - 1];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@' ||
                c == '?'))
            break;
        --start;
    }
    const QByteArray prefix = text.mid(start, column - start);
    // A comment is no place for completion: Enter would put an entry in place of the word written.
    if (prefix.size() < kMinimumPrefix || !completesAt(text, start))
        return;
    const QString file = indexPath(window->caption());
    const SymbolIndex& index = m_indexer.index();
    const QList<QByteArray> words = completionWords(
        prefix, index.namesStartingWith(prefix, kListed, file, index.scopeAt(file, line)), kListed);
    // A word already whole needs no list: Enter after it stays a line end.
    const bool whole = std::any_of(words.begin(), words.end(),
        [&](const QByteArray& w) { return qstricmp(w.constData(), prefix.constData()) == 0; });
    if (words.isEmpty() || whole) {
        editor->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        return;
    }
    const QByteArray list = words.join('\n');
    editor->SendScintilla(
        QsciScintillaBase::SCI_AUTOCSHOW, (unsigned long)prefix.size(), list.constData());
}

void NavigatorSubsystem::refreshOutline()
{
    DocumentWindow* window = activeSource();
    if (!window) {
        // The readout and the other kinds have no outline; the last source's stays until
        // another source is active, so that printing to the readout does not empty it.
        if (!m_context.documents.activeDocument() ||
            m_context.documents.activeDocument()->kind() != DocumentKind::Readout)
            m_outline->setSymbols(nullptr);
        return;
    }
    EditorControl* editor = window->editorControl();
    m_outline->setSymbols(m_indexer.index().sharedSymbolsOf(indexPath(window->caption())));
    m_outline->followLine(editor->lineFromPosition(editor->caretPosition()));
}

bool NavigatorSubsystem::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+click: the press has put the caret on the name, the release goes to its definition.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            DocumentWindow* window = activeSource();
            if (window && window->editorControl()->viewport() == watched) {
                QTimer::singleShot(0, this, [this] { goToDefinition(); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
