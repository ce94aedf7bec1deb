#pragma once
#include <QWidget>
#include <core/documents/documentkind.h>
#include <core/documents/documentrecord.h>
#include <core/files/filestamp.h>
#include <functional>
#include <vector>

class DocumentKindHandler;
class EditorControl;
class HexEditor;
class QMenu;

// One document window: the MDI child that holds exactly one editor control,
// filling it, of the control class its kind uses. What differs between the
// kinds is the kind's handler's.
//
// A window opened behind others may make its control later: an editor with
// its text is much of what a start costs, and a window nobody looks at needs
// none. Until then the window notes what it was told to do to its control and
// does it, in the same order, once the control is made: when the window is
// first painted, or when anyone asks for the control or for what only the
// control knows. Callers never see the difference.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    DocumentWindow(DocumentId id, DocumentKind kind, QWidget* parent = nullptr,
        bool controlWhenNeeded = false);

    DocumentId id() const { return m_id; }
    DocumentKind kind() const { return m_kind; }
    const DocumentKindHandler& handler() const { return m_handler; }

    // The caption is the file's full path (a provisional name for a new document).
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // The file this document was last read from or written to; empty for a
    // document that has none yet. A save to any other file that exists
    // would replace what the program never showed the user, so it asks.
    QString fileOnDisk() const { return m_fileOnDisk; }
    // Also notes how that file looks now, so that a change to it by anyone
    // else (another program, or another window on the same file) shows.
    void setFileOnDisk(const QString& path)
    {
        m_fileOnDisk = path;
        m_fileOnDiskStamp = fileStampOf(path);
    }
    // Whether the file on disk was changed, replaced or removed since this
    // document last read or wrote it.
    bool fileOnDiskChanged() const
    {
        return !m_fileOnDisk.isEmpty() && fileStampOf(m_fileOnDisk) != m_fileOnDiskStamp;
    }

    // The file the user would not let this document replace (No to the
    // replace question); empty when there is none. Saves the user did not
    // ask for by name pass the document over instead of asking again from a
    // timer or a build. `passedOverSaid`: the readout has told that once for
    // this target.
    QString declinedTarget() const { return m_declinedTarget; }
    void setDeclinedTarget(const QString& path)
    {
        if (path != m_declinedTarget)
            m_passedOverSaid = false;
        m_declinedTarget = path;
    }
    bool passedOverSaid() const { return m_passedOverSaid; }
    void setPassedOverSaid() { m_passedOverSaid = true; }

    // The control, as the editor class it is; null for another class. Each
    // makes the control first if it is not made yet.
    EditorControl* editorControl() const;
    HexEditor* hexEditor() const;
    QWidget* control() const { return m_control ? m_control : makeControl(); }
    bool hasControl() const { return m_control != nullptr; }
    // Does `step` to the control now, or once it is made.
    void whenControlMade(std::function<void()> step);

    bool isModified() const;
    void setModified(bool modified);
    QByteArray bytes() const;
    void setBytes(const QByteArray& bytes);
    // What printing the document puts on paper.
    QByteArray printedBytes() const;
    void addStyleBits(int bits);
    void clearLineHighlights();

    // The menu shown on a right click the control leaves to the window; each
    // action's data() holds its command id. The window owns it.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }

signals:
    // A command chosen from the window's own context menu; it is this
    // window's command ("Change Font" is its own kind's font).
    void commandTriggered(int command);
    // The control's modify flag changed (typing, saving, undo to the save
    // point); the kind's handler connects its control to it.
    void modifiedChanged(bool modified);
    // The contents changed or are about to (typing, pasting, undo, loading);
    // the kind's handler connects its control to it.
    void contentsChanged();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeControl() const;

    DocumentId m_id;
    DocumentKind m_kind;
    const DocumentKindHandler& m_handler;
    // Made on first need (see the class comment); what it was told till then.
    mutable QWidget* m_control = nullptr;
    mutable std::vector<std::function<void()>> m_stepsForControl;
    // Whether the control is modified once the steps are done, while that is
    // known without making it: a new control is not, a load leaves it open.
    bool m_pendingModifiedKnown = true;
    bool m_pendingModified = false;
    QMenu* m_contextMenu = nullptr;
    QString m_fileOnDisk;
    FileStamp m_fileOnDiskStamp;
    QString m_declinedTarget;
    bool m_passedOverSaid = false;
};
