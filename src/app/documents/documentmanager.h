#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <core/documents/documentkind.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <functional>

class DocumentArea;
class DocumentWindow;
class Host;
class LeftPanelModel;
class QMdiSubWindow;
struct ProgramState;

// The document windows in the MDI area with their tabs and records: creates
// them, keeps the tab strip, the records and the left panel in step with
// activation, closes them with their save prompt and owns the readout window.
class DocumentManager : public QObject, public DocumentWindows {
    Q_OBJECT
public:
    DocumentManager(ProgramState& state, LeftPanelModel& panel, DocumentArea& area, Host& host,
        QObject* parent = nullptr);
    ~DocumentManager() override;

    DocumentTabs& tabs() { return m_tabs; }
    DocumentSession& session() { return m_session; }

    // Creates a document window with its tab and record; it becomes the
    // active and current window. `extraStyle` goes to its editor control.
    DocumentWindow* createNewFile(const QString& caption, const QString& tabText, DocumentKind kind,
        int extraStyle, bool isComponent);

    // Windows created between these two calls are shown at their own size;
    // the one active at the end is then maximized. A maximized window is
    // restored and laid out again whenever the next one opens maximized, so
    // opening several this way ends the same with one layout instead of two
    // per window. Each new window becomes the current one (its record, the
    // panels) as it opens, but only the last is activated in the MDI area and
    // given the focus, and the Loaded Files tree is rebuilt once.
    // `controlsWhenNeeded`: the windows make their controls only once they
    // are seen or used (see DocumentWindow), for windows opened behind the
    // one shown that the user may never look at.
    void beginOpeningMany(bool controlsWhenNeeded = false)
    {
        if (m_openingMany++ == 0)
            m_controlsWhenNeeded = controlsWhenNeeded;
    }
    void endOpeningMany();

    DocumentWindow* window(DocumentId id) const;
    DocumentWindow* activeDocument() const;
    QList<DocumentWindow*> documentWindows() const;
    DocumentWindow* readout() const;

    void activate(DocumentId id);
    // Asks the window to close, as its close box does; false when it stayed open.
    bool requestClose(DocumentId id);
    // Asks each window but `keep` to close, in tab order, as Close does; stops
    // at the first that stays open (its question was answered Cancel).
    bool closeOthers(DocumentId keep);
    // Saves the document under its caption, as Save File does for the active one.
    void save(DocumentId id);
    // Whether the document's tab shows the modified mark: its control says it
    // is modified and closing it would ask to save it (never the readout).
    bool showsModifiedMark(DocumentId id) const;

    // The close request's save question, asked again after Cancel until it
    // is answered; a document answered No is then closed without asking.
    void askToSaveUntilAnswered(DocumentId id);

    // Appends text to the readout window, creating it on first use.
    void print(const QByteArray& text);
    void clearReadout();

    // Saves a document under its caption; the files part fills it in.
    void setSaver(std::function<void(DocumentWindow&)> save) { m_save = std::move(save); }
    // Called whenever the Loaded Files tree must be rebuilt.
    void setLoadedFilesListener(std::function<void(const QList<LoadedFileItem>&)> listener);
    // Applies fonts and editor settings to a new window.
    void setWindowConfigurer(std::function<void(DocumentWindow&)> configure)
    {
        m_configure = std::move(configure);
    }

    void refreshLoadedFiles();

    // DocumentWindows
    bool exists(DocumentId window) const override;
    QString className(DocumentId window) const override;
    QString caption(DocumentId window) const override;
    void setCaption(DocumentId window, const QString& caption) override;
    bool isModified(DocumentId window) const override;
    void setModified(DocumentId window, bool modified) override;
    DocumentId activeWindow() const override;
    void clearLineHighlights(DocumentId window) override;

signals:
    // A command chosen in a document window's own context menu.
    void windowCommand(DocumentId window, int command);
    // A document window was made, with its tab and record, and set up.
    void documentCreated(DocumentWindow* window);
    // A document window's close request went through: its tab is gone and
    // the window goes once the event loop deletes it.
    void documentClosed(DocumentId window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSubWindowActivated(QMdiSubWindow* sub);
    void showWithoutActivating(QMdiSubWindow& sub);
    // Makes the document the current one, as its activation does.
    void enterDocument(DocumentWindow& document);
    void bindTabStrip();
    void updateModifiedMark(DocumentId id);
    QMdiSubWindow* subWindow(DocumentId id) const;

    ProgramState& m_state;
    LeftPanelModel& m_panel;
    DocumentArea& m_area;
    Host& m_host;
    DocumentTabs m_tabs;
    DocumentSession m_session;
    QHash<DocumentId, QPointer<QMdiSubWindow>> m_windows;
    DocumentId m_nextId = 1;
    DocumentId m_lastActive = kNoDocument;
    DocumentId m_readout = kNoDocument;
    int m_openingMany = 0;
    bool m_controlsWhenNeeded = false;
    bool m_loadedFilesStale = false;
    QList<QPointer<QMdiSubWindow>> m_openedTogether;
    std::function<void(DocumentWindow&)> m_save;
    std::function<void(DocumentWindow&)> m_configure;
    std::function<void(const QList<LoadedFileItem>&)> m_loadedFiles;
};
