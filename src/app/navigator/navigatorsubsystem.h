#pragma once
#include <app/shell/subsystem.h>
#include <core/navigator/symbolindexer.h>

struct ProjectState;

struct CurrentDocumentState;

struct AssembledComponents;

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class DocumentWindow;
class EditorControl;
struct SelectionChange;
class OutlineBox;

// Knowing the code of the project: Go to Definition (F12, Ctrl+click), Find
// References (Shift+F12, listed in the readout, a double-click opens a line)
// and Back (Alt+Left); the outline drop-down of the active source on a
// toolbar of its own. Every source window is indexed in the background a
// moment after its text last changed, and the files it includes with it.
// Resting the mouse on a mnemonic or a name shows its help; typing a word
// offers the mnemonics, directives and symbols it may become.
class NavigatorSubsystem final : public QObject, public Subsystem {
    Q_OBJECT
public:
    // How long typing must pause before the text is read again.
    static constexpr int kIndexDelayMs = 400;
    // A sum that reads more lines than this (every line up to the selection's end) comes
    // once the selection stops changing.
    static constexpr int kPromptCycleSumLines = 1000;
    static constexpr int kCycleSumDelayMs = 150;
    // A text longer than this is copied for the index a piece per turn of the event loop.
    static constexpr qsizetype kSnapshotPiece = 1024 * 1024;

    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        DocumentFiles& files;
        FrameWindow& frame;
        AssembledComponents& assembled;
        CurrentDocumentState& current;
        ProjectState& projectState;
    };
    explicit NavigatorSubsystem(const Context& context);
    ~NavigatorSubsystem() override;

    SymbolIndexer& indexer() { return m_indexer; }
    OutlineBox* outline() const { return m_outline; }

    // The commands, on the active source window; false when nothing happened.
    bool goToDefinition();
    void findReferences();
    bool navigateBack();
    // What a double-click on readout line `line` does; false when the line
    // is no line of the last references list.
    bool openReferenceOfReadoutLine(int line);

    void updateCommandState() override;

    // What resting the mouse on that position of a source shows: the
    // instruction's help or the symbol's definition; empty for anything else.
    QString hoverText(DocumentWindow& window, int position);
    // The cycle sum shown beside the selection of the active source; empty when none is.
    QString cycleSumShown() const { return m_cycleTip; }

private:
    struct Place {
        QString file;
        int position = 0;
    };
    struct ListedReference {
        int readoutLine = 0;
        QByteArray text;
        SymbolLocation location;
    };

    void watchWindows();
    // A line end when the readout's last line holds text, else nothing.
    QByteArray newLineInReadout() const;
    void watch(DocumentWindow& window);
    void scanSoon(EditorControl* editor);
    void scanNow(DocumentWindow& window);
    // Copies the next piece of the editor's text; the whole copy goes to the indexer.
    void copySnapshotPiece(EditorControl* editor);
    // The active window when it holds source, else null.
    DocumentWindow* activeSource() const;
    QByteArray keyAtCaret(DocumentWindow& window);
    // Opens the file (or brings its window forward) and puts the caret at line and column.
    bool show(const QString& file, int line, int column);
    bool showPosition(const QString& file, int position);
    DocumentWindow* windowOfFile(const QString& file) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The outline shows the active source's entries, the one at the caret current.
    void refreshOutline();
    void showHover(EditorControl* editor, int position, int x, int y);
    // Includes are looked for from the project folder and in the include
    // folders the components' custom options give, as a build looks for them.
    void updateIncludeSearch();
    // The values the last build's symbol listings give, once per build and component.
    void takeBuildValues();
    // A selection across lines gets the sum of its instructions' cycles below its last line.
    void showCycleSum(EditorControl* editor, const SelectionChange& change);
    void cycleSumSoon(EditorControl* editor, const SelectionChange& change);
    void hideCycleSum(EditorControl* editor);
    // Offers the words that complete the one the caret ends.
    void complete(EditorControl* editor);

    Context m_context;
    SymbolIndexer m_indexer;
    QHash<EditorControl*, QString> m_watched; // the file each watched editor was indexed as
    QHash<EditorControl*, QTimer*> m_timers;
    // The copy of a large text on its way to the indexer. Copying 10 MB into fresh memory
    // takes longer than a key may wait, so it is done a piece at a time; a change of the
    // text drops it, and the pause after the change copies the text anew.
    struct Snapshot {
        QString file;
        QByteArray bytes;
        qsizetype copied = 0;
    };
    QHash<EditorControl*, Snapshot> m_snapshots;
    QList<Place> m_back;
    QList<ListedReference> m_listed;
    QPointer<EditorControl> m_watchedReadout;
    OutlineBox* m_outline = nullptr;
    QString m_cycleTip;
    QTimer m_cycleTimer;
    QPointer<EditorControl> m_cycleEditor; // whose selection the timer sums
    int m_valuesOfBuild = 0; // the build whose values the index holds
    int m_valuesTaken = 0; // of its components
};
