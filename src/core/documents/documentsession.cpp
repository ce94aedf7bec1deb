/*
 * Keeps three places in step as windows come and go: the left panel, the working copy in
 * m_state.current and the record behind each tab. When a window is left, the panel is read into
 * the working copy and stored in its tab; when one is entered, its record is loaded and shown in
 * the panel. Closing asks about unsaved edits before the tab goes. Windows are known here only by
 * id, and the tabs tell which ones are open.
 */
#include <core/documents/documentpaths.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <core/documents/filepanel.h>
#include <core/documents/tabpacket.h>
#include <core/host/guarded.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

DocumentSession::DocumentSession(ProgramState& state, DocumentTabs& tabs, LeftPanelModel& panel,
    DocumentWindows& windows, Host& host)
    : m_state(state), m_tabs(tabs), m_panel(panel), m_windows(windows), m_host(host)
{
}

int DocumentSession::findChildsTabButton(DocumentId window)
{
    // More than a search: the result becomes the current tab index, also when it is negative
    // because the window has no tab. Callers rely on this and test the returned value before they
    // use it.
    m_state.current.tab_index = m_tabs.findWindow(window);
    return m_state.current.tab_index;
}

DocumentId DocumentSession::tabWindow(int tab) const
{
    // A tab without a record and one whose window is already gone both give kNoDocument.
    const DocumentRecord* record = m_tabs.record(tab);
    if (!record || !m_windows.exists(record->child_window))
        return kNoDocument;
    return record->child_window;
}

void DocumentSession::windowDeactivated(DocumentId window)
{
    const int tab = findChildsTabButton(window);
    if (tab < 0)
        return;
    // The panel still shows the values of the window being left, so they must be read and stored
    // before windowActivated() fills it for the next one. Reading comes before storing, or the
    // record would get the old working copy.
    m_tabs.setCurrentIndex(tab);
    readLeftPanel(m_state, m_panel, m_host);
    setTabPacket(m_state, m_tabs, m_host, tab);
}

void DocumentSession::windowActivated(DocumentId window)
{
    // Set before the tab is looked up, so a window without a tab becomes the current one too,
    // while panel and working copy keep their values.
    m_state.current.child_window = window;
    const int tab = findChildsTabButton(window);
    if (tab < 0)
        return;
    m_tabs.setCurrentIndex(tab);
    getTabPacket(m_state, m_tabs, m_host, tab);
    updateFilePanel(m_state, m_panel, m_host);
}

void DocumentSession::updateCurrentChild()
{
    guarded(m_host, QStringLiteral("Problem in UpdateCurrentChild"), [&] {
        // Asks which window is active instead of trusting the id remembered from the last
        // activation. The early returns below leave only the lambda.
        m_state.current.child_window = m_windows.activeWindow();
        if (m_state.current.child_window == kNoDocument)
            return;
        const int tab = findChildsTabButton(m_state.current.child_window);
        if (tab < 0)
            return;
        readLeftPanel(m_state, m_panel, m_host);
        setTabPacket(m_state, m_tabs, m_host, tab);
    });
}

int DocumentSession::attachNewWindow(DocumentId window, const QString& tabText, bool isComponent)
{
    m_state.current.child_window = window;
    // A new document starts with the settings the panel shows now. The output file name and object
    // are cleared afterwards, because taking them over would point two documents at the same
    // output.
    readLeftPanel(m_state, m_panel, m_host);
    m_state.current.output_filename.clear();
    m_state.current.output_object.clear();
    m_state.current.is_component = isComponent;
    updateFilePanel(m_state, m_panel, m_host);

    auto record = std::make_unique<DocumentRecord>();
    // The id has to be in the record before the tab is added, since findWindow() and tabWindow()
    // tie a tab to its window by it.
    record->child_window = window;
    record->is_component = isComponent;
    record->disk_index = m_state.current.disk_index;
    // The marks belong to the document that was current before; they are cleared ahead of
    // setTabPacket() so that the new one does not start with them.
    m_state.current.has_error_marks = false;
    // Components are marked in the tab text: "main.asm" becomes "* main.asm".
    const QString text = isComponent ? QStringLiteral("* ") + tabText : tabText;
    // The tab is appended even when a value does not fit its record, so that
    // the window can still be found and closed.
    const int tab = m_tabs.addTab(text, std::move(record));
    setTabPacket(m_state, m_tabs, m_host, tab);
    m_tabs.setCurrentIndex(tab);
    m_state.current.tab_index = tab;
    return tab;
}

DocumentSession::CloseOutcome DocumentSession::closeRequest(
    DocumentId window, const std::function<void()>& save)
{
    if (findChildsTabButton(window) < 0)
        return CloseOutcome::NoTab;
    // Only Cancelled keeps the window open; NotAsked, Discarded and Saved all go on to remove the
    // tab.
    if (askToSave(window, save) == SaveAnswer::Cancelled)
        return CloseOutcome::Cancelled;
    // Looked up again, because the question and save() ran in between and an index taken before
    // them may no longer be right.
    m_tabs.removeTab(m_tabs.findWindow(window));
    if (m_state.current.child_window == window)
        m_state.current.child_window = kNoDocument;
    // The lookups above left the closed window's index here. It stays -1 until a window is next
    // looked up or attached.
    m_state.current.tab_index = -1;
    if (m_tabs.count() == 0) {
        // No document is left to take the panel over: it shows no component.
        m_state.current.is_component = false;
        updateFilePanel(m_state, m_panel, m_host);
    }
    return CloseOutcome::Closed;
}

DocumentSession::SaveAnswer DocumentSession::askToSave(
    DocumentId window, const std::function<void()>& save)
{
    const int tab = findChildsTabButton(window);
    if (tab < 0)
        return SaveAnswer::NotAsked;
    // The readout is known by its kind, not by its tab text: a document
    // whose file is named "readout" still asks before its edits are dropped.
    const bool isReadout =
        m_windows.className(window).compare(QLatin1String("readout"), Qt::CaseInsensitive) == 0;
    // getTabPacket() stands first because it is called for its effect as well: the working copy
    // then holds this document's values when save() runs, even if another document was current.
    if (!getTabPacket(m_state, m_tabs, m_host, tab) || isReadout || !m_windows.isModified(window))
        return SaveAnswer::NotAsked;
    const Host::Answer answer = m_host.message(QStringLiteral("Closing!"),
        QStringLiteral("Save changes to ") + m_windows.caption(window) + QStringLiteral("?"),
        Host::Icon::Question, Host::Buttons::YesNoCancel);
    if (answer == Host::Answer::Cancel)
        return SaveAnswer::Cancelled;
    if (answer == Host::Answer::No)
        return SaveAnswer::Discarded;
    if (save) {
        save();
        // A save that failed has told the user why; closing now would
        // throw the edits away, so the window stays open.
        if (m_windows.isModified(window))
            return SaveAnswer::Cancelled;
    }
    return SaveAnswer::Saved;
}

void DocumentSession::unHiliteAll()
{
    guarded(m_host, QStringLiteral("Problem in UnHiliteAll"), [&] {
        // openWindows() returns a list of its own, and windows that are already gone are not in
        // it.
        for (DocumentId window : openWindows())
            m_windows.clearLineHighlights(window);
    });
}

QList<DocumentId> DocumentSession::openWindows() const
{
    QList<DocumentId> windows;
    // The result follows the order of the tabs, not the order in which windows were opened or
    // used.
    for (int tab = 0; tab < m_tabs.count(); ++tab)
        if (const DocumentId window = tabWindow(tab); window != kNoDocument)
            windows << window;
    return windows;
}

QList<LoadedFileItem> DocumentSession::loadedFiles() const
{
    QList<LoadedFileItem> items;
    for (DocumentId window : openWindows()) {
        const QString kind = m_windows.className(window);
        // Source is the group for "asm" and for any class name not tested below. These comparisons
        // are exact, so the names must be in lower case as the kind table has them.
        LoadedFileItem::Group group = LoadedFileItem::Group::Source;
        if (kind == QLatin1String("text"))
            group = LoadedFileItem::Group::Text;
        else if (kind == QLatin1String("hex"))
            group = LoadedFileItem::Group::Hex;
        else if (kind == QLatin1String("readout") || kind == QLatin1String("dasm") ||
            kind == QLatin1String("disk"))
            group = LoadedFileItem::Group::Root;
        // The caption is a full path and only its last part is listed: "C:\p\a.asm" appears as
        // "a.asm". The id goes along, so that files of the same name in different folders stay
        // distinct.
        items.append({group, fileNameOfPath(m_windows.caption(window)), window});
    }
    return items;
}
