#include <QBitArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <core/build/buildall.h>
#include <core/build/buildemulator.h>
#include <core/build/componentoutput.h>
#include <core/build/errorfile.h>
#include <core/build/erroroutputscanner.h>
#include <core/build/makeasmcommand.h>
#include <core/disks/outsidenames.h>
#include <core/documents/documentpaths.h>
#include <core/documents/documentsession.h>
#include <core/documents/documentstatekept.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <core/documents/filepanel.h>
#include <core/documents/tabpacket.h>
#include <core/files/confinedpath.h>
#include <core/files/documentfile.h>
#include <core/host/guarded.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandline.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kDiskFolder[] = "Disks";
constexpr int kAssemblerChunk = 4095;
constexpr int kImagerChunk = 255;
// How often, at most, the windows are let repaint while output streams in.
constexpr qint64 kResponsiveMs = 40;
// The closing sweep of the progress bar.
constexpr int kSweepRange = 8192;

// The readout shows one character per byte, as the program's own files hold
// them: names read from those files go back to it as the same bytes.
QByteArray local(const QString& text)
{
    return fileBytesOfText(text);
}

// Puts `from` in place of `to` in one step, replacing what is there.
bool replaceFile(const QString& from, const QString& to, QString& reason)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
        std::filesystem::path(to.toStdU16String()), error);
    if (!error)
        return true;
    reason = QString::fromLocal8Bit(error.message());
    return false;
}

// A size for the readout: whole megabytes where it is one.
QByteArray sizeText(qint64 bytes)
{
    constexpr qint64 kMB = 1024 * 1024;
    if (bytes >= kMB && bytes % kMB == 0)
        return QByteArray::number(bytes / kMB) + " MB";
    return QByteArray::number(bytes) + " bytes";
}

} // namespace

BuildAll::BuildAll(ProgramState& state, DocumentTabs& tabs, LeftPanelModel& panel,
    DocumentSession& session, DocumentWindows& windows, Host& host, BuildEmulator& emulator,
    std::function<void()> savePoint)
    : m_state(state), m_tabs(tabs), m_panel(panel), m_session(session), m_windows(windows),
      m_host(host), m_emulator(&emulator), m_savePoint(std::move(savePoint))
{
}

BuildAll::Outcome BuildAll::run()
{
    if (m_running)
        return Outcome::Aborted;
    m_running = true;
    m_stopRequested = false;
    Outcome outcome = Outcome::Aborted;
    if (!guarded(m_host, QStringLiteral("Problem in Build All"), [&] { outcome = runSteps(); })) {
        outcome = Outcome::Aborted;
        // A fault half way leaves no new image behind, nor an old one taken.
        guarded(m_host, QStringLiteral("Problem in Build All"), [&] { keepOldImages(); });
    }
    m_running = false;
    return outcome;
}

const BuildAll::ErrorLink* BuildAll::errorLinkAt(int readoutLine, const QByteArray& text) const
{
    for (const ErrorLink& link : m_links)
        if (link.readoutLine == readoutLine)
            return link.text == text ? &link : nullptr;
    return nullptr;
}

BuildAll::Outcome BuildAll::runSteps()
{
    // Preparation.
    m_imagerFailed = m_assemblerNotStarted = m_assemblerStillRunning = false;
    m_links.clear();
    m_notBuilt.clear();
    m_handledTabs.clear();
    m_newImages.clear();
    m_imager.reset();
    m_shownOutput = m_passedOver = 0;
    int components = 0;
    {
        // Counting loads every record; the active document keeps its own values.
        const DocumentStateKept kept(m_state);
        for (int tab = 0; tab < m_tabs.count(); ++tab) {
            getTabPacket(m_state, m_tabs, m_host, tab);
            if (const DocumentRecord* record = m_tabs.record(tab); record && record->is_component)
                ++components;
        }
    }
    m_host.setProgressRange(0, components + 2);
    m_host.setProgressPosition(0);

    m_emulator->stopEmulator();
    m_state.build_results = BuildResults();
    m_state.assembled.components.clear();
    ++m_state.assembled.build_number;
    m_session.unHiliteAll();
    if (m_savePoint)
        m_savePoint();
    m_host.setCursor(Host::Cursor::AppStarting);
    m_host.clearReadout();
    print("Zephra IDE\r"
          "Assembles, copies and puts every component of the project onto its disks.\r\r");
    readLeftPanel(m_state, m_panel, m_host);

    const ProjectState& project = m_state.project;
    if (!project.isOpen()) {
        print("PLEASE OPEN OR CREATE A PROJECT\r");
        finishing(components);
        return Outcome::NoProject;
    }
    print("PROJECT TITLE: " + local(project.name) + "\r" + "\r");
    const QDir folder(project.folder);
    folder.mkdir(QLatin1String(kDiskFolder));
    folder.mkdir(QLatin1String(kComponentOutputFolder));
    m_host.stepProgress();
    m_imager = chooseImager(m_panel, m_state);
    // An index read from the project file that names no program selects none
    // in the panel; the readout says which value was refused.
    if (!m_imager)
        checkImagerIndex(m_host, project.imager_index);

    bool completed = diskPass() == Step::Next;
    if (completed) {
        if (m_state.current.disk_index != 0)
            m_state.build_results.disks_made = true;
        // Each component is loaded in turn. Afterwards the state goes back to
        // the active document's own values: the last component's debug switch
        // would otherwise be stored into the active document's record. Only
        // the error marks the build gave the active document stay.
        const DocumentStateKept kept(m_state);
        for (int tab = 0; tab < m_tabs.count() && completed; ++tab)
            completed = component(tab) != Step::Abort;
    }
    if (const DocumentRecord* active = m_tabs.record(m_state.current.tab_index))
        m_state.current.has_error_marks = active->has_error_marks;
    // A stop asked for as the last program ended still stops the build: the
    // emulator is not started.
    completed = completed && !m_stopRequested && replaceOldImages();

    if (!completed) {
        aborted(components);
        finishing(components);
        return Outcome::Aborted;
    }
    m_host.setCursor(Host::Cursor::Arrow);
    listNotBuilt(components);
    print("\r\r* BUILD COMPLETE *\r\r");
    m_host.stepProgress();
    if (m_state.settings.mess_auto_launch && m_launchAllowed) {
        readLeftPanel(m_state, m_panel, m_host);
        m_emulator->configureEmulatorIni();
        m_emulator->launchEmulator(m_state.settings.mess_auto_mount, m_state.build_results);
    }
    finishing(components);
    return Outcome::Completed;
}

BuildAll::Step BuildAll::diskPass()
{
    const ProjectState& project = m_state.project;
    const int count = m_panel.count(LeftPanelId::DiskNames);
    for (int i = 0; i < count; ++i) {
        if (m_stopRequested)
            return Step::Abort;
        const QString disk = m_panel.itemText(LeftPanelId::DiskNames, i);
        if (disk.isEmpty())
            continue;
        if (!checkOutsideName(m_host, QStringLiteral("disk name"), disk))
            return Step::Abort;
        if (!m_imager) {
            print("\rNo disk imaging program is selected in the left panel.\r");
            return Step::Abort;
        }
        if (!checkDiskType(m_host, *m_imager, project.image_type))
            return Step::Abort;
        // The disk is made afresh beside its image, which stays as it is
        // until the build has completed.
        const QString image = diskImageName(disk, m_imager->name);
        const QString fresh = newImageName(image);
        const QString freshPath = project.folder + QDir::separator() + fresh;
        if (!mayWrite(project.folder + QDir::separator() + image) || !mayWrite(freshPath))
            return Step::Abort;
        // One left by a build that never ended is no part of this one; a
        // link there is taken away, never what it leads to.
        if (QFileInfo(freshPath).isSymLink() || QFileInfo::exists(freshPath))
            QFile::remove(freshPath);
        if (imageToWrite(disk) != fresh)
            m_newImages.append({image, fresh});
        const QString command = makeCreateImageCommand(
            m_host, *m_imager, fresh, project.image_type, project.image_format);
        m_state.build_results.disks_made = true;
        if (runImager(command, "imager") == Step::Abort)
            return Step::Abort;
    }
    return Step::Next;
}

BuildAll::Step BuildAll::component(int tab)
{
    const Step step = componentSteps(tab);
    if (step != Step::Abort)
        m_handledTabs.append(tab);
    return step;
}

BuildAll::Step BuildAll::componentSteps(int tab)
{
    if (m_stopRequested)
        return Step::Abort;
    m_host.stepProgress();
    if (!getTabPacket(m_state, m_tabs, m_host, tab))
        return Step::Next;
    const DocumentRecord* record = m_tabs.record(tab);
    if (!record || !record->is_component)
        return Step::Next;
    const DocumentId window = m_session.tabWindow(tab);
    if (window == kNoDocument)
        return Step::Next;
    CurrentDocumentState& current = m_state.current;

    const int diskIndex = current.disk_index;
    const QString disk = diskIndex >= 0 && diskIndex < m_panel.count(LeftPanelId::DiskNames)
        ? m_panel.itemText(LeftPanelId::DiskNames, diskIndex)
        : m_panel.text(LeftPanelId::DiskNames);
    const QString sourceName = fileNameOfPath(m_windows.caption(window));
    if (!checkOutsideName(m_host, QStringLiteral("component name"), sourceName))
        return skip(sourceName, "its file name was refused", false);

    if (current.output_object.isEmpty()) {
        current.output_filename.clear();
        return skip(sourceName, "no output object type was specified");
    }
    const bool tokenizedBasic =
        current.output_object.compare(QLatin1String("Tokenized BASIC"), Qt::CaseInsensitive) == 0;
    if (isCopiedOutput(current.output_object)) {
        current.output_filename =
            componentOutputName(current.output_filename, sourceName, current.output_object);
        if (current.output_filename.isEmpty())
            return skip(sourceName, "no output filename is known");
        if (!checkOutputName(m_host, current.output_filename))
            return skip(sourceName, "its output file name was refused", false);
        const QString target = m_state.project.folder + QDir::separator() +
            componentOutputPath(current.output_filename);
        const QString targetFolder = QFileInfo(target).absolutePath();
        if (!mayWrite(targetFolder))
            return skip(
                sourceName, "its output would be written outside the project folder", false);
        QDir().mkpath(targetFolder);
        // Removing a link takes only the link away, never what it points at.
        // The old output goes first so that a failed copy never leaves the
        // last build's file to be put on the disk as this one's; the new one
        // is written whole or not at all.
        if (QFileInfo(target).isSymLink() || QFileInfo::exists(target))
            QFile::remove(target);
        noteUnsavedEdits(window, sourceName);
        const std::optional<QByteArray> source =
            readDocumentFile(m_state.project.folder + QDir::separator() + sourceName);
        QString reason;
        if (!source || !saveFileSafely(target, *source, &reason)) {
            print("\r\nCould not copy '" + local(sourceName) + "' into the " +
                kComponentOutputFolder + " folder." +
                (reason.isEmpty() ? QByteArray() : " " + local(reason)));
            return skip(sourceName, "it could not be copied into the Files folder", false);
        }
        return putOnDisk(disk, tokenizedBasic);
    }

    current.output_filename =
        componentOutputName(current.output_filename, sourceName, current.output_object);
    if (current.assembler.isEmpty())
        return skip(sourceName, "no source code processor was specified");
    if (current.output_filename.isEmpty())
        return skip(sourceName, "no output filename is known");
    if (!checkOutputName(m_host, current.output_filename))
        return skip(sourceName, "its output file name was refused", false);
    noteUnsavedEdits(window, sourceName);
    // A component that was not assembled is passed over whole: an output an
    // earlier build left in Files is not this build's, and goes on no disk.
    if (const Step step = assemble(window, sourceName); step != Step::Next)
        return step;
    m_state.build_results.last_output = withSeparators(current.output_filename, QDir::separator());
    return putOnDisk(disk, false);
}

BuildAll::Step BuildAll::skip(const QString& sourceName, const QByteArray& reason, bool skipping)
{
    if (skipping)
        print("\r\nskipping '" + local(sourceName) + "' because " + reason);
    m_notBuilt.append({sourceName, reason});
    return Step::Skip;
}

BuildAll::Step BuildAll::assemble(DocumentId window, const QString& sourceName)
{
    CurrentDocumentState& current = m_state.current;
    const QString projectFolder = m_state.project.folder;
    const QString errorFile = errorFilePath(projectFolder);
    // The error folder may be a link: what it leads to outside the project is not touched.
    if (!writeLeavesFolder(QFileInfo(errorFile).absolutePath(), projectFolder))
        QFile::remove(errorFile);
    m_host.clearErrorMarks(window);

    const AsmCommand command = makeAsmCommand(m_state, m_host, sourceName, current.assembler);
    if (!command.ok)
        return skip(sourceName, "its assembler command could not be made");
    const AssemblerProfile& profile = m_state.profiles.slot(command.slot);
    // Set in the program's own environment, so that this child and every
    // later one inherit it.
    qputenv("TASMTABS", local(profile.folder));

    const QString output =
        projectFolder + QDir::separator() + componentOutputPath(current.output_filename);
    if (!mayWrite(output))
        return skip(sourceName, "its output would be written outside the project folder", false);
    // An output in a sub-folder of Files gets its folder; the assembler
    // makes only the file.
    QDir().mkpath(QFileInfo(output).absolutePath());

    ErrorOutputScanner scanner(profile.asm_error_pattern, sourceName);
    if (!scanner.fault().isEmpty())
        print("\r\nThe error pattern of the '" + local(profile.asm_name) +
            "' assembler is not used: " + local(scanner.fault()) + "\r\n");
    // Each line is marked once, and lines past the end of the text cannot
    // carry a mark: a set of the text's lines holds what was found, whatever
    // the number of reports.
    QBitArray lines(qMax(0, m_host.documentLineCount(window)));
    const auto collect = [&lines](uint32_t line) {
        if (line < uint32_t(lines.size()))
            lines.setBit(int(line));
    };
    const int firstReadoutLine = qMax(0, m_host.readoutLineCount() - 1);
    // An error in an included file marks nothing in the component; its
    // readout line still leads to that file.
    const auto found = [&](const ErrorOutputScanner::Hit& hit) {
        if (hit.otherFile.isEmpty())
            collect(hit.line);
        // A line that was passed over is not in the readout to lead from.
        if (m_passedOver == 0)
            m_links.append({firstReadoutLine + hit.outputLine, window, int(hit.line), hit.text,
                hit.otherFile});
    };

    const QStringList words = splitCommandLine(command.command);
    const QDateTime started = QDateTime::currentDateTimeUtc();
    const qint64 passedOverBefore = m_passedOver;
    ChildRunner::Command child;
    child.program = command.programPath;
    child.arguments = words.mid(1);
    child.workingFolder = projectFolder;
    child.chunkSize = kAssemblerChunk;
    const ChildRunner::Result result = ChildRunner::run(
        child,
        [&](const QByteArray& chunk) {
            showOutput(chunk);
            scanner.feed(chunk, found);
            keepResponsive();
        },
        [&] { return keepResponsive(); });
    scanner.finish(found);
    reportPassedOver(passedOverBefore);
    if (result.outcome == ChildRunner::Outcome::NotStarted) {
        print("\r\nCould not launch the '" + local(current.assembler) +
            "' assembler!\r\nClick on the Option menu and make sure the path is set correctly.");
        m_assemblerNotStarted = true;
        return Step::Abort;
    }
    if (result.outcome == ChildRunner::Outcome::Stopped) {
        m_assemblerStillRunning = true;
        markLines(window, lines);
        return Step::Abort;
    }
    // A crash is no report of errors in the source: its output may be
    // missing or cut short, and nothing else would say so.
    if (result.crashed)
        print("\r\nThe '" + local(current.assembler) +
            "' assembler crashed; its output may be missing or incomplete.\r\n");
    // An error file may be as large as an assembler cares to make it: the
    // windows keep repainting while it is read, and a stop ends the reading.
    readErrorFile(errorFile, collect, [&] { return keepResponsive(); });
    markLines(window, lines);
    m_state.assembled.components.append({m_windows.caption(window), output, started});
    return Step::Next;
}

void BuildAll::markLines(DocumentId window, const QBitArray& lines)
{
    bool any = false;
    for (int line = 0; line < lines.size(); ++line) {
        if (!lines.testBit(line))
            continue;
        m_host.markErrorLine(window, line);
        any = true;
    }
    if (!any)
        return;
    m_state.current.has_error_marks = true;
    const int tab = m_tabs.findWindow(window);
    if (DocumentRecord* record = m_tabs.record(tab))
        record->has_error_marks = true;
}

void BuildAll::noteUnsavedEdits(DocumentId window, const QString& sourceName)
{
    if (!m_windows.isModified(window))
        return;
    const QString file =
        QDir::toNativeSeparators(m_state.project.folder + QDir::separator() + sourceName);
    print("\r\n'" + local(sourceName) + "' is built from the file on disk, " + local(file) +
        ", not from the unsaved edits in its window.\r\n(Save them with \"Save File\", or give "
        "the document a name of its own with \"Save File As...\".)");
}

BuildAll::Step BuildAll::putOnDisk(const QString& disk, bool tokenizedBasic)
{
    CurrentDocumentState& current = m_state.current;
    if (disk.isEmpty() || current.output_filename.isEmpty())
        return Step::Next;
    print("\r\n");
    if (!checkOutsideName(m_host, QStringLiteral("disk name"), disk))
        return Step::Abort;
    if (!m_imager) {
        print("\rNo disk imaging program is selected in the left panel.\r");
        return Step::Abort;
    }
    const ProjectState& project = m_state.project;
    if (!checkDiskType(m_host, *m_imager, project.image_type))
        return Step::Abort;
    const QString image = imageToWrite(disk);
    if (!mayWrite(project.folder + QDir::separator() + image))
        return Step::Abort;
    // An assembler that found errors writes no output. The imager is run
    // all the same, as it always was; when it then fails, the missing file
    // is the cause, and the note about imgtool versions would mislead.
    const QString output = componentOutputPath(current.output_filename);
    const bool outputMissing = !QFileInfo::exists(project.folder + QDir::separator() + output);
    const QString command = makePutImageCommand(m_host, *m_imager, current.output_filename, image,
        project.image_type, current.file_type_on_disk, tokenizedBasic);
    if (m_imager->index == ImagerIndex::Decb)
        current.output_filename = current.output_filename.toUpper();
    const Step step = runImager(command, "disk imager");
    if (step == Step::Abort && m_imagerFailed && outputMissing) {
        m_imagerFailed = false;
        print("\r\n'" + local(output) +
            "' was not made, so it could not be put on the disk: see the messages above.\r");
    }
    // The imagers refuse a name too long for the disk's directory with a
    // bare "Bad file name"; the note about imgtool versions would mislead.
    const QString nameFault =
        diskFileNameFault(*m_imager, project.image_type, current.output_filename);
    if (step == Step::Abort && m_imagerFailed && !nameFault.isEmpty()) {
        m_imagerFailed = false;
        print("\r\n'" + local(fileNameOfPath(current.output_filename)) +
            "' could not be put on the disk: " + local(nameFault) +
            ". Give the component an output file name that fits.\r");
    }
    return step;
}

// Runs the disk imager; a launch failure, a non-zero exit or a crash aborts
// the build with the imager's note, a stop aborts it without.
BuildAll::Step BuildAll::runImager(const QString& command, const char* whatItIs)
{
    const ChildRunner::Result result = runChild(command, m_imager->path, kImagerChunk);
    if (result.outcome == ChildRunner::Outcome::NotStarted) {
        print("\rCould not launch '" + local(m_imager->path) + "'.\rIs the path to this " +
            whatItIs + " correct?");
        m_imagerFailed = true;
        return Step::Abort;
    }
    if (result.outcome == ChildRunner::Outcome::Stopped)
        return Step::Abort;
    if (result.crashed)
        print("\r'" + local(m_imager->name) + "' crashed.\r");
    if (result.exitCode != 0 || result.crashed) {
        m_imagerFailed = true;
        return Step::Abort;
    }
    return Step::Next;
}

ChildRunner::Result BuildAll::runChild(
    const QString& commandLine, const QString& program, int chunk)
{
    ChildRunner::Command child;
    child.program = program;
    child.arguments = splitCommandLine(commandLine).mid(1);
    child.workingFolder = m_state.project.folder;
    child.chunkSize = chunk;
    const qint64 passedOverBefore = m_passedOver;
    const ChildRunner::Result result = ChildRunner::run(
        child,
        [&](const QByteArray& text) {
            showOutput(text);
            keepResponsive();
        },
        [&] { return keepResponsive(); });
    reportPassedOver(passedOverBefore);
    return result;
}

// Every byte a program writes is shown as it came, NULs included: the
// readout shows them as marks instead of ending the text there. Only the
// amount is bounded, so that a program printing for ever cannot fill the
// memory: past the limit its output is still read, so that it never waits
// on a full pipe, but passed over.
void BuildAll::showOutput(const QByteArray& chunk)
{
    const qint64 room = qMax<qint64>(0, m_shownOutputLimit - m_shownOutput);
    const qint64 shown = qMin<qint64>(room, chunk.size());
    if (shown > 0) {
        m_host.printOutput(shown == chunk.size() ? chunk : chunk.left(shown));
        m_shownOutput += shown;
    }
    if (shown == chunk.size())
        return;
    if (m_passedOver == 0)
        print("\r\n\r\n* The readout shows at most " + sizeText(m_shownOutputLimit) +
            " of program output in one build: the rest is read but not shown"
            " (Esc stops the build). *\r\n");
    m_passedOver += chunk.size() - shown;
}

void BuildAll::reportPassedOver(qint64 before)
{
    if (m_passedOver > before)
        print("\r\n* " + QByteArray::number(m_passedOver - before) +
            " bytes of this program's output were not shown. *\r\n");
}

bool BuildAll::keepResponsive()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastResponsive >= kResponsiveMs || m_lastResponsive > now) {
        m_lastResponsive = now;
        m_host.keepResponsive();
    }
    return m_stopRequested;
}

bool BuildAll::mayWrite(const QString& path)
{
    if (!writeLeavesFolder(path, m_state.project.folder))
        return true;
    print("\rRefused: '" + local(path) + "' leads outside the project folder.\r");
    return false;
}

QString BuildAll::imageToWrite(const QString& disk) const
{
    const QString image = diskImageName(disk, m_imager->name);
    for (const NewImage& made : m_newImages)
        if (made.image == image)
            return made.fresh;
    return image;
}

bool BuildAll::replaceOldImages()
{
    const QString folder = m_state.project.folder + QDir::separator();
    QByteArray separation = "\r\r";
    while (!m_newImages.isEmpty()) {
        const NewImage made = m_newImages.first();
        QString reason;
        if (!replaceFile(folder + made.fresh, folder + made.image, reason)) {
            print("\r\rCould not put the new disk '" + local(made.fresh) + "' in place of '" +
                local(made.image) + "': " + local(reason) + ".");
            return false;
        }
        m_newImages.removeFirst();
        print(separation + "'" + local(made.fresh) + "' is now '" + local(made.image) + "'.");
        separation = "\r";
    }
    return true;
}

void BuildAll::keepOldImages()
{
    if (m_newImages.isEmpty())
        return;
    const QString folder = m_state.project.folder + QDir::separator();
    print(
        "\r\rThe build did not complete: its new disks are removed, the disks stay as they were.");
    for (const NewImage& made : std::as_const(m_newImages)) {
        QFile::remove(folder + made.fresh);
        const QFileInfo old(folder + made.image);
        print("\r'" + local(made.image) + "' " +
            (old.exists() || old.isSymLink() ? "is kept as it was." : "was not made."));
    }
    m_newImages.clear();
}

void BuildAll::listNotBuilt(int components)
{
    if (m_notBuilt.isEmpty())
        return;
    print("\r\rNot built: " + QByteArray::number(m_notBuilt.size()) + " of " +
        QByteArray::number(components) + (components == 1 ? " component." : " components."));
    for (const NotBuilt& component : std::as_const(m_notBuilt))
        print("\r'" + local(component.name) + "': " + component.reason + ".");
}

void BuildAll::aborted(int components)
{
    if (m_stopRequested)
        print("\r\rThe build was stopped.");
    keepOldImages();
    // What the build did not get to is not built either.
    for (int tab = 0; tab < m_tabs.count(); ++tab) {
        const DocumentRecord* record = m_tabs.record(tab);
        const DocumentId window = m_session.tabWindow(tab);
        if (record && record->is_component && window != kNoDocument && !m_handledTabs.contains(tab))
            m_notBuilt.append(
                {fileNameOfPath(m_windows.caption(window)), "the build ended before it was done"});
    }
    listNotBuilt(components);
    print("\r\r* BUILD ABORTED *\r\r");
    if (m_imagerFailed && m_imager &&
        m_imager->name.compare(QLatin1String("imgtool"), Qt::CaseInsensitive) == 0)
#ifdef Q_OS_WIN
        print("Note that 'imgtool.exe' included in M.E.S.S. has been known to\r"
              "change periodically in a way that might make the latest version\r"
              "incompatible with this IDE.\r"
              "A compatible version of 'imgtool.exe' should be included in\r"
              "the \\Tools subfolder. Click on Options->M.E.S.S.\r"
              "and set the path for your preferred version of 'imgtool.exe'.\r\r");
#else
        print("Note that 'imgtool' included in MAME has been known to\r"
              "change periodically in a way that might make the latest version\r"
              "incompatible with this IDE.\r"
              "A compatible version of 'imgtool' can be put in the Tools\r"
              "folder of the program folder. Click on Options->M.E.S.S.\r"
              "and set the path for your preferred version of 'imgtool'.\r\r");
#endif
    if (m_assemblerStillRunning)
        print("Please check the Help menu to see if this particular assembler has any"
              "\rdocumentation.\r\r");
#ifdef Q_OS_WIN
    // Only Windows runs programs of other kinds (16-bit, DOS) that may start and do nothing.
    if (m_assemblerNotStarted)
        print("Is this a 32-bit Windows console compatible assembler? Some 16-bit assemblers"
              "\rmay not work correctly with this IDE.\r\r");
#endif
}

void BuildAll::finishing(int components)
{
    m_host.setCursor(Host::Cursor::Arrow);
    if (components == 0)
        return;
    m_host.setProgressRange(0, kSweepRange);
    for (int position = kSweepRange - 1; position >= 1; --position)
        m_host.setProgressPosition(position);
    m_host.setProgressPosition(0);
}

void BuildAll::print(const QByteArray& text)
{
    m_host.print(text);
}
