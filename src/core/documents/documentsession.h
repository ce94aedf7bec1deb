#pragma once
#include <QList>
#include <QString>
#include <core/documents/documentrecord.h>
#include <functional>

class DocumentTabs;
class DocumentWindows;
class Host;
class LeftPanelModel;
struct ProgramState;

// One entry of the right panel's "Loaded Files" tree.
struct LoadedFileItem {
    enum class Group { Source, Hex, Text, Root };
    Group group;
    QString text;
    DocumentId window;
};

// The document protocol: the current document state, the tabs' records and the
// left panel kept in step with window activation, creation and closing. On
// every activation change the panel is saved into the record of the document
// left before the record of the document entered is loaded, so a value typed
// into the panel is never lost by switching documents.
class DocumentSession {
public:
    DocumentSession(ProgramState& state, DocumentTabs& tabs, LeftPanelModel& panel,
        DocumentWindows& windows, Host& host);

    // Sets the current tab index to the tab of `window` (the last match wins), or -1.
    int findChildsTabButton(DocumentId window);
    // The tab's window while that window still exists, otherwise kNoDocument.
    DocumentId tabWindow(int tab) const;

    void windowDeactivated(DocumentId window);
    void windowActivated(DocumentId window);
    // Brings the active document's record up to date from the left panel.
    void updateCurrentChild();

    // The tab and record of a new window: it starts with an empty output file
    // name and output object and inherits every other current value. Returns the tab.
    int attachNewWindow(DocumentId window, const QString& tabText, bool isComponent);

    enum class CloseOutcome { NoTab, Cancelled, Closed };
    // The close request of a window: asks to save a modified document (never
    // the readout) and removes its tab when it closes. `save` saves the
    // document under its caption; a document still modified after it stays open.
    CloseOutcome closeRequest(DocumentId window, const std::function<void()>& save);

    enum class SaveAnswer { NotAsked, Saved, Discarded, Cancelled };
    // The close request's question alone: "Save changes to ...?" for a
    // modified document that is not the readout, and the save on Yes
    // (Cancelled too when that save left it modified).
    SaveAnswer askToSave(DocumentId window, const std::function<void()>& save);

    void unHiliteAll();

    // The Loaded Files tree's items in order, for the tabs whose windows exist.
    QList<LoadedFileItem> loadedFiles() const;

    // Ids of the windows of every tab in order, those that still exist.
    QList<DocumentId> openWindows() const;

private:
    ProgramState& m_state;
    DocumentTabs& m_tabs;
    LeftPanelModel& m_panel;
    DocumentWindows& m_windows;
    Host& m_host;
};
