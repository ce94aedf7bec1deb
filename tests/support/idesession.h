#pragma once
#include "answerdialog.h"
#include "recordinghost.h"
#include "screenshots.h"
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/leftpanel.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framemenus.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/project/leftpanelmodel.h>
#include <memory>

// The running program as a user meets it, for the tests of the whole IDE: a
// program folder of its own (what `--home` names), holding only what the test
// puts there, and the IDE opened on it. The test speaks in the user's terms:
// open a file, type, run a command, answer the next question, read the
// readout or a window. Questions and file dialogs are answered by the test
// (Yes, and Cancel, when it gave no answer), so nothing waits for a person.
// Tests about the IDE's insides reach them through ide(); the rest stay
// clear of them, so that a change inside the IDE touches this file only.
class IdeSession {
public:
    RecordingHost host;
    AnsweredFileDialogs fileDialogs;

    IdeSession() = default;
    // On a program folder the test chose: one it laid out itself, or one
    // that does not exist.
    explicit IdeSession(const QString& home) : m_chosenHome(home) { }

    // The program folder, and a path inside it.
    QString home() const { return m_chosenHome.isEmpty() ? m_home.path() : m_chosenHome; }
    QString path(const QString& relative) const { return QDir(home()).filePath(relative); }

    // Before start: real message boxes or file dialogs ask instead, for the
    // tests about those.
    void useRealMessageBoxes() { m_realMessages = true; }
    void useRealFileDialogs() { m_realDialogs = true; }

    // Opens the IDE as `zephra --home <home> [projectFile]` does once the
    // program folder is ready (on the one create() made, when it did);
    // false when start-up had to stop.
    bool start(const QString& projectFile = {})
    {
        if (!m_ide)
            create(projectFile);
        return m_ide->start();
    }
    // Makes the IDE without starting it, for the tests of start-up itself.
    Ide& create(const QString& projectFile = {})
    {
        m_ide = std::make_unique<Ide>(StartOptions{home(), projectFile},
            m_realMessages ? nullptr : &host, m_realDialogs ? nullptr : &fileDialogs);
        return *m_ide;
    }
    // Closes the program's windows without the close sequence, as a test
    // that has seen enough does.
    void quit() { m_ide.reset(); }

    // The IDE itself, for tests about its insides.
    Ide& ide() const { return *m_ide; }

    // The main window.
    FrameWindow* mainWindow() const { return m_ide->frame(); }
    // Shows the main window at that size and waits until it is on screen.
    bool show(int width = 900, int height = 600)
    {
        mainWindow()->resize(width, height);
        mainWindow()->show();
        return QTest::qWaitForWindowExposed(mainWindow());
    }

    // --- Commands

    // The command's action, as menu, toolbar and keys share it.
    QAction* action(int command) const { return m_ide->commands().action(Cmd::Id(command)); }
    bool isEnabled(int command) const { return action(command) && action(command)->isEnabled(); }
    // Chooses the command as its menu item, toolbar button or key does: a
    // grayed command does nothing. False when it was grayed or is unknown.
    bool choose(int command)
    {
        QAction* chosen = action(command);
        if (!chosen || !chosen->isEnabled())
            return false;
        chosen->trigger();
        return true;
    }
    // The same by the menu item's label as shown, without its '&' and key
    // ("Save All", "Tile Vertically"): the first item of that label.
    bool choose(const QString& label)
    {
        QAction* item = menuItem(label);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }
    QAction* menuItem(const QString& label) const
    {
        QList<QMenu*> pending;
        for (QAction* top : mainWindow()->menuBar()->actions())
            if (top->menu())
                pending << top->menu();
        while (!pending.isEmpty()) {
            QMenu* menu = pending.takeFirst();
            emit menu->aboutToShow(); // the Window menu lists the windows only then
            for (QAction* item : menu->actions()) {
                if (item->menu())
                    pending << item->menu();
                else if (!item->isSeparator() && shownLabel(*item) == label)
                    return item;
            }
        }
        return nullptr;
    }
    // The menu bar's menu at that place (0 File ... 8 Help).
    QMenu* menu(int index) const { return m_ide->menus()->menu(index); }
    // Runs the command as the program does whatever asked for it (a window's
    // own menu, a panel's button), grayed or not.
    void run(int command) { m_ide->dispatcher().dispatch(command); }
    // Runs the command and answers the modal dialog of type D it opens with
    // `answer`; true when such a dialog was seen.
    template <class D, class F> bool runAnswering(int command, F answer)
    {
        return answerDialog<D>(*m_ide, command, answer);
    }
    // A key pressed with the main window active.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(mainWindow(), key, modifiers);
    }

    // --- Questions, answered before they are asked

    void answerNextQuestion(Host::Answer answer) { host.answers << answer; }
    // The next file dialog chooses `path`; an empty one cancels.
    void answerNextFileDialog(const QString& path) { fileDialogs.answers << path; }
    // The texts of the warnings shown so far.
    QStringList problems() const { return host.problems(); }

    // --- Files and projects

    // Opens the file in a window of that kind without a dialog, as the
    // program opens a file it was given (its tab shows the file's name).
    DocumentWindow* openFile(
        const QString& file, DocumentKind kind = DocumentKind::Asm, bool asComponent = false)
    {
        return m_ide->files().openDocumentFile(
            file, QFileInfo(file).fileName(), kind, 0, asComponent);
    }
    // Opens the file with an open command (Open Source File, Open Text File
    // ...), choosing it in the file dialog; the window active after it.
    DocumentWindow* openFileThroughDialog(const QString& file, int command = Cmd::OpenSourceFile)
    {
        answerNextFileDialog(file);
        run(command);
        return activeWindow();
    }
    // Opens a project file as Open Project does.
    void openProject(const QString& projectFile)
    {
        answerNextFileDialog(projectFile);
        run(Cmd::OpenProject);
    }
    // A new document window under that caption (its tab shows `tabText`, or
    // the caption), with nothing read from disk: for tests that need windows
    // whose files do not matter.
    DocumentWindow* newWindow(
        const QString& caption, DocumentKind kind = DocumentKind::Asm, const QString& tabText = {})
    {
        return m_ide->documents().createNewFile(
            caption, tabText.isEmpty() ? caption : tabText, kind, 0, false);
    }

    // --- Windows

    QList<DocumentWindow*> windows() const { return m_ide->documents().documentWindows(); }
    // The titles of the open windows, the readout among them.
    QStringList windowTitles() const
    {
        QStringList titles;
        for (const DocumentWindow* window : windows())
            titles << window->caption();
        return titles;
    }
    DocumentWindow* activeWindow() const { return m_ide->documents().activeDocument(); }
    // The window of that title, or null.
    DocumentWindow* window(const QString& title) const
    {
        for (DocumentWindow* window : windows())
            if (window->caption() == title)
                return window;
        return nullptr;
    }
    // The window behind the tab at that place (0 the first), or null.
    DocumentWindow* windowAtTab(int index) const
    {
        const DocumentRecord* record = m_ide->documents().tabs().record(index);
        return record ? m_ide->documents().window(record->child_window) : nullptr;
    }
    // The place of the window's tab (0 the first), or -1.
    int tabOf(const DocumentWindow* window) const
    {
        return m_ide->documents().tabs().findWindow(window->id());
    }
    // Whether the window of that id is still open: asked by id, since a
    // closed window's object may be gone.
    bool isOpen(DocumentId id) const { return m_ide->documents().window(id) != nullptr; }
    // Whether the window is one of the project's components.
    bool isComponent(const DocumentWindow* window) const
    {
        const DocumentTabs& tabs = m_ide->documents().tabs();
        const DocumentRecord* record = tabs.record(tabs.findWindow(window->id()));
        return record && record->is_component;
    }
    // The area the windows lie in, and the tabs above it.
    QMdiArea* windowArea() const { return mainWindow()->documentArea()->mdiArea(); }
    DocumentTabStrip* tabStrip() const { return mainWindow()->documentArea()->tabStrip(); }
    int tabCount() const { return m_ide->documents().tabs().count(); }
    QString tabText(int index) const { return m_ide->documents().tabs().text(index); }
    // Makes the window the active one, as a click on its tab does.
    void activate(const DocumentWindow* window) { m_ide->documents().activate(window->id()); }
    // Closes the window as its close box does, question included; false
    // when it stayed open.
    bool close(const DocumentWindow* window)
    {
        return m_ide->documents().requestClose(window->id());
    }
    // A window's contents and title.
    static QByteArray text(const DocumentWindow* window) { return window->bytes(); }
    static QString title(const DocumentWindow* window) { return window->caption(); }

    // Types into the active window as the keyboard does.
    void type(const QString& keys)
    {
        DocumentWindow* window = activeWindow();
        QVERIFY(window);
        QWidget* input = window->editorControl() ? window->editorControl()
            : window->hexEditor()                ? static_cast<QWidget*>(window->hexEditor())
                                                 : window->control();
        input->setFocus();
        QTest::keyClicks(input, keys);
    }

    // --- The readout

    DocumentWindow* readoutWindow() const { return m_ide->documents().readout(); }
    EditorControl* readoutEditor() const
    {
        DocumentWindow* window = readoutWindow();
        return window ? window->editorControl() : nullptr;
    }
    // What the readout shows, as its bytes and as text; empty while it is
    // closed.
    QByteArray readoutBytes() const
    {
        return readoutEditor() ? readoutEditor()->bytes() : QByteArray();
    }
    QString readoutText() const { return QString::fromLocal8Bit(readoutBytes()); }
    // Puts text in the readout as the program's own output does, for what
    // an earlier command left there.
    void print(const QByteArray& text) { m_ide->documents().print(text); }
    // The readout line showing exactly `text`, or -1.
    int readoutLineHolding(const QByteArray& text) const
    {
        EditorControl* lines = readoutEditor();
        for (int line = 0; lines && line < lines->lineCount(); ++line)
            if (lines->lineBytes(line) == text)
                return line;
        return -1;
    }

    // --- The panels

    LeftPanel* leftPanel() const { return m_ide->leftPanel(); }
    RightPanel* rightPanel() const { return m_ide->rightPanel(); }
    // What a field of the left panel shows: an edit's text, a list's
    // current entry, a box's label.
    QString leftPanelText(int id) const
    {
        if (const QComboBox* list = leftPanel()->comboBox(id))
            return list->currentText();
        if (const QLineEdit* edit = leftPanel()->lineEdit(id))
            return edit->text();
        if (const QAbstractButton* button = leftPanel()->button(id))
            return button->text();
        return {};
    }
    // The entries of a list of the left panel, and picking one (-1: none).
    QStringList leftPanelItems(int id) const { return m_ide->leftPanelModel().items(id); }
    bool pickInLeftPanel(int id, int index)
    {
        return m_ide->leftPanelModel().setCurrentIndex(id, index);
    }
    bool leftPanelChecked(int id) const
    {
        const QCheckBox* box = leftPanel()->checkBox(id);
        return box && box->isChecked();
    }
    // The right panel's Go! button, which reads Stop while a build runs.
    QAbstractButton* goButton() const
    {
        return qobject_cast<QAbstractButton*>(rightPanel()->control(RightPanel::Go));
    }

    // --- Pictures

    // A picture of the main window, kept as <name>.png in the test's own
    // folder beside the program folder (and where ZEPHRA_SCREENSHOT_DIR
    // names, when a person asked for it); the program folder stays as the
    // program left it.
    QImage screenshot(const QString& name)
    {
        const QImage picture = mainWindow()->grab().toImage();
        picture.save(picturePath(name));
        saveScreenshot(*mainWindow(), name);
        return picture;
    }
    QString picturePath(const QString& name) const
    {
        return m_pictures.filePath(name + QStringLiteral(".png"));
    }

private:
    static QString shownLabel(const QAction& item)
    {
        return item.text().section('\t', 0, 0).remove('&');
    }

    QTemporaryDir m_home;
    QString m_chosenHome;
    QTemporaryDir m_pictures;
    bool m_realMessages = false;
    bool m_realDialogs = false;
    std::unique_ptr<Ide> m_ide;
};
