#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <core/documents/documentpaths.h>
#include <core/documents/windowlayout.h>
#include <core/host/guarded.h>
#include <core/shell/programstate.h>

DocumentManager::DocumentManager(
    ProgramState& state, LeftPanelModel& panel, DocumentArea& area, Host& host, QObject* parent)
    : QObject(parent), m_state(state), m_panel(panel), m_area(area), m_host(host),
      m_session(state, m_tabs, panel, *this, host)
{
    connect(m_area.mdiArea(), &QMdiArea::subWindowActivated, this,
        &DocumentManager::onSubWindowActivated);
    bindTabStrip();
}

DocumentManager::~DocumentManager()
{
    // The windows go with the MDI area; none of their close handling may run now.
    for (const auto& sub : std::as_const(m_windows))
        if (sub)
            sub->removeEventFilter(this);
}

void DocumentManager::bindTabStrip()
{
    DocumentTabStrip* strip = m_area.tabStrip();
    connect(&m_tabs, &DocumentTabs::tabAdded, strip, [this, strip](int index) {
        strip->insertTab(index, m_tabs.text(index));
        if (const DocumentRecord* record = m_tabs.record(index))
            strip->setTabMarked(index, showsModifiedMark(record->child_window));
    });
    connect(
        &m_tabs, &DocumentTabs::tabRemoved, strip, [strip](int index) { strip->removeTab(index); });
    connect(&m_tabs, &DocumentTabs::tabTextChanged, strip,
        [this, strip](int index) { strip->setTabText(index, m_tabs.text(index)); });
    connect(&m_tabs, &DocumentTabs::currentChanged, strip,
        [strip](int index) { strip->setCurrentIndex(index); });
    // A click on a tab activates its window, whose activation then loads its record.
    connect(strip, &DocumentTabStrip::tabSelected, this, [this](int index) {
        // The frame heeds no notification of its controls while it starts.
        if (m_state.starting_up)
            return;
        if (const DocumentId id = m_session.tabWindow(index); id != kNoDocument) {
            activate(id);
            // A click on the tab of the active document activates nothing; the keyboard
            // still goes to the document, as a click on any other tab sends it.
            if (DocumentWindow* clicked = window(id))
                clicked->control()->setFocus(Qt::MouseFocusReason);
        }
    });
    // A middle click closes the tab's document as its close box does, asking first.
    connect(strip, &DocumentTabStrip::closeRequested, this, [this](int index) {
        if (m_state.starting_up)
            return;
        if (const DocumentId window = m_session.tabWindow(index); window != kNoDocument)
            requestClose(window);
    });
}

void DocumentManager::updateModifiedMark(DocumentId id)
{
    const int index = m_tabs.findWindow(id);
    if (index >= 0)
        m_area.tabStrip()->setTabMarked(index, showsModifiedMark(id));
}

bool DocumentManager::showsModifiedMark(DocumentId id) const
{
    const DocumentWindow* document = window(id);
    return document && document->kind() != DocumentKind::Readout && document->isModified();
}

bool DocumentManager::closeOthers(DocumentId keep)
{
    for (const DocumentId id : m_session.openWindows())
        if (id != keep && !requestClose(id))
            return false;
    return true;
}

void DocumentManager::save(DocumentId id)
{
    if (DocumentWindow* document = window(id); document && m_save)
        m_save(*document);
}

DocumentWindow* DocumentManager::createNewFile(const QString& caption, const QString& tabText,
    DocumentKind kind, int extraStyle, bool isComponent)
{
    const DocumentId id = m_nextId++;
    auto* document =
        new DocumentWindow(id, kind, nullptr, m_openingMany > 0 && m_controlsWhenNeeded);
    connect(document, &DocumentWindow::commandTriggered, this,
        [this, id](int command) { emit windowCommand(id, command); });
    connect(
        document, &DocumentWindow::modifiedChanged, this, [this, id] { updateModifiedMark(id); });
    QMdiSubWindow* sub = m_area.mdiArea()->addSubWindow(document);
    // Titled once it has its frame: the frame lays out its title bar again
    // for each title it is given, a full path each time.
    document->setCaption(caption);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    m_windows.insert(id, sub);
    // The size it comes back to when restored: what a frame gives a new
    // window, not the least its contents need.
    const QRect area = m_area.mdiArea()->viewport()->rect();
    sub->setGeometry(cascadeRect(area, int(m_windows.size()) - 1, 1));
    // Showing it activates it, before it has a tab: the window left keeps its
    // values, the new one gets its record below.
    if (m_openingMany > 0) {
        showWithoutActivating(*sub);
        enterDocument(*document);
    } else {
        sub->showMaximized();
        m_area.mdiArea()->setActiveSubWindow(sub);
    }
    m_state.current.child_window = id;

    guarded(m_host, QStringLiteral("Problem in MDI child window configuration."), [&] {
        document->addStyleBits(extraStyle);
        if (m_configure)
            document->whenControlMade([this, document] {
                guarded(m_host, QStringLiteral("Problem in MDI child window configuration."),
                    [&] { m_configure(*document); });
            });
        m_session.attachNewWindow(id, tabText, isComponent);
        m_area.placeMdiClient(m_area.tabStrip()->multiRow(), m_area.tabStrip()->colored());
        // The focus would activate the window: among many, only the last gets it.
        if (m_openingMany > 0) {
            m_loadedFilesStale = true;
            return;
        }
        document->control()->setFocus();
        refreshLoadedFiles();
    });
    emit documentCreated(document);
    return document;
}

void DocumentManager::showWithoutActivating(QMdiSubWindow& sub)
{
    // A window shown enabled activates itself, and the MDI area then marks
    // every other window inactive, laying out each one's full-path title
    // again: opening n windows would cost n * n titles. A disabled one
    // shows without it; it is enabled again before anything is set up in it.
    // The MDI area restores a maximized window once another is activated;
    // before this one is shown, so that the windows stack as they opened.
    if (QMdiSubWindow* active = m_area.mdiArea()->currentSubWindow();
        active && active != &sub && active->isMaximized())
        active->showNormal();
    sub.setEnabled(false);
    sub.show();
    sub.setEnabled(true);
    m_openedTogether << &sub;
}

void DocumentManager::enterDocument(DocumentWindow& document)
{
    // What an activation does, less the focus.
    if (document.id() == m_lastActive)
        return;
    if (m_lastActive != kNoDocument && exists(m_lastActive))
        m_session.windowDeactivated(m_lastActive);
    m_lastActive = document.id();
    m_session.windowActivated(document.id());
}

void DocumentManager::endOpeningMany()
{
    if (m_openingMany <= 0 || --m_openingMany > 0)
        return;
    m_controlsWhenNeeded = false;
    QMdiSubWindow* active = subWindow(m_lastActive);
    if (!active)
        active = m_area.mdiArea()->activeSubWindow();
    if (active) {
        // The one window the MDI area activates; its record is loaded already.
        m_area.mdiArea()->setActiveSubWindow(active);
        // Each window a window leaves is raised, as is the one it enters:
        // opened one by one, they stack in the order they opened.
        for (const QPointer<QMdiSubWindow>& sub : std::as_const(m_openedTogether))
            if (sub && sub != active)
                sub->raise();
        active->raise();
        if (!active->isMaximized())
            active->showMaximized();
        if (DocumentWindow* document = qobject_cast<DocumentWindow*>(active->widget()))
            document->control()->setFocus();
    }
    m_openedTogether.clear();
    if (m_loadedFilesStale) {
        m_loadedFilesStale = false;
        refreshLoadedFiles();
    }
}

void DocumentManager::onSubWindowActivated(QMdiSubWindow* sub)
{
    // The MDI area reports no window while the frame itself is inactive; the
    // document that was active stays current until another one is entered.
    if (!sub)
        return;
    auto* document = qobject_cast<DocumentWindow*>(sub->widget());
    if (!document || document->id() == m_lastActive)
        return;
    enterDocument(*document);
    document->control()->setFocus();
}

bool DocumentManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    auto* document = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
    if (!document)
        return false;
    const DocumentId id = document->id();
    const auto outcome = m_session.closeRequest(id, [this, document] {
        if (m_save)
            m_save(*document);
    });
    if (outcome != DocumentSession::CloseOutcome::Closed) {
        event->ignore();
        refreshLoadedFiles();
        return true;
    }
    m_windows.remove(id);
    if (m_lastActive == id)
        m_lastActive = kNoDocument;
    if (m_readout == id)
        m_readout = kNoDocument;
    sub->removeEventFilter(this);
    m_area.placeMdiClient(m_area.tabStrip()->multiRow(), m_area.tabStrip()->colored());
    emit documentClosed(id);
    // Let the MDI area close and delete it, then list what is left.
    QMetaObject::invokeMethod(this, &DocumentManager::refreshLoadedFiles, Qt::QueuedConnection);
    return false;
}

bool DocumentManager::requestClose(DocumentId id)
{
    QMdiSubWindow* sub = subWindow(id);
    if (!sub)
        return true;
    const bool closed = sub->close();
    if (closed)
        refreshLoadedFiles();
    return closed;
}

void DocumentManager::askToSaveUntilAnswered(DocumentId id)
{
    DocumentWindow* document = window(id);
    if (!document)
        return;
    DocumentSession::SaveAnswer answer;
    do {
        answer = m_session.askToSave(id, [this, document] {
            if (m_save)
                m_save(*document);
        });
    } while (answer == DocumentSession::SaveAnswer::Cancelled);
    if (answer == DocumentSession::SaveAnswer::Discarded)
        document->setModified(false);
}

void DocumentManager::activate(DocumentId id)
{
    if (QMdiSubWindow* sub = subWindow(id))
        m_area.mdiArea()->setActiveSubWindow(sub);
}

QMdiSubWindow* DocumentManager::subWindow(DocumentId id) const
{
    return m_windows.value(id).data();
}

DocumentWindow* DocumentManager::window(DocumentId id) const
{
    QMdiSubWindow* sub = subWindow(id);
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

DocumentWindow* DocumentManager::activeDocument() const
{
    return window(activeWindow());
}

QList<DocumentWindow*> DocumentManager::documentWindows() const
{
    QList<DocumentWindow*> windows;
    for (DocumentId id : m_session.openWindows())
        windows << window(id);
    return windows;
}

DocumentWindow* DocumentManager::readout() const
{
    return window(m_readout);
}

void DocumentManager::print(const QByteArray& text)
{
    guarded(m_host, QStringLiteral("Problem in Print()"), [&] {
        if (!readout()) {
            DocumentWindow* created = createNewFile(readoutCaption(m_state.project.folder),
                QStringLiteral("READOUT"), DocumentKind::Readout, 0, false);
            m_readout = created->id();
            m_state.readout_created = true;
        }
        DocumentWindow* output = readout();
        if (!output || !output->editorControl())
            return;
        EditorControl* control = output->editorControl();
        // Printed text is no typing: it leaves no undo step, which would
        // otherwise keep a second copy of everything printed.
        control->appendOutput(text);
        // Still it changes the text as before: the readout counts as modified.
        if (!text.isEmpty())
            output->setModified(true);
        // What was printed is shown: the caret's line in view, the readout
        // the active window and its control the keyboard focus.
        control->showEnd();
        activate(output->id());
        control->setFocus();
    });
}

void DocumentManager::clearReadout()
{
    if (DocumentWindow* output = readout(); output && output->editorControl())
        output->editorControl()->setBytes(QByteArray());
}

void DocumentManager::setLoadedFilesListener(
    std::function<void(const QList<LoadedFileItem>&)> listener)
{
    m_loadedFiles = std::move(listener);
}

void DocumentManager::refreshLoadedFiles()
{
    if (m_loadedFiles)
        m_loadedFiles(m_session.loadedFiles());
}

bool DocumentManager::exists(DocumentId id) const
{
    return subWindow(id) != nullptr;
}

QString DocumentManager::className(DocumentId id) const
{
    DocumentWindow* document = window(id);
    return document ? ::className(document->kind()) : QString();
}

QString DocumentManager::caption(DocumentId id) const
{
    DocumentWindow* document = window(id);
    return document ? document->caption() : QString();
}

void DocumentManager::setCaption(DocumentId id, const QString& caption)
{
    if (DocumentWindow* document = window(id))
        document->setCaption(caption);
}

bool DocumentManager::isModified(DocumentId id) const
{
    DocumentWindow* document = window(id);
    return document && document->isModified();
}

void DocumentManager::setModified(DocumentId id, bool modified)
{
    if (DocumentWindow* document = window(id))
        document->setModified(modified);
}

DocumentId DocumentManager::activeWindow() const
{
    // While many open, the MDI area has not been told which one is active.
    if (m_openingMany > 0 && subWindow(m_lastActive))
        return m_lastActive;
    QMdiSubWindow* sub = m_area.mdiArea()->activeSubWindow();
    if (!sub)
        sub = m_area.mdiArea()->currentSubWindow();
    auto* document = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
    return document ? document->id() : kNoDocument;
}

void DocumentManager::clearLineHighlights(DocumentId id)
{
    if (DocumentWindow* document = window(id))
        document->clearLineHighlights();
}
