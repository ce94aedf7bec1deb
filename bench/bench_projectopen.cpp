// Opening and saving a project of 99 components, beside plain file I/O of the
// same bytes in the same run.
//
// The bounded figure is the project's own work: the project file read,
// parsed and applied (every component's record filled, the left panel set),
// each component file's bytes read as opening a document reads them, and the
// project file written back as a save writes it. Its reference reads the same
// component files and project file and writes the project file's bytes with
// plain QFile calls. The goal: at most twenty times the plain I/O.
//
// A second figure, with no bound, is the same through the whole program:
// every component opened in its "asm" window (editor, lexer, tab) and Save All.

#include "benchproject.h"
#include "benchrow.h"
#include <app/project/projectlifecycle.h>
#include <app/shell/ide.h>
#include <core/build/consolehost.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindowtable.h>
#include <core/documents/filepanel.h>
#include <core/files/documentfile.h>
#include <core/project/leftpanelmodel.h>
#include <core/project/projectfile.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kComponents = 99;

struct Figures {
    double projectMs = 0; // the project file and the components' bytes
    double plainMs = 0; // plain I/O of the same bytes
    double windowsMs = 0; // the whole program, windows and all
};

// Reads every file the project names and the project file, and writes the
// project file's bytes again, as plain file I/O does it.
double plainMs(const QString& projectFile, int count)
{
    QElapsedTimer timer;
    timer.start();
    const QString folder = QFileInfo(projectFile).absolutePath();
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QLatin1Char('/') + benchproject::componentName(i));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    QFile in(projectFile);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    const bool written = benchproject::writeFile(projectFile + QStringLiteral(".copy"), bytes);
    const double ms = timer.nsecsElapsed() / 1e6;
    QFile::remove(projectFile + QStringLiteral(".copy"));
    return total > 0 && written ? ms : benchrow::kNone;
}

// The project's documents without windows: each component is opened by
// reading its bytes, as a document window is filled.
class ReadingOpener : public ProjectDocumentOpener {
public:
    ReadingOpener(DocumentWindowTable& windows, DocumentSession& session)
        : m_windows(windows), m_session(session)
    {
    }
    DocumentId openComponent(const QString& className, const QString& path, const QString& tabText,
        const QString& /*assembler*/) override
    {
        std::optional<QByteArray> bytes = readDocumentFile(path);
        if (!bytes)
            return kNoDocument;
        m_contents.push_back(std::move(*bytes));
        const DocumentId window = m_windows.add(className.toLower(), path);
        m_windows.setActive(window);
        m_session.attachNewWindow(window, tabText, true);
        return window;
    }
    qint64 bytesRead() const
    {
        qint64 total = 0;
        for (const QByteArray& bytes : m_contents)
            total += bytes.size();
        return total;
    }

private:
    DocumentWindowTable& m_windows;
    DocumentSession& m_session;
    std::vector<QByteArray> m_contents;
};

// Reads the project (components' bytes included) and writes its file back.
double projectMs(const QString& projectFile)
{
    ConsoleHost host;
    ProgramState state;
    LeftPanelModel panel;
    state.dialogs.add(kLeftPanelDialog, &panel);
    DocumentTabs tabs;
    DocumentWindowTable windows;
    DocumentSession session(state, tabs, panel, windows, host);
    ProjectProfile profile;
    ProjectFile file(state, profile, tabs, panel, session, windows, host);
    ReadingOpener opener(windows, session);

    QElapsedTimer timer;
    timer.start();
    const QFileInfo info(projectFile);
    state.project.folder = info.absolutePath();
    state.project.name = info.completeBaseName();
    const bool read = file.readProjectFile(info.fileName(), opener);
    updateFilePanel(state, panel, host);
    const bool written = file.writeProjectFile(state.project.name);
    const double ms = timer.nsecsElapsed() / 1e6;
    state.dialogs.remove(kLeftPanelDialog, &panel);
    return read && written && opener.bytesRead() > 0 ? ms : benchrow::kNone;
}

Figures measure(int count)
{
    QTemporaryDir folder;
    const QString home = folder.path();
    const QString projectFile = benchproject::makeProject(home, count, "#!/bin/sh\n");
    Figures figures;
    figures.plainMs = plainMs(projectFile, count);
    figures.projectMs = projectMs(projectFile);
    figures.windowsMs = benchproject::msInIde(home, QString(), [&](Ide& ide) {
        ide.project().openProject(projectFile);
        QCoreApplication::processEvents();
        ide.saveAll();
    });
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto [full, fifth] = benchproject::fullAndFifth(kComponents, measure);
    std::printf("plain file I/O, %d components:        %8.2f ms\n", kComponents, full.plainMs);
    std::printf("project file and components' bytes:  %8.2f ms\n", full.projectMs);
    std::printf("open in windows and Save All:        %8.1f ms\n", full.windowsMs);
    benchrow::print("open and save a project of 99 components", "ms", full.projectMs, full.plainMs,
        fifth.projectMs, fifth.plainMs, "<=20");
    // Opening a window must not cost more the more windows are open: growth
    // against a fifth of the components stays about linear.
    benchrow::print("the same, every component in its window", "ms", full.windowsMs, full.plainMs,
        fifth.windowsMs, fifth.plainMs, "-", "<=5.5");
    return 0;
}
