/*
 * Tests reading and writing of the project file with its header values and component lines. Desk
 * joins the real state, tabs, panel, session and ProjectFile to a table of fake windows and a
 * recording host. A read calls back into Desk for a component, which creates a window, activates
 * it and attaches its record; components() and header() then turn the outcome into text for
 * comparison. A write goes through the same objects and is judged by the bytes on disk. The
 * project needs its name before its file is read, and a window has to be active before its record
 * is attached.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QtTest>
#include <core/documents/documentkind.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <core/project/leftpanelmodel.h>
#include <core/project/projectfile.h>
#include <core/shell/programstate.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Id = LeftPanelId;

namespace {

// The first entry stands for no assembler. HOLMAC_Orlund and CASM_Pevrin have to be listed for the
// rows with the old class names, while TASM and AS6809 have to stay out, or the test of profiles
// that are not installed would lose its subject.
const QStringList kAssemblers = {"", "LWASM", "HOLMAC_Orlund", "CASM_Pevrin", "ZASM09"};
// Two disks make index 1 a valid choice, so a component's disk can be told from the fallback 0.
const QByteArray kTwoDiskHeader = "image_name\t\t\"d1\"\r\nimage_name\t\t\"d2\"\r\n";

// Document windows as a table: what the MDI area would answer.
class FakeWindows : public DocumentWindows {
public:
    struct Window {
        QString kind;
        QString caption;
    };
    QHash<DocumentId, Window> windows;
    DocumentId active = kNoDocument;

    bool exists(DocumentId w) const override { return windows.contains(w); }
    // value() returns an empty Window for an unknown id, so a window removed from the table
    // answers with empty strings and adds no entry.
    QString className(DocumentId w) const override { return windows.value(w).kind; }
    QString caption(DocumentId w) const override { return windows.value(w).caption; }
    // Unlike the getters, operator[] makes an entry for an unknown id, so the id has to exist
    // already or a closed window would seem to be open again.
    void setCaption(DocumentId w, const QString& c) override { windows[w].caption = c; }
    // Windows here have no modified state: a change is dropped, and the answer is the same for any
    // document.
    bool isModified(DocumentId) const override { return false; }
    void setModified(DocumentId, bool) override { }
    DocumentId activeWindow() const override { return active; }
    void clearLineHighlights(DocumentId) override { }
};

// The program's documents, panels and state with a project folder, and the
// application's part of opening a component: a window that the MDI area
// activates as it is created, then its tab and record.
struct Desk : ProjectDocumentOpener {
    struct OpenCall {
        QString className;
        QString path;
        QString tabText;
        QString assembler;
    };

    RecordingHost host;
    ProgramState state;
    ProjectProfile profile;
    DocumentTabs tabs;
    LeftPanelModel panel;
    FakeWindows windows;
    // Members are built in the order of their declaration. The session needs the five objects
    // named here and the project file needs the session, so both have to stay below them.
    DocumentSession session{state, tabs, panel, windows, host};
    ProjectFile projectFile{state, profile, tabs, panel, session, windows, host};
    // Ids are handed out once and not used again, so the id of a window taken from the table
    // cannot come to mean another document.
    DocumentId next = 1;
    // Holds each request that reached openComponent, including those for files that do not exist.
    // A refused name must not show up here.
    QList<OpenCall> openCalls;
    bool opensEveryName = false; // when false only existing files open
    // Counts the closing callback. The tests expect exactly one for a read, whether it succeeds,
    // stops half way or finds no file.
    int readingsFinished = 0;

    // The two system lists run in parallel: entry 0, "Color Computer 2B", has the system name
    // "coco2b". An item added to one needs its partner at the same place in the other.
    explicit Desk(const QString& folder)
    {
        state.project.folder = folder;
        panel.setItems(Id::Assembler, kAssemblers);
        panel.setItems(Id::System, {"Color Computer 2B", "Color Computer 3 (6309)"});
        panel.setSystemNames({"coco2b", "coco3h"});
    }

    DocumentId open(
        const QString& kind, const QString& caption, const QString& tabText, bool component)
    {
        // The window goes into the table before it is activated, since the session may ask for its
        // class and caption. Activation comes before attaching, as the MDI area activates a window
        // while it is being created.
        const DocumentId w = next++;
        windows.windows.insert(w, {kind, caption});
        activate(w);
        session.attachNewWindow(w, tabText, component);
        return w;
    }

    void activate(DocumentId entering)
    {
        // The window being left is reported while it still counts as the active one. Only then
        // does the active id change and the new window get its turn, so the session is never told
        // of two active windows.
        if (windows.active != kNoDocument)
            session.windowDeactivated(windows.active);
        windows.active = entering;
        session.windowActivated(entering);
    }

    DocumentId openComponent(const QString& className, const QString& path, const QString& tabText,
        const QString& assembler) override
    {
        // Logged before the check for the file, so a test can also see the paths of components
        // that were not opened.
        openCalls.append({className, path, tabText, assembler});
        if (!opensEveryName && !QFileInfo(path).isFile())
            return kNoDocument;
        // Left without a value, because it is read only when kindFromClassName succeeds. The
        // parameter className hides the free function of that name, which is why the call below
        // needs the leading colons. For the class "TASM" no kind is found and the window becomes
        // "text".
        DocumentKind kind;
        // An unknown class falls back to a text window, as window creation does.
        const QString windowClass =
            kindFromClassName(className, &kind) ? ::className(kind) : QString("text");
        return open(windowClass, path, tabText, true);
    }

    void readingFinished() override { ++readingsFinished; }

    // As opening a project does, the project is named before its file is read.
    bool read(const QString& fileName, QChar separator = QDir::separator())
    {
        // completeBaseName cuts at the last dot: "p.zph" gives "p", but "Old.game.zph" gives
        // "Old.game". A test that wants another name sets it before calling.
        if (state.project.name.isEmpty())
            state.project.name = QFileInfo(fileName).completeBaseName();
        return projectFile.readProjectFile(fileName, *this, separator);
    }

    // Component tabs as "class|file|output|object|LSD|type|disk|custom|cpu|assembler".
    QStringList components() const
    {
        // Lists the components in tab order and passes over tabs without a record and documents
        // that do not belong to the project. A file read with two component lines thus gives two
        // strings in the order of those lines.
        QStringList lines;
        for (int tab = 0; tab < tabs.count(); ++tab) {
            const DocumentRecord* r = tabs.record(tab);
            if (!r || !r->is_component)
                continue;
            // The letters are put together in a fixed order, so the switches "LSQDE" and "edqsl"
            // both show as "LSD". Q and E are missing because they are settings of the whole
            // project and not part of a record; componentLines compares them separately.
            QString letters;
            if (r->asm_listing)
                letters += 'L';
            if (r->asm_symbols_listing)
                letters += 'S';
            if (r->asm_debug_mode)
                letters += 'D';
            // Class and file name come from the window, the rest from its record. The file name is
            // cut from the caption, so the folder does not show here; tests that care about it
            // look at openCalls.
            lines << QStringList{windows.className(r->child_window),
                QFileInfo(windows.caption(r->child_window)).fileName(), r->output_filename,
                r->output_object, letters, r->file_type_on_disk, QString::number(r->disk_index),
                r->custom_options, r->target_cpu, r->assembler}
                         .join('|');
        }
        return lines;
    }

    // The project-wide values as "author|description|system|disks|current disk|type|imager|format".
    QString header() const
    {
        // The values lie in different places: the system in the settings, the disk names in the
        // panel, the remaining image values in the project state. An empty disk list leaves two
        // bars side by side, as in "coco3h||[none]".
        const ProjectState& p = state.project;
        return QStringList{profile.author, profile.description, state.settings.mess_defaultsys,
            panel.items(Id::DiskNames).join(','), p.current_disk_name, p.image_type,
            QString::number(p.imager_index), p.image_format}
            .join('|');
    }

    // The user's way of giving a document its settings: through the left panel
    // while it is active. The debug switch lives in the assembler's dialog.
    void edit(DocumentId w, const QString& output, const QString& object, const QString& fileType,
        int disk, const QString& custom, const QString& cpu, const QString& assembler,
        const QString& switches)
    {
        // The panel edits whatever document is active, so the target has to be activated before
        // the first value is set; otherwise the values would go to the document edited before.
        activate(w);
        panel.setText(Id::OutputFilename, output);
        // Lists are set by index, so the wanted text is looked up first. This goes by the wording
        // of the entry and does not depend on its place in the list.
        panel.selectByUser(Id::OutputObject, panel.findExact(Id::OutputObject, object));
        panel.selectByUser(Id::FileType, panel.findExact(Id::FileType, fileType));
        panel.selectByUser(Id::DiskNames, disk);
        panel.setText(Id::CustomOptions, custom);
        panel.selectByUser(Id::TargetCpu, panel.findExact(Id::TargetCpu, cpu));
        panel.selectByUser(Id::Assembler, panel.findExact(Id::Assembler, assembler));
        panel.setChecked(Id::Listing, switches.contains('L'));
        panel.setChecked(Id::Symbols, switches.contains('S'));
        // Set in the settings directly, as the panel has no control for it. Like the panel's
        // values it belongs to the active document at this moment.
        state.settings.asm_debug_mode = switches.contains('D');
    }
};

// ZEPHRA_FIXTURES has to be a string literal supplied by the build, as it is joined with the
// literal after it at compile time.
QString fixture(const QString& name)
{
    return QStringLiteral(ZEPHRA_FIXTURES "/project/") + name;
}

// The parts are separated by bare carriage returns. The file name stands as it was passed to the
// read, so for an empty name the text ends right after the folder and its carriage return.
QByteArray errorText(const QString& folder, const QString& file)
{
    return "\rError reading project file!\r" + folder.toLocal8Bit() + "\r" + file.toLocal8Bit();
}

// The name is repeated as it stands in the project file, not as a resolved path, so "..\x.asm" is
// printed with its backslash.
QByteArray refusalText(const QString& name)
{
    return "\rComponent refused (outside the project folder): " + name.toLocal8Bit() + "\r";
}

// The lines of a written file that are component lines.
int componentLineCount(const QByteArray& bytes)
{
    // The heading is 14 characters and its CR LF two more, hence the 16 skipped below. Counting
    // line ends then counts components, because the section is the last part of a written file. A
    // file without the section gives 0.
    const qsizetype section = bytes.indexOf("[projectfiles]\r\n");
    if (section < 0)
        return 0;
    return int(bytes.mid(section + 16).count("\r\n"));
}

// Makes small files so that Desk's check for an existing file succeeds. A folder named inside an
// entry, such as "sub/x.asm", is made by the test beforehand.
void touch(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        putFile(QDir(folder).filePath(name), "* " + name.toLocal8Bit() + "\r\n");
}

} // namespace

class ProjectFileTest : public QObject {
    Q_OBJECT
private slots:
    // Goes the whole way: settings entered through the panel, a write compared with a fixture, a
    // read into a fresh Desk, and a second write from what was read. An error that the reader and
    // the writer share would still show against the fixture.
    void twoDisksAndThreeComponentsWriteTheFileByTheRulesAndReadBack()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("TwoDisks");
        QVERIFY(QDir().mkpath(folder));
        Desk desk(folder);
        desk.state.project.name = "TwoDisks";
        desk.profile = {"Ann Author", "Two disks, three parts"};
        // The order of the names gives the disk numbers used below: GAME is 0 and DATA is 1.
        desk.panel.setItems(Id::DiskNames, {"GAME", "DATA"});
        desk.panel.selectByUser(Id::DiskType, desk.panel.findExact(Id::DiskType, "coco_dmk_rsdos"));
        desk.panel.selectByUser(Id::Imager, 1);
        desk.panel.selectByUser(Id::DiskFormat, desk.panel.findExact(Id::DiskFormat, "DS40"));
        desk.panel.selectByUser(Id::System, 0);

        // Documents that are no components lie between them and write nothing.
        const DocumentId game = desk.open("asm", folder + "/game.asm", "game.asm", true);
        // The readout and the foreign text file take up tabs between the components, so the writer
        // cannot rely on tab numbers and component numbers being equal.
        desk.open("readout", folder + "/readout.txt", "READOUT", false);
        const DocumentId font = desk.open("hex", folder + "/font.bin", "font.bin", true);
        desk.open("text", "/elsewhere/other.txt", "other.txt", false);
        const DocumentId notes = desk.open("text", folder + "/notes.txt", "notes.txt", true);
        desk.edit(
            game, "GAME.BIN", "multi-origin", "binary", 0, "-DDEBUG=1, -v", "6309", "LWASM", "LSD");
        desk.edit(font, "", "", "data", 1, "", "6809", "", "");
        desk.edit(notes, "NOTES.TXT", "copy", "ASCII", 1, "", "6809", "", "S");
        // Values still in the panel reach the active document's line.
        desk.activate(font);
        desk.panel.selectByUser(Id::FileType, desk.panel.findExact(Id::FileType, "data"));

        QVERIFY(desk.projectFile.writeProjectFile("TwoDisks"));
        const QString written = QDir(folder).filePath("TwoDisks.zph");
        QCOMPARE(fileBytes(written), fileBytes(fixture("TwoDisks.zph")));
        // The last active document is font.bin on disk 1, so the project's current disk is DATA.
        QCOMPARE(desk.state.project.current_disk_name, QString("DATA"));
        QVERIFY(desk.host.messages.isEmpty());

        // Only the folder is shared with the first Desk, so whatever the new one shows has to come
        // from the file.
        Desk again(folder);
        again.state.project.name = "TwoDisks";
        // The first Desk created windows without files. The reader's opener accepts existing files
        // only, so they are needed now.
        touch(folder, {"game.asm", "font.bin", "notes.txt"});
        QVERIFY(again.read("TwoDisks.zph"));
        QCOMPARE(again.panel.items(Id::DiskNames), desk.panel.items(Id::DiskNames));
        QCOMPARE(again.components(), desk.components());
        QCOMPARE(again.components(),
            QStringList({"asm|game.asm|GAME.BIN|multi-origin|LSD|binary|0|-DDEBUG=1, -v|6309|LWASM",
                "hex|font.bin||||data|1||6809|",
                "text|notes.txt|NOTES.TXT|copy|S|ASCII|1||6809|"}));
        QCOMPARE(again.header(),
            QString(
                "Ann Author|Two disks, three parts|coco2b|GAME,DATA|DATA|coco_dmk_rsdos|1|DS40"));
        // One callback for the whole read, not one for each of the three components.
        QCOMPARE(again.readingsFinished, 1);
        QCOMPARE(again.host.printed, QByteArray());
        // The last component read is the active document and shows in the panel.
        QCOMPARE(again.windows.active, again.tabs.record(2)->child_window);
        QCOMPARE(again.tabs.currentIndex(), 2);
        QCOMPARE(again.panel.text(Id::OutputFilename), QString("NOTES.TXT"));
        QCOMPARE(again.panel.currentIndex(Id::DiskNames), 1);
        QCOMPARE(again.panel.currentIndex(Id::Imager), 1);
        QCOMPARE(again.panel.currentText(Id::DiskFormat), QString("DS40"));

        // With the old file gone, the bytes compared next can only come from this write. This time
        // notes.txt is active and not font.bin, and the result has to be the same.
        QFile::remove(written);
        QVERIFY(again.projectFile.writeProjectFile("TwoDisks"));
        QCOMPARE(fileBytes(written), fileBytes(fixture("TwoDisks.zph")));
    }

    void bundledExampleProjectReadsAndWritesBackByteForByte()
    {
        // The path climbs from the fixtures to the data folder. cleanPath takes the ".." steps out
        // before it serves as the project folder.
        const QString example = QStringLiteral(ZEPHRA_FIXTURES "/../../data/Projects/Example");
        QVERIFY(QFileInfo(example + "/Example.zph").isFile());
        Desk desk(QDir::cleanPath(example));
        desk.state.project.name = "Example";
        QVERIFY(desk.read("Example.zph"));
        QCOMPARE(desk.host.printed, QByteArray());
        QCOMPARE(desk.panel.items(Id::DiskNames), QStringList({"disk1"}));
        QCOMPARE(desk.components(),
            QStringList({"asm|hello.asm|hello.bin|multi-origin|L|binary|0||6809|ZASM09",
                "text|notes.txt|notes.txt|copy||ASCII|0||6809|",
                "asm|bars.asm|bars.bin|multi-origin||binary|0||6809|ZASM09"}));

        // Pointing the project at another folder sends the write there, so the bundled example is
        // only read and can serve as the expected text.
        QTemporaryDir tmp;
        desk.state.project.folder = tmp.path();
        QVERIFY(desk.projectFile.writeProjectFile("Example"));
        QCOMPARE(fileBytes(tmp.filePath("Example.zph")), fileBytes(example + "/Example.zph"));
    }

    // Run in Emulator's load command keeps Disk BASIC's double quotes and its
    // blanks through a write and a read; a project that sets neither value
    // writes neither key, and an older reader passes over both.
    void theRunCommandAndDelayReadBackWithTheirQuotes()
    {
        QTemporaryDir tmp;
        Desk desk(tmp.path());
        desk.state.project.name = "Demo";
        // The first write has neither value set. That the search for "mess_run" finds nothing
        // shows that empty values leave no keys behind.
        QVERIFY(desk.projectFile.writeProjectFile("Demo"));
        QVERIFY(!fileBytes(tmp.filePath("Demo.zph")).contains("mess_run"));

        desk.state.project.run_command = "CLEAR 200:LOADM\"{name}\":EXEC";
        desk.state.project.run_delay = "5";
        QVERIFY(desk.projectFile.writeProjectFile("Demo"));
        // The inner quotes are written as they are, without any escape. The reader therefore must
        // not stop at the first inner quote for this key, although it does so for project_author,
        // as the row "a double quote cuts the value" shows.
        QVERIFY(fileBytes(tmp.filePath("Demo.zph"))
                    .contains("mess_run_command\t\t\"CLEAR 200:LOADM\"{name}\":EXEC\"\r\n"));

        Desk again(tmp.path());
        QVERIFY(again.read("Demo.zph"));
        QCOMPARE(again.state.project.run_command, QString("CLEAR 200:LOADM\"{name}\":EXEC"));
        QCOMPARE(again.state.project.run_delay, QString("5"));
        QCOMPARE(again.host.printed, QByteArray());
    }

    // A component whose file is away when the project opens is not opened,
    // but its line and settings stay in the project file through a save.
    void aComponentWhoseFileIsMissingKeepsItsLine()
    {
        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm", "c.asm"});
        // The line has all ten fields, with the second disk as index 1. It lies between two files
        // that exist, so a reader that stopped at it would open one component instead of two.
        const QByteArray away = "\"text\",\"gone.txt\",\"GONE.TXT\",\"copy\",\"E\",\"ASCII\","
                                "\"1\",\"\",\"6809\",\"\"";
        putFile(tmp.filePath("P.zph"),
            kTwoDiskHeader + "\r\n[projectfiles]\r\n\"asm\",\"a.asm\"\r\n" + away +
                "\r\n\"asm\",\"c.asm\"\r\n");
        Desk desk(tmp.path());
        desk.state.project.name = "P";
        QVERIFY(desk.read("P.zph"));
        QCOMPARE(desk.components().size(), 2);
        QVERIFY(desk.projectFile.writeProjectFile("P"));
        // The line ends on both sides are part of the search, so the line has to be there whole,
        // with nothing before or after it.
        QVERIFY2(fileBytes(tmp.filePath("P.zph")).contains("\r\n" + away + "\r\n"),
            fileBytes(tmp.filePath("P.zph")).constData());
    }

    void singleByteTextIsReadAndWrittenBackByteForByte()
    {
        // A project written on Windows: its accents are single bytes, no UTF-8.
        const QByteArray file = "project_author\t\t\"Jos\xe9\"\r\n"
                                "project_description\t\t\"\xc0 la carte, \x80\xff\"\r\n"
                                "mess_system\t\t\"coco3h\"\r\n"
                                "image_name\t\t\"d\xefsk\"\r\n"
                                "image_type\t\t\"coco_jvc_rsdos\"\r\n"
                                "imager_index\t\t\"0\"\r\n"
                                "image_format\t\t\"SS35\"\r\n"
                                "\r\n"
                                "[projectfiles]\r\n"
                                "\"asm\",\"caf\xe9.asm\",\"caf\xe9.bin\",\"multi-origin\",\"LE\","
                                "\"binary\",\"0\",\"-d\xe9t\xe9\",\"6809\",\"LWASM\"\r\n";
        QTemporaryDir tmp;
        putFile(tmp.filePath("G.zph"), file);
        Desk desk(tmp.path());
        // No file caf\xe9.asm is made, so the opener has to accept the name without looking for
        // it.
        desk.opensEveryName = true;
        desk.state.project.name = "G";
        QVERIFY(desk.read("G.zph"));
        // The byte E9 has to become the letter U+00E9 in memory, and the same byte again on disk.
        // The description holds 80 and FF as well, so no byte may be replaced by a question mark
        // on the way.
        QCOMPARE(desk.profile.author, QString::fromLatin1("Jos\xe9"));
        QCOMPARE(desk.openCalls.size(), 1);
        QCOMPARE(desk.openCalls.at(0).tabText, QString::fromLatin1("caf\xe9.asm"));
        QVERIFY(desk.projectFile.writeProjectFile("G"));
        // The text above has its keys in the writer's order and CR LF throughout, which is what
        // makes an exact comparison possible.
        QCOMPARE(fileBytes(tmp.filePath("G.zph")), file);
    }

    // A row gives the lines below the heading, the components expected, and the two project-wide
    // switches Q and E as they stand after the read. The test starts with E on and Q as a new
    // state has it, so a row whose line stops before the switch field expects E to be still on.
    void componentLines_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("exportErrors");

        // The fifth field feeds two places: L, S and D go to the record, Q and E to the settings.
        QTest::newRow("every field")
            << QByteArray(R"("asm","a.asm","A.BIN","copy","LSQDE","ASCII","1","-x","6309","LWASM")")
            << QStringList{"asm|a.asm|A.BIN|copy|LSD|ASCII|1|-x|6309|LWASM"} << true << true;
        QTest::newRow("switch letters in any case and order")
            << QByteArray(R"("asm","a.asm","","","edqsl","","0","","6809","")")
            << QStringList{"asm|a.asm|||LSD||0||6809|"} << true << true;
        // An empty quoted field is still a field. It turns Q and E off, where a line without the
        // field leaves them alone.
        QTest::newRow("no switch on") << QByteArray(R"("asm","a.asm","","","","","0","","6809","")")
                                      << QStringList{"asm|a.asm|||||0||6809|"} << false << false;
        // The first line turns Q on and the second, which has only E, turns it off again. What
        // counts after the read is the last line that has the field.
        QTest::newRow("quiet and report errors come from the last line")
            << QByteArray("\"asm\",\"a.asm\",\"\",\"\",\"LQ\"\r\n\"asm\",\"b.asm\",\"\",\"\",\"E\"")
            << QStringList{"asm|a.asm|||L|binary|0|||", "asm|b.asm||||binary|0|||"} << false
            << true;
        // An old class name is read as the class "asm" plus an assembler. As the next row shows, a
        // tenth field naming an assembler goes before that.
        QTest::newRow("HOLMAC in capitals opens source with its profile")
            << QByteArray(R"("HOLMAC","h.asm","H.BIN")")
            << QStringList{"asm|h.asm|H.BIN|||binary|0|||HOLMAC_Orlund"} << false << true;
        QTest::newRow("holmac with an assembler named")
            << QByteArray(R"("holmac","h.asm","","","","binary","0","","6809","LWASM")")
            << QStringList{"asm|h.asm||||binary|0||6809|LWASM"} << false << false;
        QTest::newRow("casm") << QByteArray(R"("Casm","c.asm")")
                              << QStringList{"asm|c.asm||||binary|0|||CASM_Pevrin"} << false
                              << true;
        QTest::newRow("class names compare without case")
            << QByteArray(R"("HEX","b.bin")") << QStringList{"hex|b.bin||||binary|0|||"} << false
            << true;
        // The word is no known class, so the window is a text window and the word itself is stored
        // as the assembler.
        QTest::newRow("an older assembler name in the class field stays its assembler")
            << QByteArray(R"("TASM","t.txt")") << QStringList{"text|t.txt||||binary|0|||TASM"}
            << false << true;
        // After the empty line the text counts as header again. The line for b.asm has no known
        // key there and is passed over, although the file exists.
        QTest::newRow("an empty line ends the section")
            << QByteArray("\"asm\",\"a.asm\"\r\n\r\n\"asm\",\"b.asm\"")
            << QStringList{"asm|a.asm||||binary|0|||"} << false << true;
        QTest::newRow("a later section heading reads on")
            << QByteArray("\"asm\",\"a.asm\"\r\n\r\n[ProjectFiles]\r\n\"asm\",\"b.asm\"")
            << QStringList{"asm|a.asm||||binary|0|||", "asm|b.asm||||binary|0|||"} << false << true;
        // Commas that follow each other separate only once, so A.BIN is the third field here. To
        // leave a field empty and keep its place, the file has to hold a pair of quotes.
        QTest::newRow("several commas count as one")
            << QByteArray(R"("asm",,,"a.asm",,"A.BIN")")
            << QStringList{"asm|a.asm|A.BIN|||binary|0|||"} << false << true;
        QTest::newRow("unquoted fields, an empty one not counted")
            << QByteArray("asm,a.asm,,A.BIN,copy")
            << QStringList{"asm|a.asm|A.BIN|copy||binary|0|||"} << false << true;
        QTest::newRow("quoted field keeps commas and blanks")
            << QByteArray(R"("asm","a.asm","","","","binary","0","-a, -b c")")
            << QStringList{"asm|a.asm||||binary|0|-a, -b c||"} << false << false;
        // 4294967295 is FFFFFFFF, which is -1 as a signed 32-bit number, and becomes 0. A written
        // minus sign is another case: readFailuresStopWhereTheyOccur has "-1", and there the read
        // stops.
        QTest::newRow("disk index negative as signed 32-bit becomes 0")
            << QByteArray(R"("asm","a.asm","","","","binary","4294967295")")
            << QStringList{"asm|a.asm||||binary|0|||"} << false << false;
        // Two disks are listed, so 7 points at none of them. The record keeps it, and so a later
        // save does not move the component to another disk.
        QTest::newRow("disk index past the list is kept")
            << QByteArray(R"("asm","a.asm","","","","binary","7")")
            << QStringList{"asm|a.asm||||binary|7|||"} << false << false;
        QTest::newRow("missing file is skipped silently")
            << QByteArray("\"asm\",\"gone.asm\",\"X.BIN\"\r\n\"asm\",\"a.asm\"")
            << QStringList{"asm|a.asm||||binary|0|||"} << false << true;
        // The second line ends after the file name. Output, object, type, disk and assembler are
        // set back, but the switch L, the options "-o" and the processor "6309" carry over from
        // the line before.
        QTest::newRow("short line starts from no output, binary, the first disk")
            << QByteArray("\"asm\",\"a.asm\",\"A.BIN\",\"copy\",\"L\",\"ASCII\",\"1\",\"-o\","
                          "\"6309\",\"LWASM\"\r\n"
                          "\"text\",\"t.txt\"")
            << QStringList{"asm|a.asm|A.BIN|copy|L|ASCII|1|-o|6309|LWASM",
                   "text|t.txt|||L|binary|0|-o|6309|"}
            << false << false;
        // Three lines without a second field follow: a class alone, commas alone, and "gone.asm",
        // which counts as a class because it comes first. None of them may set values back in the
        // record of a.asm.
        QTest::newRow("a line without a file name changes no record")
            << QByteArray("\"asm\",\"a.asm\",\"A.BIN\",\"copy\",\"L\",\"ASCII\","
                          "\"1\"\r\n\"asm\"\r\n,,,\r\n\"gone.asm\"")
            << QStringList{"asm|a.asm|A.BIN|copy|L|ASCII|1|||"} << false << false;
        // A short line has defaults of its own. As gone.asm is not opened there is no record for
        // them, and they must not land in the one for a.asm, which is still active.
        QTest::newRow("missing file leaves the earlier record alone")
            << QByteArray("\"asm\",\"a.asm\",\"A.BIN\",\"copy\",\"L\",\"ASCII\",\"1\"\r\n\"asm\","
                          "\"gone.asm\"")
            << QStringList{"asm|a.asm|A.BIN|copy|L|ASCII|1|||"} << false << false;
        // The value ends at the quote before x, and the rest up to the next comma is dropped. The
        // fields after it keep their places, so processor and assembler still arrive.
        QTest::newRow("a quote in custom options keeps the later fields")
            << QByteArray(R"("asm","a.asm","","","","","0","-dNAME="x"","6309","LWASM")")
            << QStringList{"asm|a.asm|||||0|-dNAME=|6309|LWASM"} << false << false;
        QTest::newRow("blanks after closing quotes, as a hand edit leaves them")
            << QByteArray(R"("asm" ,"a.asm"  ,"A.BIN")")
            << QStringList{"asm|a.asm|A.BIN|||binary|0|||"} << false << true;
        // The quote before A.BIN is never closed, so the comma belongs to the value and
        // "A.BIN,copy" becomes the output name. The line end still closes it.
        QTest::newRow("unbalanced quote runs to the end of the line")
            << QByteArray("\"asm\",\"a.asm\",\"A.BIN,copy")
            << QStringList{"asm|a.asm|A.BIN,copy|||binary|0|||"} << false << true;
        QTest::newRow("line ends LF alone")
            << QByteArray("\"asm\",\"a.asm\"\n\"asm\",\"b.asm\"\n")
            << QStringList{"asm|a.asm||||binary|0|||", "asm|b.asm||||binary|0|||"} << false << true;
    }

    void componentLines()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, expected);
        QFETCH(bool, quiet);
        QFETCH(bool, exportErrors);

        QTemporaryDir tmp;
        // Has the files that the rows expect to be opened. gone.asm is left out on purpose of the
        // rows about missing files.
        touch(tmp.path(), {"a.asm", "b.asm", "h.asm", "c.asm", "b.bin", "t.txt"});
        putFile(
            tmp.filePath("p.zph"), kTwoDiskHeader + "\r\n[projectfiles]\r\n" + section + "\r\n");
        Desk desk(tmp.path());
        // Turned on beforehand so that a row can tell a switch that was cleared from one that was
        // not touched.
        desk.state.settings.asm_export_errors = true;
        QVERIFY(desk.read("p.zph"));
        QCOMPARE(desk.components(), expected);
        // The panel shows the last component, so the next save stores nothing else into it.
        QCOMPARE(desk.panel.text(Id::OutputFilename), expected.last().section('|', 2, 2));
        QCOMPARE(desk.state.settings.asm_quiet_mode, quiet);
        QCOMPARE(desk.state.settings.asm_export_errors, exportErrors);
        QCOMPARE(desk.host.printed, QByteArray());
        QVERIFY(desk.host.messages.isEmpty());
    }

    // A component counts the file's image_name lines to its disk; a name the
    // file repeats is listed once, and the component stays on that disk.
    void aRepeatedDiskNameKeepsEachComponentOnItsDisk_data()
    {
        QTest::addColumn<QByteArray>("disks");
        QTest::addColumn<int>("index"); // as the file holds it
        QTest::addColumn<QString>("disk"); // the disk the component is read to go to
        // The file has four lines but the list gets three names: d1, games, x. Index 3 in the file
        // is therefore x at place 2, index 2 is the repeat and leads to games at place 1, and
        // index 1 stays 1. Using the file's number directly would miss the list for x.
        const QByteArray repeated = "image_name\t\t\"d1\"\r\nimage_name\t\t\"games\"\r\n"
                                    "image_name\t\t\"GAMES\"\r\nimage_name\t\t\"x\"\r\n";
        QTest::newRow("after the repeat") << repeated << 3 << "x";
        QTest::newRow("the repeat itself") << repeated << 2 << "games";
        QTest::newRow("before the repeat") << repeated << 1 << "games";
        QTest::newRow("no repeat") << kTwoDiskHeader << 1 << "d2";
    }
    void aRepeatedDiskNameKeepsEachComponentOnItsDisk()
    {
        QFETCH(QByteArray, disks);
        QFETCH(int, index);
        QFETCH(QString, disk);
        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm"});
        putFile(tmp.filePath("p.zph"),
            disks + "\r\n[projectfiles]\r\n\"asm\",\"a.asm\",\"\",\"\",\"\",\"binary\",\"" +
                QByteArray::number(index) + "\"\r\n");
        Desk desk(tmp.path());
        QVERIFY(desk.read("p.zph"));
        // The record's number counts places in the panel's list, not lines of the file. value()
        // gives an empty string when it is out of range, so a wrong index fails the comparison and
        // does not crash.
        const int read = desk.tabs.record(0)->disk_index;
        QCOMPARE(desk.panel.items(Id::DiskNames).value(read), disk);
    }

    void headerLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");

        // What header() shows after a read that sets the system alone: author and description as
        // the test gave them, no disks, "[none]" as the current disk, and the start values of a
        // new project state.
        const QString before = "Old|Older|coco3h||[none]|coco_jvc_rsdos|0|ss35";
        QTest::newRow("values not in the file are kept") << QByteArray() << before;
        // One or more tabs or a blank may separate key and value. The quotes keep the blank in "C
        // D", and the second author replaces the first.
        QTest::newRow("keys without case, the last one wins")
            << QByteArray("PROJECT_Author\t\t\"A\"\r\nproject_author "
                          "\"B\"\r\nproject_description\t\"C D\"\r\n")
            << "B|C D|coco3h||[none]|coco_jvc_rsdos|0|ss35";
        QTest::newRow("every key")
            << QByteArray("mess_system\t\t\"coco2b\"\r\nimage_type\t\t\"coco_vdk_os9\"\r\n"
                          "imager_index\t\t\"2\"\r\nimage_format\t\t\"DS80\"\r\n")
            << "Old|Older|coco2b||[none]|coco_vdk_os9|2|DS80";
        // disk1 and DISK1 are the same name without regard to case, and the first spelling stays.
        // The last name in the file is the current disk.
        QTest::newRow("a repeated disk name is listed once")
            << QByteArray("image_name\t\t\"disk1\"\r\nimage_name\t\t\"DISK1\"\r\nimage_"
                          "name\t\t\"disk2\"\r\n")
            << "Old|Older|coco3h|disk1,disk2|disk2|coco_jvc_rsdos|0|ss35";
        // The empty name is not added to the list, but as the last one in the file it still
        // becomes the current disk, which is why the field after disk1 is empty.
        QTest::newRow("an empty disk name is not listed")
            << QByteArray("image_name\t\t\"disk1\"\r\nimage_name\t\t\"\"\r\n")
            << "Old|Older|coco3h|disk1||coco_jvc_rsdos|0|ss35";
        // A key without a value does not empty the field: the author stays "Old".
        QTest::newRow("unknown keys and single tokens are ignored")
            << QByteArray("favourite_colour\t\t\"red\"\r\nproject_author\r\n   \r\n") << before;
        QTest::newRow("a double quote cuts the value")
            << QByteArray("project_author\t\t\"say \"hi\"\"\r\n")
            << "say |Older|coco3h||[none]|coco_jvc_rsdos|0|ss35";
        QTest::newRow("unquoted value ends at a blank")
            << QByteArray("project_author\t\tAnn Author\r\n")
            << "Ann|Older|coco3h||[none]|coco_jvc_rsdos|0|ss35";
        // The empty line has ended the component section, so the author is read as usual. none.asm
        // does not exist and leaves no component.
        QTest::newRow("a line after the components is a header line")
            << QByteArray(
                   "[projectfiles]\r\n\"asm\",\"none.asm\"\r\n\r\nproject_author\t\t\"Late\"\r\n")
            << "Late|Older|coco3h||[none]|coco_jvc_rsdos|0|ss35";
        // The heading has to stand alone on its line. With an x after it no section begins, and
        // the next line is still read as a header line.
        QTest::newRow("a heading with more on the line is a header line")
            << QByteArray("[projectfiles] x\r\nproject_author\t\t\"After\"\r\n")
            << "After|Older|coco3h||[none]|coco_jvc_rsdos|0|ss35";
    }

    void headerLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);

        QTemporaryDir tmp;
        // One project key makes the file a project file whatever the row holds.
        putFile(tmp.filePath("p.zph"), "mess_system\t\t\"coco3h\"\r\n" + file);
        // The old author, the old description and the disk "stale" are there before the read. The
        // first two may survive it, the disk may not.
        Desk desk(tmp.path());
        desk.profile = {"Old", "Older"};
        // The list shows only the file's disks.
        desk.panel.setItems(Id::DiskNames, {"stale"});
        QVERIFY(desk.read("p.zph"));
        QCOMPARE(desk.header(), expected);
        QVERIFY(desk.components().isEmpty());
    }

    void whatIsNoProjectFileSaysSo_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QByteArray binary;
        // A fixed seed gives the same bytes in each run, so a failure can be repeated. The
        // unsigned product wraps at 32 bits, which is well defined, and the top byte of the result
        // is used.
        quint32 seed = 777;
        for (int i = 0; i < 4096; ++i) {
            seed = seed * 1103515245u + 12345u;
            binary += char(seed >> 24);
        }
        // The "@" in the expected text stands for the full path of the file, which is known only
        // once the temporary folder exists.
        QTest::newRow("random bytes") << binary << "@\ris not a project file.";
        QTest::newRow("empty") << QByteArray() << "@\ris not a project file.";
        QTest::newRow("only unknown keys")
            << QByteArray("colour\t\t\"red\"\r\n") << "@\ris not a project file.";
        QTest::newRow("missing") << QByteArray("<none>") << "Cannot open the project file\r@";
    }
    void whatIsNoProjectFileSaysSo()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("p.zph");
        if (file != "<none>")
            putFile(path, file);
        Desk desk(tmp.path());
        desk.state.project.name = "p";
        QVERIFY(!desk.read("p.zph"));
        QCOMPARE(desk.host.messages.size(), 1);
        QCOMPARE(desk.host.messages.at(0).caption, QString("Error"));
        QCOMPARE(desk.host.messages.at(0).text, text.replace("@", QDir::toNativeSeparators(path)));
        // The outcome has to be something other than Complete, since writeProjectFile asks before
        // it replaces a file that was not read to its end.
        QVERIFY(desk.projectFile.lastReadOutcome() != ProjectFile::ReadOutcome::Complete);
    }

    // A file that did not read to its end is replaced only when the user
    // agrees: No keeps it through every later save point.
    void anIncompleteReadIsNotWrittenBackUnlessAgreed_data()
    {
        // The answer travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the file") << int(Host::Answer::No);
        QTest::newRow("Yes writes what was read") << int(Host::Answer::Yes);
    }
    void anIncompleteReadIsNotWrittenBackUnlessAgreed()
    {
        QFETCH(int, answer);
        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm", "b.asm"});
        // The seventh field of the second component is "one" where a disk number belongs, so the
        // read fails there, after the author and a.asm have been taken over.
        const QByteArray file =
            "project_author\t\t\"A\"\r\n\r\n[projectfiles]\r\n"
            "\"asm\",\"a.asm\"\r\n\"asm\",\"b.asm\",\"\",\"\",\"\",\"\",\"one\"\r\n";
        putFile(tmp.filePath("p.zph"), file);
        Desk desk(tmp.path());
        desk.state.project.name = "p";
        QVERIFY(!desk.read("p.zph"));
        desk.host.answers = {Host::Answer(answer)};
        // The call succeeds with either answer: keeping the file because the user said so is not
        // an error.
        QVERIFY(desk.projectFile.writeProjectFile("p"));
        QCOMPARE(desk.host.messages.size(), 1);
        QVERIFY(desk.host.messages.at(0).text.contains(
            QDir::toNativeSeparators(tmp.filePath("p.zph"))));
        QCOMPARE(desk.host.messages.at(0).buttons, Host::Buttons::YesNo);
        const bool kept = Host::Answer(answer) == Host::Answer::No;
        // With No the bytes have to be the old ones, and with Yes they have to differ, so both
        // answers are checked by one comparison.
        QCOMPARE(fileBytes(tmp.filePath("p.zph")) == file, kept);
        // Asked once: later writes follow the answer.
        QVERIFY(desk.projectFile.writeProjectFile("p"));
        QCOMPARE(desk.host.messages.size(), 1);
        QCOMPARE(fileBytes(tmp.filePath("p.zph")) == file, kept);
        // Reading it again starts afresh.
        putFile(tmp.filePath("p.zph"), "project_author\t\t\"B\"\r\n");
        // A complete read replaces the earlier outcome and the answer given for it, so the next
        // write goes through without depending on them.
        QVERIFY(desk.read("p.zph"));
        QVERIFY(desk.projectFile.writeProjectFile("p"));
        QVERIFY(fileBytes(tmp.filePath("p.zph")).startsWith("project_author\t\t\"B\""));
    }

    void readFailuresStopWhereTheyOccur_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QStringList>("components");

        // Placed behind the faulty line in several rows. If "After" shows up as the author, the
        // reader went on past the fault.
        const QByteArray after = "project_author\t\t\"After\"\r\n";
        const QByteArray a = "\"asm\",\"a.asm\",\"A.BIN\"\r\n";
        const QByteArray section = "\r\n[projectfiles]\r\n";
        // The author before the fault is kept and the one after it is not: what was read up to
        // that point stays.
        QTest::newRow("imager index abc")
            << "project_author\t\t\"Before\"\r\nimager_index\t\t\"abc\"\r\n" + after << "Before"
            << QStringList{};
        // 5 shifted left by 20 is 5242880 bytes, more than the 4 MB allowed. The author stands at
        // the very top and still is not taken, so the size is checked before any line is used.
        QTest::newRow("a file larger than 4 MB is not read at all")
            << "project_author\t\t\"Big\"\r\n" + QByteArray(5 << 20, '#') << "Old" << QStringList{};
        // The minus sign is refused outright; the value is not turned into 0 as a large disk index
        // is.
        QTest::newRow("imager index with a sign")
            << "imager_index\t\t\"-1\"\r\n" + after << "Old" << QStringList{};
        // 4294967296 is 2 to the power of 32, the first number that no longer fits in 32 unsigned
        // bits. It must not wrap round to 0.
        QTest::newRow("imager index beyond 32 bits")
            << "imager_index\t\t\"4294967296\"\r\n" + after << "Old" << QStringList{};
        QTest::newRow("author longer than its field")
            << "project_author\t\t\"" + QByteArray(600, 'a') + "\"\r\n" + after << "Old"
            << QStringList{};
        QTest::newRow("system longer than its field") << "mess_system\t\t\"" + QByteArray(40, 's') +
                "\"\r\n" + after << "Old" << QStringList{};
        // b.asm is already open when its disk number fails, so it stays as a component with disk
        // 0. c.asm and the author behind it are not reached.
        QTest::newRow("disk index negative")
            << section + a +
                "\"asm\",\"b.asm\",\"\",\"\",\"\",\"binary\",\"-1\"\r\n\"asm\",\"c.asm\"\r\n\r\n" +
                after
            << "Old"
            << QStringList{"asm|a.asm|A.BIN|||binary|0||6809|", "asm|b.asm||||binary|0||6809|"};
        // The output name, the object, the switch and the type come before the faulty field, yet
        // none of them is in the record. A line's values reach the record together or not at all.
        QTest::newRow("disk index empty")
            << section + "\"asm\",\"b.asm\",\"B.BIN\",\"copy\",\"L\",\"data\",\"\",\"-o\"\r\n"
            << "Old" << QStringList{"asm|b.asm|||||0||6809|"};
        QTest::newRow("output filename longer than its field")
            << section + a + "\"asm\",\"b.asm\",\"" + QByteArray(600, 'o') +
                "\"\r\n\"asm\",\"c.asm\"\r\n"
            << "Old"
            << QStringList{"asm|a.asm|A.BIN|||binary|0||6809|", "asm|b.asm||||binary|0||6809|"};
        // The first field is at fault here, so b.asm is not opened, unlike in the rows where a
        // later field fails.
        QTest::newRow("class longer than an assembler name")
            << section + a + "\"" + QByteArray(300, 'x') + "\",\"b.asm\"\r\n\"asm\",\"c.asm\"\r\n"
            << "Old" << QStringList{"asm|a.asm|A.BIN|||binary|0||6809|"};
    }

    void readFailuresStopWhereTheyOccur()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, author);
        QFETCH(QStringList, components);

        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm", "b.asm", "c.asm"});
        // The files a.asm, b.asm and c.asm exist, so a component missing from the result was left
        // out by the reader and not for want of its file.
        putFile(tmp.filePath("p.zph"), file);
        Desk desk(tmp.path());
        desk.state.project.name = "p";
        desk.profile = {"Old", "Older"};
        QVERIFY(!desk.read("p.zph"));
        QCOMPARE(desk.host.printed, errorText(tmp.path(), "p.zph"));
        QCOMPARE(desk.profile.author, author);
        QCOMPARE(desk.components(), components);
        QCOMPARE(desk.readingsFinished, 1);

        // Every component that was opened is in the next save.
        QVERIFY(desk.projectFile.writeProjectFile("p"));
        // For "disk index negative" this means two lines, a.asm and b.asm, because both were
        // opened before the read stopped.
        QCOMPARE(componentLineCount(fileBytes(tmp.filePath("p.zph"))), int(components.size()));
    }

    void missingProjectFileIsAReadError_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no such file") << "none.zph";
        QTest::newRow("no file name") << "";
        QTest::newRow("a folder") << "sub";
#ifdef Q_OS_UNIX
        // /dev/zero delivers bytes without end and a pipe without a writer blocks whoever opens
        // it. Both have to be turned away for what they are; trying to read them to the end would
        // hang the test.
        QTest::newRow("a link to a device that never ends") << "endless.zph";
        QTest::newRow("a pipe no one writes to") << "pipe.zph";
#endif
    }

    void missingProjectFileIsAReadError()
    {
        QFETCH(QString, fileName);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkdir("sub");
#ifdef Q_OS_UNIX
        QFile::link("/dev/zero", tmp.filePath("endless.zph"));
        QCOMPARE(mkfifo(QFile::encodeName(tmp.filePath("pipe.zph")).constData(), 0600), 0);
#endif
        Desk desk(tmp.path());
        // Set to show that a read which cannot start leaves the panel alone. A read that does
        // start replaces the disk list, as headerLines checks with "stale".
        desk.panel.setItems(Id::DiskNames, {"kept"});
        QVERIFY(!desk.read(fileName));
        QCOMPARE(desk.host.printed, errorText(tmp.path(), fileName));
        QCOMPARE(desk.panel.items(Id::DiskNames), QStringList{"kept"});
        QCOMPARE(desk.readingsFinished, 1);
    }

    void badInputNeitherCrashesNorLeavesTheFolder_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The number of components expected to be open afterwards. With -1 the test does not check
        // it.
        QTest::addColumn<int>("opened");

        const QByteArray section = "\r\n[projectfiles]\r\n";
        // The break lies inside the output name of c1.asm, so its class and file name are whole
        // and both components open. In the next row the break cuts the file name to "c1.as", which
        // does not exist.
        QTest::newRow("truncated inside a line")
            << section + "\"asm\",\"c0.asm\",\"A.BIN\"\r\n\"asm\",\"c1.asm\",\"B.B" << 2;
        QTest::newRow("truncated inside a quoted name")
            << section + "\"asm\",\"c0.asm\"\r\n\"asm\",\"c1.as" << 1;
        // In the first line the quoted field is "asm," and the rest is ignored, so there is no
        // file name. In the second the open quote runs to the end of the line and gives c1.asm,
        // the one component expected.
        QTest::newRow("unbalanced quotes everywhere")
            << "project_author\t\t\"open\r\n\"image_name\r\n" + section +
                "\"asm,\"c0.asm\r\n\"asm\",\"c1.asm"
            << 1;

        QByteArray binary;
        quint32 seed = 12345;
        for (int i = 0; i < 65536; ++i) {
            seed = seed * 1103515245u + 12345u;
            binary += char(seed >> 24);
        }
        QTest::newRow("binary") << binary << 0;
        // What random bytes do below the heading is left open; the checks on paths and on the
        // written file still apply.
        QTest::newRow("binary after the heading") << section + binary << -1;

        QByteArray many = section;
        for (int i = 0; i < 10000; ++i)
            many += "\"asm\",\"c" + QByteArray::number(i) +
                ".asm\",\"O.BIN\",\"copy\",\"L\",\"binary\",\"0\",\"\",\"6809\",\"\"\r\n";
        QTest::newRow("ten thousand components") << many << 10000;

        // The first line names an existing file but has fields beyond the limit. The component is
        // opened, the read stops, and c1.asm is not reached.
        QTest::newRow("fields longer than 512 characters")
            << section + "\"asm\",\"c0.asm\",\"\",\"\",\"" + QByteArray(5000, 'L') +
                "\",\"binary\",\"0\",\"" + QByteArray(5000, 'c') + "\"\r\n\"asm\",\"c1.asm\"\r\n"
            << 1;
        // Here the long text is a file name, for which no file can exist. That counts as a missing
        // file, so the read goes on and the one component is c1.asm.
        QTest::newRow("a name longer than any file name")
            << section + "\"asm\",\"" + QByteArray(5000, 'n') + "\"\r\n\"asm\",\"c1.asm\"\r\n"
            << 1;
        QTest::newRow("imager index abc") << "imager_index\t\t\"abc\"\r\n" + section +
                "\"asm\",\"c0.asm\"\r\n" << 0;
    }

    void badInputNeitherCrashesNorLeavesTheFolder()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, opened);

        QTemporaryDir tmp;
        // The project lies one level below the temporary root, so a path that climbs out would
        // leave its traces beside the sentinel, where the last checks look.
        const QString folder = tmp.filePath("proj");
        QDir().mkpath(folder);
        touch(folder, {"c0.asm", "c1.asm"});
        putFile(tmp.filePath("sentinel.txt"), "untouched");
        Desk desk(folder);
        // Only the row with ten thousand components needs names without files behind them; making
        // that many files would serve no purpose.
        desk.opensEveryName = opened >= 10000;
        desk.state.project.name = "p";
        putFile(QDir(folder).filePath("p.zph"), file);

        // The result is not checked, because some rows are complete project files and others are
        // not.
        desk.read("p.zph");
        if (opened >= 0)
            QCOMPARE(desk.components().size(), opened);
        // Goes through the requests and not the open windows, so an outside path would be noticed
        // even when no file was there to open. The message is cut to 200 characters, since a name
        // may have thousands.
        for (const Desk::OpenCall& call : desk.openCalls)
            QVERIFY2(
                QFileInfo(call.path).absolutePath() == folder, qPrintable(call.path.left(200)));

        QVERIFY(desk.projectFile.writeProjectFile("p"));
        QCOMPARE(componentLineCount(fileBytes(QDir(folder).filePath("p.zph"))),
            int(desk.components().size()));
        // The root has to hold the same two entries as before, so nothing was written beside the
        // project folder.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"proj", "sentinel.txt"}));
        QCOMPARE(fileBytes(tmp.filePath("sentinel.txt")), QByteArray("untouched"));
    }

    void componentsOutsideTheFolderAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("sub folder") << "sub/x.asm";
        // Backslashes are refused on each system, also where they are ordinary characters in a
        // file name, since a project may move between systems.
        QTest::newRow("sub folder, backslash") << "sub\\x.asm";
        QTest::newRow("parent, backslash") << "..\\x.asm";
        QTest::newRow("parent, slash") << "../x.asm";
        QTest::newRow("parent itself") << "..";
        QTest::newRow("drive path") << "C:\\x.asm";
        QTest::newRow("drive relative") << "C:x.asm";
        QTest::newRow("absolute") << "/etc/passwd";
        // The file lies in the folder, but a component has to be a bare name: an absolute path is
        // refused even when it leads to the right place.
        QTest::newRow("absolute inside the folder") << "@FOLDER@/x.asm";
        QTest::newRow("link leading out") << "link.asm";
        QTest::newRow("dangling link") << "dangling.asm";
    }

    void componentsOutsideTheFolderAreRefused()
    {
        QFETCH(QString, name);
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("proj");
        QDir().mkpath(folder + "/sub");
        // x.asm exists outside as well as inside, so "../x.asm" cannot be turned down merely
        // because no file is found.
        touch(tmp.path(), {"x.asm"});
        touch(folder, {"ok.asm", "x.asm", "sub/x.asm"});
        QFile::link(tmp.filePath("x.asm"), QDir(folder).filePath("link.asm"));
        QFile::link(tmp.filePath("nothing.asm"), QDir(folder).filePath("dangling.asm"));
        name.replace("@FOLDER@", folder);

        const QByteArray line =
            "\"asm\",\"" + name.toLocal8Bit() + "\",\"BAD.BIN\",\"copy\",\"L\",\"data\",\"1\"\r\n";
        // The line in question stands between two good ones. ok.asm being opened afterwards shows
        // that a refusal does not stop the read.
        putFile(QDir(folder).filePath("p.zph"),
            kTwoDiskHeader + "\r\n[projectfiles]\r\n\"asm\",\"x.asm\",\"X.BIN\"\r\n" + line +
                "\"asm\",\"ok.asm\",\"OK.BIN\"\r\n");
        const QByteArray outside = fileBytes(tmp.filePath("x.asm"));
        Desk desk(folder);
        desk.state.project.name = "p";
        QVERIFY(desk.read("p.zph"));
        QCOMPARE(desk.host.printed, refusalText(name));
        QCOMPARE(desk.components(),
            QStringList({"asm|x.asm|X.BIN|||binary|0|||", "asm|ok.asm|OK.BIN|||binary|0|||"}));
        // Two requests for three lines: the refused name was stopped before it reached the opener.
        QCOMPARE(desk.openCalls.size(), 2);

        QVERIFY(desk.projectFile.writeProjectFile("p"));
        // The refused line has seven of the ten fields and is not written back.
        // aRefusedComponentKeepsItsLine has the whole line with all ten, and there it is kept.
        QCOMPARE(componentLineCount(fileBytes(QDir(folder).filePath("p.zph"))), 2);
        QCOMPARE(fileBytes(tmp.filePath("x.asm")), outside);
        // The dangling link points at this name. Opening it for writing would have created the
        // file outside the folder.
        QVERIFY(!QFileInfo::exists(tmp.filePath("nothing.asm")));
    }

    // A whole component line naming a file outside the folder is refused,
    // yet it stays in the project file with its settings, as the line of a
    // file that is away does: the next save (Build All makes one first) must
    // not take the component out of the project.
    void aRefusedComponentKeepsItsLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("alone"); // the project's only component line
        QTest::newRow("parent, slash") << "../../x/keep.txt" << false;
        QTest::newRow("parent, backslash") << "..\\x\\keep.txt" << false;
        QTest::newRow("absolute") << "@ROOT@/x/keep.txt" << false;
        QTest::newRow("link to an outside file") << "away.txt" << false;
        QTest::newRow("the only one, leading up") << "../../x/keep.txt" << true;
        QTest::newRow("the only one, a link") << "away.txt" << true;
    }
    void aRefusedComponentKeepsItsLine()
    {
        QFETCH(QString, name);
        QFETCH(bool, alone);
        QTemporaryDir tmp;
        // Two levels deep, so "../../x/keep.txt" from the project leads to the file x/keep.txt
        // that the test makes under the root.
        const QString folder = tmp.filePath("Projects/P");
        QDir().mkpath(folder);
        QDir().mkpath(tmp.filePath("x"));
        putFile(tmp.filePath("x/keep.txt"), "keep");
        QVERIFY(QFile::link(tmp.filePath("x/keep.txt"), QDir(folder).filePath("away.txt")));
        touch(folder, {"a.asm"});
        name.replace("@ROOT@", tmp.path());
        // Its disk is the second: the index is written back as it was read.
        const QByteArray refused = "\"text\",\"" + name.toLocal8Bit() +
            "\",\"KEEP.TXT\",\"copy\",\"E\",\"ASCII\",\"1\",\"-x\",\"6309\",\"\"";
        const QByteArray opened = "\"asm\",\"a.asm\",\"A.BIN\",\"one-origin\",\"E\",\"binary\","
                                  "\"0\",\"\",\"6809\",\"LWASM\"";
        putFile(QDir(folder).filePath("P.zph"),
            kTwoDiskHeader + "\r\n[projectfiles]\r\n" +
                (alone ? refused + "\r\n" : opened + "\r\n" + refused + "\r\n"));
        Desk desk(folder);
        desk.state.project.name = "P";
        QVERIFY(desk.read("P.zph"));
        QCOMPARE(desk.host.printed, refusalText(name));
        // In the rows with a single line there is no open document at all when the project is
        // saved.
        QCOMPARE(desk.components().size(), alone ? 0 : 1);

        QVERIFY(desk.projectFile.writeProjectFile("P"));
        const QByteArray written = fileBytes(QDir(folder).filePath("P.zph"));
        // The heading is expected even then. writtenSections shows that a project without
        // documents and without kept lines has none, so the kept line alone has to bring it about.
        QVERIFY2(written.contains("\r\n[projectfiles]\r\n"), written.constData());
        QVERIFY2(written.contains("\r\n" + refused + "\r\n"), written.constData());
        QCOMPARE(componentLineCount(written), alone ? 1 : 2);
        QCOMPARE(fileBytes(tmp.filePath("x/keep.txt")), QByteArray("keep"));
        // And it stays through the next reading and saving.
        Desk again(folder);
        again.state.project.name = "P";
        QVERIFY(again.read("P.zph"));
        QVERIFY(again.projectFile.writeProjectFile("P"));
        // Equal bytes after a second round show that the kept line has settled and does not change
        // or double with each save.
        QCOMPARE(fileBytes(QDir(folder).filePath("P.zph")), written);
    }

    // A profile this program folder lacks (an empty or copied program folder)
    // is shown as not installed and stays each component's until the user
    // picks another: a save writes every name as it was read.
    void anAssemblerNotInstalledStaysWithItsComponent()
    {
        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm", "b.asm", "c.asm"});
        // Builds a line the way the writer does, with all ten fields and empty switches, so that
        // the text can serve as input and as expected output.
        const auto line = [](const char* name, const char* assembler) {
            return "\"asm\",\"" + QByteArray(name) +
                "\",\"\",\"one-origin\",\"\",\"binary\",\"0\","
                "\"\",\"6809\",\"" +
                assembler + "\"\r\n";
        };
        const QByteArray lines =
            line("a.asm", "TASM") + line("b.asm", "LWASM") + line("c.asm", "AS6809");
        putFile(tmp.filePath("P.zph"), "image_name\t\t\"disk1\"\r\n\r\n[projectfiles]\r\n" + lines);
        Desk desk(tmp.path());
        desk.state.project.name = "P";
        QVERIFY(desk.read("P.zph"));
        // The last component is the active one.
        QCOMPARE(desk.panel.currentText(Id::Assembler), QString("AS6809 (not installed)"));
        // One entry more than the installed ones, although two of the three components name an
        // absent profile: the list gets the entry of the active document and not one for each.
        QCOMPARE(desk.panel.count(Id::Assembler), kAssemblers.size() + 1);
        // The suffix "(not installed)" belongs to the display. The file has to get the bare name
        // AS6809 back.
        QVERIFY(desk.projectFile.writeProjectFile("P"));
        QVERIFY2(fileBytes(tmp.filePath("P.zph")).endsWith("[projectfiles]\r\n" + lines),
            fileBytes(tmp.filePath("P.zph")).constData());

        // Going from one document to another shows each one's own.
        const DocumentId a = desk.tabs.record(0)->child_window;
        const DocumentId b = desk.tabs.record(1)->child_window;
        desk.activate(a);
        QCOMPARE(desk.panel.currentText(Id::Assembler), QString("TASM (not installed)"));
        // The count is still one more: the entry for TASM has taken the place of AS6809 and was
        // not added to it.
        QCOMPARE(desk.panel.count(Id::Assembler), kAssemblers.size() + 1);
        desk.activate(b);
        QCOMPARE(desk.panel.currentText(Id::Assembler), QString("LWASM"));
        // LWASM is installed, so the extra entry goes and the list is the original one again.
        QCOMPARE(desk.panel.items(Id::Assembler), kAssemblers);
        desk.activate(a);
        // Until the user picks another.
        desk.panel.selectByUser(Id::Assembler, desk.panel.findExact(Id::Assembler, "ZASM09"));
        // The choice was made while a.asm was active. Going to b.asm first shows that it stays
        // with the document that was left, and that b.asm keeps LWASM.
        desk.activate(b);
        QVERIFY(desk.projectFile.writeProjectFile("P"));
        QVERIFY2(fileBytes(tmp.filePath("P.zph"))
                     .endsWith("[projectfiles]\r\n" + line("a.asm", "ZASM09") +
                         line("b.asm", "LWASM") + line("c.asm", "AS6809")),
            fileBytes(tmp.filePath("P.zph")).constData());
    }

    void linksInsideTheFolderAreComponents()
    {
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("sub"));
        touch(tmp.path(), {"sub/real.asm", "plain.asm"});
        // The link's target is in a sub-folder of the project. Naming "sub/real.asm" directly
        // would be refused, but a link with a bare name is accepted as long as it does not lead
        // out.
        QFile::link(tmp.filePath("sub/real.asm"), tmp.filePath("inner.asm"));
        QVERIFY(isProjectFolderFileName(tmp.path(), "inner.asm"));
        QVERIFY(isProjectFolderFileName(tmp.path(), "plain.asm"));
        // The name need not exist yet, and so can be checked before the file is made. In the next
        // line the two dots are part of a name and not a step to the parent folder.
        QVERIFY(isProjectFolderFileName(tmp.path(), "not yet made.asm"));
        QVERIFY(isProjectFolderFileName(tmp.path(), "a..b.asm"));
    }

    void componentPathsUseTheGivenSeparator_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Windows") << QChar('\\');
        QTest::newRow("native") << QDir::separator();
    }

    void componentPathsUseTheGivenSeparator()
    {
        QFETCH(QChar, separator);
        QTemporaryDir tmp;
        putFile(tmp.filePath("p.zph"), "\r\n[projectfiles]\r\n\"holmac\",\"a.asm\"\r\n");
        Desk desk(tmp.path());
        // Outside Windows a path joined with a backslash names no existing file, so the opener has
        // to accept it unseen.
        desk.opensEveryName = true;
        QVERIFY(desk.read("p.zph", separator));
        QCOMPARE(desk.openCalls.size(), 1);
        QCOMPARE(desk.openCalls[0].path, tmp.path() + separator + "a.asm");
        // The opener is given the class and the assembler after the old name "holmac" has been
        // translated; it does not see the word from the file.
        QCOMPARE(desk.openCalls[0].className, QString("asm"));
        QCOMPARE(desk.openCalls[0].tabText, QString("a.asm"));
        QCOMPARE(desk.openCalls[0].assembler, QString("HOLMAC_Orlund"));
        // The opener got "a.asm" as the text and the tab shows "* a.asm", so the star is added
        // when the document is attached as a component.
        QCOMPARE(desk.tabs.text(0), QString("* a.asm"));
    }

    void writtenSections_data()
    {
        QTest::addColumn<QStringList>("documents"); // kind:file:component flag
        QTest::addColumn<bool>("exportErrors");
        QTest::addColumn<QByteArray>("tail");

        // Without any document the file ends with the empty line that follows the header, and
        // there is no heading.
        QTest::newRow("no document, no section") << QStringList{} << true << QByteArray("\r\n");
        // Documents that are not components write no lines, but their being open is enough for the
        // heading.
        QTest::newRow("only other documents, an empty section")
            << QStringList{"readout:readout.txt:0", "text:notes.txt:0"} << true
            << QByteArray("\r\n[projectfiles]\r\n");
        QTest::newRow("no switch on writes an empty field")
            << QStringList{"asm:a.asm:1"} << false
            << QByteArray("\r\n[projectfiles]\r\n\"asm\",\"a.asm\",\"\",\"\",\"\",\"\",\"0\",\"\","
                          "\"6809\",\"\"\r\n");
        // The fourth part removes the window from the table after its tab was made. The tab still
        // has its record, but without a window it gives no line.
        QTest::newRow("a closed window writes nothing")
            << QStringList{"asm:a.asm:1", "hex:gone.bin:1:closed"} << true
            << QByteArray("\r\n[projectfiles]\r\n\"asm\",\"a.asm\",\"\",\"\",\"E\",\"\",\"0\",\"\","
                          "\"6809\",\"\"\r\n");
    }

    void writtenSections()
    {
        QFETCH(QStringList, documents);
        QFETCH(bool, exportErrors);
        QFETCH(QByteArray, tail);

        QTemporaryDir tmp;
        Desk desk(tmp.path());
        desk.state.project.name = "p";
        desk.state.settings.asm_export_errors = exportErrors;
        for (const QString& document : documents) {
            // "hex:gone.bin:1:closed" splits into class, file, component flag and an optional mark
            // for closing. The temporary path is added afterwards, so a colon in it cannot disturb
            // the split.
            const QStringList parts = document.split(':');
            const DocumentId w =
                desk.open(parts[0], tmp.filePath(parts[1]), parts[1], parts[2] == "1");
            if (parts.size() > 3)
                desk.windows.windows.remove(w);
        }
        QVERIFY(desk.projectFile.writeProjectFile("p"));
        // No disk is listed, so there is no image_name line between mess_system and image_type.
        // The rest are the values of a new state, with the author and description written as empty
        // quotes.
        const QByteArray header =
            "project_author\t\t\"\"\r\nproject_description\t\t\"\"\r\nmess_system\t\t\"coco3h\"\r\n"
            "image_type\t\t\"coco_jvc_rsdos\"\r\nimager_index\t\t\"0\"\r\n"
            "image_format\t\t\"SS35\"\r\n";
        QCOMPARE(fileBytes(tmp.filePath("p.zph")), header + tail);
    }

    // Writing loads every tab's record in turn. The values the panel does not
    // hold (the debug switch, the error marks, a CPU no list entry shows) must
    // still be the active document's own when its record is next stored.
    void writingLeavesTheActiveDocumentItsOwnValues()
    {
        QTemporaryDir tmp;
        touch(tmp.path(), {"a.asm", "b.asm"});
        // The two lines differ in each value the panel may lose: a.asm has debug on and the
        // processor "68000", which the list does not offer, while b.asm has debug off.
        putFile(tmp.filePath("p.zph"),
            kTwoDiskHeader + "\r\n[projectfiles]\r\n" +
                R"("asm","a.asm","A.BIN","copy","D","binary","0","","68000","LWASM")" + "\r\n" +
                R"("asm","b.asm","B.BIN","copy","L","ASCII","1","","6309","LWASM")" + "\r\n");
        Desk desk(tmp.path());
        desk.state.project.name = "p";
        QVERIFY(desk.read("p.zph"));
        const QStringList read = desk.components();
        desk.tabs.record(0)->has_error_marks = true;
        // a.asm has to be active during the write. b.asm comes after it, so a writer that left the
        // last record loaded would put the values of b.asm in force.
        desk.activate(desk.tabs.record(0)->child_window);

        QVERIFY(desk.projectFile.writeProjectFile("p"));
        QVERIFY(desk.state.settings.asm_debug_mode);
        // Leaving a.asm stores the values then in force into its record. Had the write changed
        // them, the comparison below would show a.asm without its D or its processor.
        desk.activate(desk.tabs.record(1)->child_window);
        QCOMPARE(desk.components(), read);
        QVERIFY(desk.tabs.record(0)->has_error_marks);
        QVERIFY(!desk.tabs.record(1)->has_error_marks);
    }

    void noProjectNameWritesNothing()
    {
        QTemporaryDir tmp;
        Desk desk(tmp.path());
        desk.open("asm", tmp.filePath("a.asm"), "a.asm", true);
        // Without a name there is no file to write. That is treated as success, and the user sees
        // no message.
        QVERIFY(desk.projectFile.writeProjectFile(QString()));
        QVERIFY(QDir(tmp.path()).isEmpty());
        QVERIFY(desk.host.messages.isEmpty());
    }

    void writeFailureShowsItsMessage_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("project folder missing") << "missing"
                                                << "p";
        QTest::newRow("project folder is a file") << "file"
                                                  << "p";
        // Here the folder is fine, but "taken.zph" is itself a folder and cannot be replaced by a
        // file.
        QTest::newRow("project file name is a folder") << "."
                                                       << "taken";
    }

    void writeFailureShowsItsMessage()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir tmp;
        putFile(tmp.filePath("file"), "a file");
        QDir(tmp.path()).mkdir("taken.zph");
        Desk desk(QDir(tmp.path()).filePath(folder));
        QVERIFY(!desk.projectFile.writeProjectFile(name));
        QCOMPARE(desk.host.messages.size(), 1);
        QCOMPARE(desk.host.messages[0].caption, QString("Error"));
        // Caption line, path and reason are separated by carriage returns. The reason may differ
        // between systems, so the test fixes the beginning and only asks that something follows
        // it.
        const QString expectedStart =
            "Error while updating your project container (.zph file)!\r\r" +
            QDir::toNativeSeparators(QDir(desk.state.project.folder).filePath(name + ".zph")) +
            "\r";
        QVERIFY2(desk.host.messages[0].text.startsWith(expectedStart),
            qPrintable(desk.host.messages[0].text));
        QVERIFY2(desk.host.messages[0].text.size() > expectedStart.size(), "the reason follows");
        QCOMPARE(desk.host.messages[0].icon, Host::Icon::Exclamation);
        // Failing to write must not cost what is in the way: the plain file keeps its content and
        // the folder stays a folder.
        QCOMPARE(fileBytes(tmp.filePath("file")), QByteArray("a file"));
        QVERIFY(QFileInfo(tmp.filePath("taken.zph")).isDir());
    }

    void projectFileLinkedOutsideIsNotWritten()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("proj");
        QDir().mkpath(folder);
        putFile(tmp.filePath("victim.txt"), "keep me");
        // The link has exactly the name under which the project would be saved. Writing through it
        // would replace the content of victim.txt outside the folder.
        QVERIFY(QFile::link(tmp.filePath("victim.txt"), folder + "/p.zph"));
        Desk desk(folder);
        QVERIFY(!desk.projectFile.writeProjectFile("p"));
        QCOMPARE(fileBytes(tmp.filePath("victim.txt")), QByteArray("keep me"));
        QCOMPARE(desk.host.messages.size(), 1);
        QVERIFY(desk.host.messages[0].text.startsWith(
            "Error while updating your project container (.zph file)!\r\r"));
        QVERIFY(desk.host.messages[0].text.contains("p.zph"));
        // The failure is reported twice, as a message and in the printed output, and both have to
        // name the file.
        QVERIFY(desk.host.printed.contains("p.zph"));
    }

    void aProjectFileIsWrittenUnderTheNameItWasReadFrom_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("capitals") << "G.ZPH";
        QTest::newRow("mixed case") << "G.Zph";
        QTest::newRow("as written") << "G.zph";
    }
    void aProjectFileIsWrittenUnderTheNameItWasReadFrom()
    {
        QFETCH(QString, fileName);
        QTemporaryDir tmp;
        putFile(tmp.filePath(fileName), "project_author\t\t\"Old\"\r\n");
        Desk desk(tmp.path());
        desk.state.project.name = "G";
        QVERIFY(desk.read(fileName));
        desk.profile.author = "New";
        QVERIFY(desk.projectFile.writeProjectFile("G"));
        // The folder must hold this one file. Where letter case counts, saving "G.ZPH" as "G.zph"
        // would leave the old project beside a new one, and the next start could open either.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{fileName});
        QVERIFY(fileBytes(tmp.filePath(fileName)).startsWith("project_author\t\t\"New\""));
    }

    void otherFileNamesAreSavedAsNameZphBesideThem_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("projectName");
        QTest::newRow("earlier product's file") << "Old.cvl"
                                                << "Old";
        // The part before the last dot is "Old.game", while the project is called "Old". The name
        // is therefore set by the test, and the save has to follow it and not the file that was
        // read.
        QTest::newRow("name with two dots") << "Old.game.zph"
                                            << "Old";
    }

    void otherFileNamesAreSavedAsNameZphBesideThem()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, projectName);
        QTemporaryDir tmp;
        touch(tmp.path(), {"old.asm"});
        // Written in the older form: lines end in LF, the class is "holmac", the object is called
        // "no records", and the tenth field is absent.
        const QByteArray cvl = "project_author\t\t\"Corvel user\"\n"
                               "image_name\t\t\"disk1\"\n"
                               "imager_index\t\t\"0\"\n"
                               "\n"
                               "[projectfiles]\n"
                               "\"holmac\",\"old.asm\",\"OLD.BIN\",\"no "
                               "records\",\"L\",\"binary\",\"0\",\"\",\"6809\"\n";
        putFile(tmp.filePath(fileName), cvl);
        Desk desk(tmp.path());
        desk.state.project.name = projectName;
        desk.state.settings.asm_export_errors = false;
        QVERIFY(desk.read(fileName));
        // The record keeps the old output object name; the panel shows and
        // saves it under its present name.
        QCOMPARE(desk.components(),
            QStringList{"asm|old.asm|OLD.BIN|no records|L|binary|0||6809|HOLMAC_Orlund"});

        QVERIFY(desk.projectFile.writeProjectFile(projectName));
        // The file that was read is not touched, so the earlier program can still open it.
        QCOMPARE(fileBytes(tmp.filePath(fileName)), cvl);
        // The new file has the present form throughout: CR LF, class "asm" with the assembler in
        // the tenth field, and "contiguous" for "no records". The keys that the old file lacked
        // are written with their current values.
        QCOMPARE(fileBytes(tmp.filePath("Old.zph")),
            QByteArray("project_author\t\t\"Corvel user\"\r\nproject_description\t\t\"\"\r\n"
                       "mess_system\t\t\"coco3h\"\r\nimage_name\t\t\"disk1\"\r\n"
                       "image_type\t\t\"coco_jvc_rsdos\"\r\nimager_index\t\t\"0\"\r\nimage_"
                       "format\t\t\"SS35\"\r\n"
                       "\r\n[projectfiles]\r\n"
                       "\"asm\",\"old.asm\",\"OLD.BIN\",\"contiguous\",\"L\",\"binary\",\"0\",\"\","
                       "\"6809\","
                       "\"HOLMAC_Orlund\"\r\n"));
    }

    void componentLineFieldsFollowTheCommaRules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("quoted empties keep their places")
            << R"("a","","b")" << QStringList{"a", "", "b"};
        // Neither the doubled comma nor those at the end make a field, so two are left.
        QTest::newRow("unquoted empties do not count") << "a,,b,," << QStringList{"a", "b"};
        QTest::newRow("leading commas") << ",,a" << QStringList{"a"};
        QTest::newRow("blanks belong to the field") << " a , b" << QStringList{" a ", " b"};
        QTest::newRow("text after a closing quote is ignored")
            << "\"a\"b,c" << QStringList{"a", "c"};
        // The field closes at the quote before x. What follows is skipped up to the next comma,
        // and from there on the line is read as usual.
        QTest::newRow("a quote inside a value cuts only that field")
            << R"("-dNAME="x"","6809","LWASM")" << QStringList{"-dNAME=", "6809", "LWASM"};
        // A blank after a closing quote is dropped, but one before an opening quote makes the
        // field an unquoted one, which then keeps its blank and both quotes as text.
        QTest::newRow("a blank after a closing quote")
            << R"("asm" ,"a.asm" , "b")" << QStringList{"asm", "a.asm", " \"b\""};
        QTest::newRow("open quote runs to the end") << "\"a,b" << QStringList{"a,b"};
        QTest::newRow("only commas") << ",,," << QStringList{};
    }

    void componentLineFieldsFollowTheCommaRules()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(componentLineFields(line), fields);
        // The second argument limits how many fields are returned. With 1 only the first is
        // expected, and for a line without fields the list stays empty.
        QCOMPARE(componentLineFields(line, 1), fields.mid(0, 1));
    }
};

QTEST_GUILESS_MAIN(ProjectFileTest)
#include "test_projectfile.moc"
