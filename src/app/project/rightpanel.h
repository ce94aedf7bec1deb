#pragma once
#include <QWidget>
#include <core/documents/documentsession.h>

class QCheckBox;
class QMenu;
class FileBrowserModel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// The right panel: the build button, bookmark and error stepping, the Loaded
// Files tree and a file browser. Its buttons only send commands.
class RightPanel : public QWidget {
    Q_OBJECT
public:
    enum ControlId {
        Go = 99,
        PreviousBookmark = 16,
        Mark = 9,
        NextBookmark = 17,
        PreviousError = 11,
        NextError = 13,
        LoadedFiles = 10,
        Browser = 6,
        Add = 7,
        Source = 8
    };

    RightPanel(const QString& programFolder, QWidget* parent = nullptr);

    QTreeWidget* loadedFilesTree() const { return m_tree; }
    QTreeView* fileBrowser() const { return m_browser; }
    QCheckBox* addBox() const { return m_add; }
    QCheckBox* sourceBox() const { return m_source; }
    QWidget* control(int id) const;

    // Selects the file in the file browser and shows it there with the
    // keyboard focus; a file outside the folder shown moves the browser to
    // the file's own folder. False when there is no such file.
    bool showInFileBrowser(const QString& path);

    // The menu of a file in the browser: Open (as a double-click does) and
    // Open in Hex Editor (its bytes, whatever the file is: a disk image too).
    QMenu* makeFileMenu(const QString& path, QWidget* parent);

    // Rebuilds the Loaded Files tree: groups "Source", "Hex", "Text", then readout
    // and disassembler windows at the root.
    void refreshLoadedFiles(const QList<LoadedFileItem>& items);

signals:
    void commandTriggered(int command);
    // A Loaded Files entry was clicked with the mouse.
    void documentClicked(DocumentId window);
    // A file of the browser was double-clicked.
    void fileDoubleClicked(const QString& path);
    // "Open in Hex Editor" was chosen for a file of the browser.
    void fileOpenInHexEditor(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidget* m_tree;
    QTreeView* m_browser;
    FileBrowserModel* m_files;
    QCheckBox* m_add;
    QCheckBox* m_source;
    QHash<int, QWidget*> m_controls;
};
