#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <core/build/childrunner.h>
#include <core/disks/diskcommands.h>
#include <core/documents/documentrecord.h>
#include <functional>
#include <optional>

class BuildEmulator;
class QBitArray;
class DocumentSession;
class DocumentTabs;
class DocumentWindows;
class Host;
class LeftPanelModel;
struct ProgramState;

// Build All: re-creates the project's virtual disks, assembles (or copies)
// every component with its output in the readout, marks the lines its
// assembler reported, puts the results onto their disks and, when asked,
// starts the emulator. Each disk is made anew beside its image and takes
// its place only once the whole build has completed; a component that cannot
// be built is passed over whole, and the readout ends with the list of what
// was not built. It runs to its end inside the call; the host is kept
// responsive meanwhile, and a stop asked for through requestStop() ends the
// running child and the build. The menu command and the headless build both
// run this one workflow.
class BuildAll {
public:
    enum class Outcome { NoProject, Completed, Aborted };

    // How much output of the outside programs one build shows at most.
    static constexpr qint64 kShownOutputLimit = 64 * 1024 * 1024;

    // A readout line that an assembler's error pattern matched: a
    // double-click there goes to `line` of the component's window.
    struct ErrorLink {
        int readoutLine;
        DocumentId window;
        int line;
        QByteArray text; // the readout line as printed
        // The other file the line names (an included one), as printed, or
        // empty when the line is the component's own; see includedFilePath.
        QString file;
    };

    // `savePoint` saves every document, the project file and the settings,
    // as Save All does.
    BuildAll(ProgramState& state, DocumentTabs& tabs, LeftPanelModel& panel,
        DocumentSession& session, DocumentWindows& windows, Host& host, BuildEmulator& emulator,
        std::function<void()> savePoint);

    Outcome run();

    bool isRunning() const { return m_running; }
    // Ends the running child and the build at the next poll.
    void requestStop() { m_stopRequested = true; }
    // The emulator the build stops and starts; until one is given, none is.
    void setEmulator(BuildEmulator& emulator) { m_emulator = &emulator; }
    // Whether a completed build may start the emulator (mess_auto_launch
    // still decides); the headless build's --no-launch clears it.
    void setLaunchAllowed(bool allowed) { m_launchAllowed = allowed; }
    void setShownOutputLimit(qint64 bytes) { m_shownOutputLimit = bytes; }

    // A component the last build did not build, and why: it was skipped or
    // refused (its readout line said so), or the build ended before it was
    // done. The readout lists them above its closing line.
    struct NotBuilt {
        QString name; // the component's file name
        QByteArray reason;
    };
    const QList<NotBuilt>& notBuilt() const { return m_notBuilt; }

    // The error links of the last build, in readout order.
    const QList<ErrorLink>& errorLinks() const { return m_links; }
    // The link of a readout line whose text is still `text`, or null.
    const ErrorLink* errorLinkAt(int readoutLine, const QByteArray& text) const;

private:
    // Skip: this component is passed over whole (nothing of it is put on a
    // disk) and the build goes on with the next.
    enum class Step { Next, Skip, Abort };

    Outcome runSteps();
    Step diskPass();
    // Builds one tab's component (componentSteps) and notes the tab as
    // handled unless the build ended in it.
    Step component(int tab);
    Step componentSteps(int tab);
    Step assemble(DocumentId window, const QString& sourceName);
    Step putOnDisk(const QString& disk, bool tokenizedBasic);
    // Records the component as not built; with `skipping` the readout gets
    // its "skipping" line (a refusal has printed its own).
    Step skip(const QString& sourceName, const QByteArray& reason, bool skipping = true);
    // The image a put onto `disk` writes: the new one when this build made it.
    QString imageToWrite(const QString& disk) const;
    // A completed build puts every new image in place of its old one; false
    // (said in the readout) when one could not be.
    bool replaceOldImages();
    // An aborted build removes the new images; the old ones stay, and the
    // readout says so.
    void keepOldImages();
    void listNotBuilt(int components);
    // What the build reads is the component's file: edits the save point
    // could not write (No to replacing the file there, a failed write) are
    // not in it, and the readout says so.
    void noteUnsavedEdits(DocumentId window, const QString& sourceName);
    Step runImager(const QString& command, const char* whatItIs);
    ChildRunner::Result runChild(const QString& commandLine, const QString& program, int chunk);
    void showOutput(const QByteArray& chunk);
    // Says how much of one program's output was not shown since `before`.
    void reportPassedOver(qint64 before);
    void markLines(DocumentId window, const QBitArray& lines);
    void aborted(int components);
    void finishing(int components);
    // True when `path` may be written: it does not exist, or it is no link
    // leading out of the project folder. A refusal is printed.
    bool mayWrite(const QString& path);
    bool keepResponsive();
    void print(const QByteArray& text);

    ProgramState& m_state;
    DocumentTabs& m_tabs;
    LeftPanelModel& m_panel;
    DocumentSession& m_session;
    DocumentWindows& m_windows;
    Host& m_host;
    BuildEmulator* m_emulator;
    std::function<void()> m_savePoint;
    bool m_launchAllowed = true;

    bool m_running = false;
    bool m_stopRequested = false;
    // The abort reasons.
    bool m_imagerFailed = false;
    bool m_assemblerNotStarted = false;
    bool m_assemblerStillRunning = false;
    std::optional<DiskImager> m_imager;
    qint64 m_lastResponsive = 0;
    qint64 m_shownOutputLimit = kShownOutputLimit;
    qint64 m_shownOutput = 0;
    qint64 m_passedOver = 0;
    QList<ErrorLink> m_links;
    QList<NotBuilt> m_notBuilt;
    // The tabs this build has done or skipped: a component an abort leaves
    // undone is listed as not built.
    QList<int> m_handledTabs;
    // Each disk this build makes: its image (relative to the project folder,
    // as diskImageName gives it) and the new image it is made in. The new one
    // replaces the old only once the build has completed, so that a build
    // that fails half way leaves the disks of the last good one.
    struct NewImage {
        QString image;
        QString fresh;
    };
    QList<NewImage> m_newImages;
};
