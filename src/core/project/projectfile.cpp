#include <QFile>
#include <QFileInfo>
#include <core/documents/documentkind.h>
#include <core/documents/documentpaths.h>
#include <core/documents/documentsession.h>
#include <core/documents/documentstatekept.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <core/documents/filepanel.h>
#include <core/documents/tabpacket.h>
#include <core/files/confinedpath.h>
#include <core/files/ownfile.h>
#include <core/files/safesave.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/project/projectfile.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>
#include <stdexcept>

namespace Id = LeftPanelId;

namespace {

// Header values with no narrower field of their own are held to the length a
// line of the program's text files had, so that a longer one is reported
// instead of being taken in part.
constexpr int kHeaderValueCapacity = 512;

constexpr int kComponentFieldCount = 10;

// A value that is not what its field holds ends the reading, as an
// overlong value does.
class ProjectReadFault : public std::runtime_error {
public:
    ProjectReadFault() : std::runtime_error("project file value not readable") { }
};

// Assembler names that older project files wrote in the class field, and the
// profile each stands for. Such a line is a source component.
struct LegacyAssembler {
    QLatin1String className;
    QLatin1String profile;
};
const LegacyAssembler kLegacyAssemblers[] = {
    {QLatin1String("holmac"), QLatin1String("HOLMAC_Orlund")},
    {QLatin1String("casm"), QLatin1String("CASM_Pevrin")},
};

QByteArray quoted(const QString& value)
{
    return '"' + fileBytesOfText(value) + '"';
}

QString switchLetters(bool listing, bool symbols, bool quiet, bool debug, bool exportErrors)
{
    QString letters;
    if (listing)
        letters += u'L';
    if (symbols)
        letters += u'S';
    if (quiet)
        letters += u'Q';
    if (debug)
        letters += u'D';
    if (exportErrors)
        letters += u'E';
    return letters;
}

bool hasLetter(const QString& field, QChar letter)
{
    return field.contains(letter, Qt::CaseInsensitive);
}

uint32_t unsignedValue(const QString& text)
{
    const std::optional<uint32_t> value = parseUnsigned32(text);
    if (!value)
        throw ProjectReadFault();
    return *value;
}

} // namespace

QStringList componentLineFields(QStringView line, int maxFields)
{
    // Unlike a header line, a quoted field ends the field: what follows its
    // closing quote up to the next comma is passed over, so that the fields
    // after it keep their places (a value cut at a quote, a blank left by a
    // hand edit).
    return splitQuotedTokens(line, u",", maxFields, AfterQuote::SkipToSeparator);
}

bool isProjectFolderFileName(const QString& projectFolder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both separators count wherever the file was written: a name made on one
    // platform must not become a path on the other. A colon names a drive
    // ("C:x.asm" is relative to another folder) or a stream of another file.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    const QString path = QDir(projectFolder).filePath(name);
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path))
        return isInsideFolder(path, projectFolder);
    return true;
}

ProjectFile::ProjectFile(ProgramState& state, ProjectProfile& profile, DocumentTabs& tabs,
    LeftPanelModel& panel, DocumentSession& session, DocumentWindows& windows, Host& host)
    : m_state(state), m_profile(profile), m_tabs(tabs), m_panel(panel), m_session(session),
      m_windows(windows), m_host(host)
{
}

QByteArray ProjectFile::componentLine(int tab)
{
    // The line is made from the tab's own record, which getTabPacket has just
    // copied into the current state: a record the state cannot take whole
    // still keeps its component in the file.
    const DocumentRecord* record = m_tabs.record(tab);
    const DocumentId window = m_session.tabWindow(tab);
    const Settings& settings = m_state.settings;
    const QString fields[kComponentFieldCount] = {
        m_windows.className(window),
        fileNameOfPath(m_windows.caption(window)),
        record->output_filename,
        record->output_object,
        switchLetters(record->asm_listing, record->asm_symbols_listing, settings.asm_quiet_mode,
            record->asm_debug_mode, settings.asm_export_errors),
        record->file_type_on_disk,
        QString::number(uint32_t(record->disk_index)),
        record->custom_options,
        record->target_cpu,
        record->assembler,
    };
    QByteArray line;
    for (const QString& field : fields) {
        if (!line.isEmpty())
            line += ',';
        line += quoted(field);
    }
    return line + "\r\n";
}

bool ProjectFile::writeProjectFile(const QString& projectName)
{
    if (projectName.isEmpty())
        return true;
    m_session.updateCurrentChild();
    readLeftPanel(m_state, m_panel, m_host);

    ProjectState& project = m_state.project;
    QString fileName = projectName + QStringLiteral(".zph");
    if (project.file_name.compare(fileName, Qt::CaseInsensitive) == 0)
        fileName = project.file_name;
    const QString path = QDir(project.folder).filePath(fileName);
    if (project.file_kept)
        return true;
    if (project.read_incomplete) {
        const Host::Answer answer = m_host.message(QStringLiteral("Zephra IDE"),
            QStringLiteral("The project file\r") + QDir::toNativeSeparators(path) +
                QStringLiteral("\rwas not read completely. Writing it now replaces it with only "
                               "what was read.\r\rReplace it?"),
            Host::Icon::Question, Host::Buttons::YesNo);
        if (answer != Host::Answer::Yes) {
            project.file_kept = true;
            m_host.print(QByteArray("\rProject file kept as it was: ") +
                fileBytesOfText(QDir::toNativeSeparators(path)) + "\r");
            return true;
        }
        project.read_incomplete = false;
    }
    // The file and the reason follow the message, so that a full disk or a
    // read-only file can be told from a project folder that is gone.
    const auto fail = [this, &path](const QString& reason) {
        m_host.message(QStringLiteral("Error"),
            QStringLiteral("Error while updating your project container (.zph file)!\r\r") +
                QDir::toNativeSeparators(path) +
                (reason.isEmpty() ? QString() : QStringLiteral("\r") + reason),
            Host::Icon::Exclamation);
        return false;
    };
    try {
        // The file is written through its name: a link found there would send
        // the project's bytes to wherever it points.
        if (writeLeavesFolder(path, project.folder)) {
            m_host.print(QByteArray("\rProject file refused (outside the project folder): ") +
                fileBytesOfText(path) + "\r");
            return fail(QStringLiteral("It leads outside the project folder."));
        }

        QByteArray bytes;
        bytes += keyValueLine(QStringLiteral("project_author"), m_profile.author);
        bytes += keyValueLine(QStringLiteral("project_description"), m_profile.description);
        bytes += keyValueLine(QStringLiteral("mess_system"), m_state.settings.mess_defaultsys);
        for (const QString& disk : m_panel.items(Id::DiskNames)) {
            bytes += keyValueLine(QStringLiteral("image_name"), disk);
            project.current_disk_name = disk;
        }
        bytes += keyValueLine(QStringLiteral("image_type"), project.image_type);
        bytes += keyValueLine(
            QStringLiteral("imager_index"), QString::number(uint32_t(project.imager_index)));
        bytes += keyValueLine(QStringLiteral("image_format"), project.image_format);
        // Written only when set, so that a project that does not use them reads as before.
        if (!project.run_command.isEmpty())
            bytes += keyValueLine(QStringLiteral("mess_run_command"), project.run_command);
        if (!project.run_delay.isEmpty())
            bytes += keyValueLine(QStringLiteral("mess_run_delay"), project.run_delay);
        bytes += "\r\n";

        const bool keptHere = m_keptFolder == project.folder && !m_keptComponents.isEmpty();
        if (m_tabs.count() > 0 || keptHere) {
            bytes += "[projectfiles]\r\n";
            const DocumentStateKept kept(m_state);
            QStringList written;
            for (int tab = 0; tab < m_tabs.count(); ++tab) {
                getTabPacket(m_state, m_tabs, m_host, tab);
                const DocumentRecord* record = m_tabs.record(tab);
                if (record && record->is_component && m_session.tabWindow(tab) != kNoDocument) {
                    bytes += componentLine(tab);
                    written << fileNameOfPath(m_windows.caption(m_session.tabWindow(tab)));
                }
            }
            // A component whose file is open again is written from its window.
            for (const QStringList& fields : keptHere ? m_keptComponents : QList<QStringList>()) {
                if (written.contains(fields.at(1)))
                    continue;
                QByteArray line;
                for (const QString& field : fields) {
                    if (!line.isEmpty())
                        line += ',';
                    line += quoted(field);
                }
                bytes += line + "\r\n";
            }
        }

        QString reason;
        if (!saveFileSafely(path, bytes, &reason))
            return fail(reason);
        return true;
    } catch (const std::exception&) {
        return fail(QString());
    }
}

void ProjectFile::readHeaderLine(const QString& line)
{
    const QStringList tokens = keyValueTokens(line, 2);
    if (tokens.size() < 2)
        return;
    const QString& key = tokens.at(0);
    const QString value = textFromFileBytes(tokens.at(1).toLatin1());
    ProjectState& project = m_state.project;
    const auto is = [&](const char* name) { return sameKey(key, QLatin1String(name)); };

    if (is("project_author")) {
        copyBounded(m_profile.author, value, ProjectProfile::kTextCapacity);
    } else if (is("project_description")) {
        copyBounded(m_profile.description, value, ProjectProfile::kTextCapacity);
    } else if (is("mess_system")) {
        copyBounded(m_state.settings.mess_defaultsys, value, kDefaultSystemCapacity);
    } else if (is("mess_run_command")) {
        // Disk BASIC's commands hold double quotes: the value runs from the
        // first quote of the line to its last.
        const qsizetype first = line.indexOf(u'"');
        const qsizetype last = line.lastIndexOf(u'"');
        const QString typed = first >= 0 && last > first
            ? textFromFileBytes(line.mid(first + 1, last - first - 1).toLatin1())
            : value;
        copyBounded(project.run_command, typed, kHeaderValueCapacity);
    } else if (is("mess_run_delay")) {
        copyBounded(project.run_delay, value, kHeaderValueCapacity);
    } else if (is("imager_index")) {
        project.imager_index = int(unsignedValue(value));
    } else if (is("image_format")) {
        copyBounded(project.image_format, value, kHeaderValueCapacity);
    } else if (is("image_type")) {
        copyBounded(project.image_type, value, kHeaderValueCapacity);
    } else if (is("image_name")) {
        copyBounded(project.current_disk_name, value, kHeaderValueCapacity);
        const QStringList disks = m_panel.items(Id::DiskNames);
        qsizetype place = disks.size();
        for (qsizetype i = 0; i < disks.size(); ++i)
            if (disks[i].compare(value, Qt::CaseInsensitive) == 0) {
                place = i;
                break;
            }
        if (!value.isEmpty() && place == disks.size()) {
            m_panel.setCurrentIndex(Id::DiskNames, -1);
            m_panel.addItem(Id::DiskNames, value);
        }
        m_diskPlaces.append(int(place));
    } else {
        return;
    }
    m_sawProjectLine = true;
}

void ProjectFile::keepComponentLine(const QStringList& fields)
{
    // Only a whole line, as this program writes them, is kept: what is left
    // of a cut or garbled one names no component worth keeping.
    if (fields.size() < kComponentFieldCount || fields.at(1).size() > 255)
        return;
    QStringList kept = fields;
    const int32_t disk = int32_t(unsignedValue(fields.at(6)));
    if (disk >= 0 && disk < m_diskPlaces.size())
        kept[6] = QString::number(m_diskPlaces[disk]);
    m_keptComponents.append(kept);
}

void ProjectFile::readComponentLine(
    const QString& line, ProjectDocumentOpener& opener, QChar separator)
{
    QStringList fields = componentLineFields(line, kComponentFieldCount);
    for (QString& f : fields)
        f = textFromFileBytes(f.toLatin1());
    // A line without a file name opens no document, so it has no record to
    // fill: taking it as the earlier component's settings would overwrite them.
    if (fields.size() < 2)
        return;
    const auto present = [&](int number) { return fields.size() >= number; };
    const auto field = [&](int number) { return fields.at(number - 1); };

    CurrentDocumentState& current = m_state.current;
    using C = CurrentDocumentState;

    QString className = field(1);
    // Older files wrote the assembler where the class now stands. A class
    // name names no profile: kept as one, a short line's component would
    // show and save an assembler called "asm".
    DocumentKind namedKind;
    QString assembler = kindFromClassName(className, &namedKind) ? QString() : field(1);
    for (const LegacyAssembler& legacy : kLegacyAssemblers) {
        if (sameKey(className, legacy.className)) {
            className = QStringLiteral("asm");
            assembler = legacy.profile;
        }
    }
    QString lineAssembler;
    copyBounded(lineAssembler, assembler, C::kAssemblerCapacity);

    const QString name = field(2);
    if (name.isEmpty())
        return;
    const QString& folder = m_state.project.folder;
    if (!isProjectFolderFileName(folder, name)) {
        m_host.print(QByteArray("\rComponent refused (outside the project folder): ") +
            fileBytesOfText(name) + "\r");
        // Refusing to open it is no reason to take it out of the project:
        // the line stays, as that of a file that is away, for its owner to
        // put right.
        keepComponentLine(fields);
        return;
    }
    const DocumentId window =
        opener.openComponent(className, folder + separator + name, name, lineAssembler);
    if (window == kNoDocument) {
        keepComponentLine(fields);
        return;
    }
    // The line's values start from these only once its document exists: set
    // before, they would be left in the current state by a line that opens
    // nothing and end up in the record of the document opened before it. (The
    // open also takes the left panel into the current state, as every new
    // document does, which would undo them.)
    current.output_filename.clear();
    current.file_type_on_disk = QStringLiteral("binary");
    current.disk_index = 0;
    current.assembler = lineAssembler;

    if (present(3))
        copyBounded(current.output_filename, field(3), C::kOutputFilenameCapacity);
    if (present(4))
        copyBounded(current.output_object, field(4), C::kOutputObjectCapacity);
    if (present(6))
        copyBounded(current.file_type_on_disk, field(6), C::kFileTypeOnDiskCapacity);
    if (present(8))
        copyBounded(current.custom_options, field(8), C::kCustomOptionsCapacity);
    if (present(9))
        copyBounded(current.target_cpu, field(9), C::kTargetCpuCapacity);
    if (present(10))
        copyBounded(current.assembler, field(10), C::kAssemblerCapacity);
    if (present(7)) {
        // The file holds the index unsigned; one that is negative as a signed
        // number names no disk and means the first.
        const int32_t disk = int32_t(unsignedValue(field(7)));
        current.disk_index = disk < 0 ? 0 : disk;
        // A name the file repeats is listed once: the disk keeps its name.
        if (current.disk_index < m_diskPlaces.size())
            current.disk_index = m_diskPlaces[current.disk_index];
    }
    if (present(5)) {
        const QString letters = field(5);
        Settings& switches = m_state.settings;
        switches.asm_listing = hasLetter(letters, u'l');
        switches.asm_symbols_listing = hasLetter(letters, u's');
        switches.asm_quiet_mode = hasLetter(letters, u'q');
        switches.asm_debug_mode = hasLetter(letters, u'd');
        switches.asm_export_errors = hasLetter(letters, u'e');
    }

    const int tab = m_session.findChildsTabButton(window);
    setTabPacket(m_state, m_tabs, m_host, tab);
    updateFilePanel(m_state, m_panel, m_host);
}

bool ProjectFile::readProjectFile(
    const QString& fileName, ProjectDocumentOpener& opener, QChar separator)
{
    m_lastRead = ReadOutcome::Complete;
    m_sawProjectLine = false;
    ProjectState& project = m_state.project;
    project.file_name = fileName;
    project.read_incomplete = false;
    project.file_kept = false;
    const QString path = QDir(project.folder).filePath(fileName);
    try {
        // A project folder may come from someone else: a device or pipe under
        // the project file's name would be read for ever, so only a regular
        // file of a sensible size is read.
        OwnFileRead file = fileName.isEmpty() ? OwnFileRead() : readOwnFile(path);
        if (file.outcome == OwnFileRead::Outcome::TooLarge)
            throw OwnFileFault(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.reason);
        if (!file.read()) {
            m_lastRead = ReadOutcome::Missing;
            throw ProjectReadFault();
        }
        const QByteArray bytes = std::move(file.bytes);

        m_panel.clearItems(Id::DiskNames);
        m_diskPlaces.clear();
        m_keptComponents.clear();
        m_keptFolder = project.folder;
        bool inComponents = false;
        for (const QByteArray& raw : splitLines(bytes)) {
            // Each byte is one character until a value is taken out of the
            // line; then each value is decoded on its own (see textFromFileBytes).
            const QString line = QString::fromLatin1(raw);
            if (inComponents) {
                if (line.isEmpty())
                    inComponents = false;
                else
                    readComponentLine(line, opener, separator);
            } else if (sameKey(line, QLatin1String("[projectfiles]"))) {
                inComponents = true;
                m_sawProjectLine = true;
            } else if (!line.isEmpty()) {
                readHeaderLine(line);
                updateFilePanel(m_state, m_panel, m_host);
            }
        }
        if (!m_sawProjectLine)
            m_lastRead = ReadOutcome::NotAProject;
    } catch (const std::exception&) {
        if (m_lastRead == ReadOutcome::Complete)
            m_lastRead = ReadOutcome::Incomplete;
        m_host.print(QByteArray("\rError reading project file!\r") +
            fileBytesOfText(project.folder) + "\r" + fileBytesOfText(fileName));
    }
    const QString shown = QDir::toNativeSeparators(path);
    if (m_lastRead == ReadOutcome::Missing)
        m_host.message(QStringLiteral("Error"),
            QStringLiteral("Cannot open the project file\r") + shown, Host::Icon::Exclamation);
    else if (m_lastRead == ReadOutcome::NotAProject)
        m_host.message(QStringLiteral("Error"), shown + QStringLiteral("\ris not a project file."),
            Host::Icon::Exclamation);
    project.read_incomplete = m_lastRead != ReadOutcome::Complete;
    updateFilePanel(m_state, m_panel, m_host);
    opener.readingFinished();
    return m_lastRead == ReadOutcome::Complete;
}
