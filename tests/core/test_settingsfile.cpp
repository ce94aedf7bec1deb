/*
 * Runs readIni and writeIni on a zephra.ini in a temporary program folder and checks both the
 * settings in memory and the bytes written. Each test starts from a Fixture with the built-in
 * defaults, changes settings or puts a file in place, then reads, writes or does both. The
 * defaults have to be set before reading, because a missing or unusable entry leaves the present
 * value as it is. valuesOf parses a written file strictly, so a malformed line shows up as an
 * error entry. RecordingHost collects the messages and readout text the tests look at.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <core/settings/defaultpaths.h>
#include <core/settings/inifile.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Expected once for each font line that has no face name. The font is taken all the same.
const QString kBadFont = "Problem while translating font .ini string";

// The settings file as it must be written from the built-in defaults, with
// <P> standing for the program folder.
const char kDefaultFile[] = "backup_timer\t\t\"0\"\r\n"
                            "mess_defaultsys\t\t\"coco3h\"\r\n"
                            "asm_listing\t\t\"no\"\r\n"
                            "asm_symbols_listing\t\t\"no\"\r\n"
                            "asm_quiet_mode\t\t\"no\"\r\n"
                            "asm_debug_mode\t\t\"no\"\r\n"
                            "asm_export_errors\t\t\"yes\"\r\n"
                            "mess_auto_launch\t\t\"no\"\r\n"
                            "mess_auto_mount\t\t\"yes\"\r\n"
                            "mess_run_in_window\t\t\"yes\"\r\n"
                            "mess_enforce_aspect_ratio\t\t\"yes\"\r\n"
                            "mess_throttle\t\t\"no\"\r\n"
                            "mess_start_maximized\t\t\"no\"\r\n"
                            "editor_auto_indent\t\t\"yes\"\r\n"
                            "auto_bookmarks_startend\t\t\"no\"\r\n"
                            "multirow_tabs\t\t\"yes\"\r\n"
                            "colored_tabs\t\t\"no\"\r\n"
                            "load_greetings\t\t\"yes\"\r\n"
                            "mess_no_scan\t\t\"no\"\r\n"
                            "mess_scan75\t\t\"yes\"\r\n"
                            "mess_scan50\t\t\"no\"\r\n"
                            "mess_scan25\t\t\"no\"\r\n"
                            "asm_extensions\t\t\".asm .src .as9 .a\"\r\n"
                            "bin_extensions\t\t\".bin .rom .dat\"\r\n"
                            "txt_extensions\t\t\".txt .doc\"\r\n"
                            "projects_path\t\t\"<P>/Projects\"\r\n"
                            "templates_path\t\t\"<P>/Templates\"\r\n"
                            "help_path\t\t\"<P>/Help\"\r\n"
                            "snippets_path\t\t\"<P>/Snippets\"\r\n"
                            "libraries_path\t\t\"<P>/Libraries\"\r\n"
                            "tools_path\t\t\"<P>/Tools\"\r\n"
                            "media_path\t\t\"<P>/Media\"\r\n"
                            "assemblers_path\t\t\"<P>/Assemblers\"\r\n"
                            "mess_imgtool_pathname\t\t\"<P>/Tools/imgtool\"\r\n"
                            "mess_backend_pathname\t\t\"/mess/messgui\"\r\n"
                            "mess_cmd_options\t\t\"-window -skip_gameinfo\"\r\n"
                            "serial_port\t\t\"/dev/ttyS0\"\r\n"
                            "mess_ini_path\t\t\"\"\r\n"
                            "editor_tabwidth\t\t\"8\"\r\n"
                            "printer_tabwidth\t\t\"8\"\r\n";

// The fields not set here are written as 0, so font(-13, "Courier New") comes out as
// "-13,0,0,0,300", eight more zeros and the face name, 14 fields in all.
LogFont font(int32_t height, const QString& face)
{
    LogFont f;
    f.height = height;
    f.weight = 300;
    f.faceName = face;
    return f;
}

// A program folder in a temporary folder with the built-in defaults set and
// no tool installed anywhere.
struct Fixture {
    QTemporaryDir dir;
    ProgramState state;
    RecordingHost host;

    Fixture()
    {
        // The lookup finds nothing for any name, so tools installed on the machine running the
        // tests cannot change the expected defaults.
        setDefaultIni(state, host, dir.path(), '/', [](const QString&) { return QString(); });
    }
    QString iniPath() const { return dir.filePath("zephra.ini"); }
    // A failed QVERIFY in here marks the test as failed but returns from this helper alone; the
    // calling test goes on.
    void writeFile(const QByteArray& bytes) const
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened gives an empty array. Inside this struct the name hides the
    // free fileBytes(path), which the tests use for other files.
    QByteArray fileBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray defaultFile() const
    {
        return QByteArray(kDefaultFile).replace("<P>", dir.path().toLocal8Bit());
    }
    // Reads `bytes` as the settings file and writes the settings back.
    QByteArray readAndWriteBack(const QByteArray& bytes)
    {
        // The settings are not reset first: on a second call, keys missing from `bytes` keep what
        // the first call left.
        writeFile(bytes);
        readIni(state, host);
        if (!writeIni(state))
            return {};
        return fileBytes();
    }
};

// The value each key has in a written file; fails on any line that is not
// key, TAB, TAB, quoted value, CR LF, and on a key written twice.
QHash<QString, QString> valuesOf(const QByteArray& file)
{
    // Keys must be lower case, and a value may hold any character but a quote or LF, even CR or
    // NUL. Bytes are decoded as Latin-1, one character for each byte, so none is lost or merged.
    static const QRegularExpression line("^([a-z0-9_]+)\t\t\"([^\"\n]*)\"$");
    QHash<QString, QString> values;
    // Errors are returned under "<error>", a key the pattern cannot match, so they cannot be mixed
    // up with a setting.
    if (!file.endsWith("\r\n"))
        return {{"<error>", "no CR LF at the end"}};
    // Dropping the last LF keeps split from adding an empty line at the end. The CR stays on each
    // line and is checked below.
    const QList<QByteArray> lines = file.chopped(1).split('\n');
    for (const QByteArray& bytes : lines) {
        if (!bytes.endsWith('\r'))
            return {{"<error>", "LF without CR: " + QString::fromLatin1(bytes)}};
        const auto match = line.match(QString::fromLatin1(bytes.chopped(1)));
        if (!match.hasMatch())
            return {{"<error>", "malformed line: " + QString::fromLatin1(bytes)}};
        if (values.contains(match.captured(1)))
            return {{"<error>", "written twice: " + match.captured(1)}};
        values.insert(match.captured(1), match.captured(2));
    }
    return values;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsAreWrittenWholeInWriteOrder()
    {
        Fixture f;
        QVERIFY(writeIni(f.state));
        // The defaults set no font, so the expected file has no font lines.
        QCOMPARE(f.fileBytes(), f.defaultFile());
        // The one settings file has one spelling, so a case-sensitive file
        // system reads back what was written.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"zephra.ini"});
    }

    void fontsAreWrittenInRoleOrderAfterTheBackupPeriod()
    {
        Fixture f;
        // The roles are filled in another order than they are written in, so the order in the file
        // cannot come from the order of assignment.
        f.state.settings.fonts[int(FontRole::Readout)] = font(-12, "Readout Face");
        f.state.settings.fonts[int(FontRole::Code)] = font(-13, "Courier New");
        f.state.settings.fonts[int(FontRole::Text)] = font(-14, "Text Face");
        f.state.settings.fonts[int(FontRole::Hex)] = font(-15, "Hex Face");
        QVERIFY(writeIni(f.state));
        // mess_defaultsys occurs once in the defaults. Replacing it with the four font lines
        // followed by itself inserts them right after backup_timer.
        const QByteArray expected = f.defaultFile().replace("mess_defaultsys",
            "code_editor_font\t\t\"-13,0,0,0,300,0,0,0,0,0,0,0,0,Courier New\"\r\n"
            "hex_editor_font\t\t\"-15,0,0,0,300,0,0,0,0,0,0,0,0,Hex Face\"\r\n"
            "text_editor_font\t\t\"-14,0,0,0,300,0,0,0,0,0,0,0,0,Text Face\"\r\n"
            "readout_font\t\t\"-12,0,0,0,300,0,0,0,0,0,0,0,0,Readout Face\"\r\n"
            "mess_defaultsys");
        QCOMPARE(f.fileBytes(), expected);
    }

    void aRoleWithoutAFontIsLeftOut()
    {
        Fixture f;
        f.state.settings.fonts[int(FontRole::Hex)] = font(-12, "Hex Face");
        QVERIFY(writeIni(f.state));
        const auto values = valuesOf(f.fileBytes());
        QCOMPARE(
            values.value("hex_editor_font"), QString("-12,0,0,0,300,0,0,0,0,0,0,0,0,Hex Face"));
        // A role without a font gets no line at all, not one with an empty value.
        QVERIFY(!values.contains("code_editor_font"));
        QVERIFY(!values.contains("<error>"));
    }

    void everySettingSurvivesWriteAndRead()
    {
        Fixture written;
        Settings& s = written.state.settings;
        s.backup_timer = 3;
        s.mess_defaultsys = "coco2b";
        for (int role = 0; role < kFontRoleCount; ++role)
            s.fonts[role] = font(-10 - role, "Face " + QString::number(role));
        int n = 0;
        // Each row is moved away from its default and its value made distinct through n, so a row
        // that is not written, not read or mixed up with another of its kind shows.
        for (const SettingRow& row : settingRows()) {
            ++n;
            switch (row.kind) {
            case SettingKind::Switch:
            // A switch and a choice both keep their state in a bool, so flipping it is enough for
            // either.
            case SettingKind::Choice: s.*row.flag = !(s.*row.flag); break;
            // The blank at the end checks that a quoted value is not trimmed.
            case SettingKind::Text: s.*row.text = QString("value %1 with blanks ").arg(n); break;
            // Above 2147483647 but below 4294967295, so reading it as a signed 32-bit number would
            // fail.
            case SettingKind::Number: s.*row.number = 4000000000u + n; break;
            }
        }
        QVERIFY(writeIni(written.state));

        // A second fixture has fresh defaults and another program folder, so the values compared
        // below can come from the file alone.
        Fixture read;
        read.writeFile(written.fileBytes());
        readIni(read.state, read.host);
        const Settings& r = read.state.settings;
        QCOMPARE(r.backup_timer, s.backup_timer);
        QCOMPARE(r.mess_defaultsys, s.mess_defaultsys);
        QCOMPARE(r.fonts, s.fonts);
        for (const SettingRow& row : settingRows()) {
            // A row is compared through those of its member pointers that are set; a null one must
            // not be dereferenced.
            if (row.flag)
                QVERIFY2(r.*row.flag == s.*row.flag, row.key);
            if (row.text)
                QVERIFY2(r.*row.text == s.*row.text, row.key);
            if (row.number)
                QVERIFY2(r.*row.number == s.*row.number, row.key);
        }
        QVERIFY(read.host.messages.isEmpty());
    }

    void olderFileWithCapitalsUnquotedValuesAndRepeatedKeys()
    {
        Fixture f;
        // Keys match in any case, LF alone ends a line as well as CR LF, and one blank or TAB is
        // enough between key and value. Unknown keys and blank lines are passed over without a
        // message.
        f.writeFile("BACKUP_TIMER 2\n"
                    "Editor_TabWidth\t12\n"
                    "MESS_CMD_OPTIONS -nowindow -other\n"
                    "mess_defaultsys coco3\n"
                    "mess_defaultsys\t\t\"coco2\"\n"
                    "COLORED_TABS Yes\n"
                    "colored_tabs\tNo\n"
                    "Multirow_Tabs NO\n"
                    "printer_tabwidth 5\r\n"
                    "printer_tabwidth abc\r\n"
                    "help_path\n"
                    "no_such_key \"value\"\n"
                    "\n"
                    "   \n"
                    "Code_Editor_Font -9,0,0,0,700,0,0,0,0,0,0,0,0,Liberation Mono\n");
        readIni(f.state, f.host);
        const Settings& s = f.state.settings;
        QCOMPARE(s.backup_timer, 2u);
        QCOMPARE(s.editor_tabwidth, 12u);
        QCOMPARE(s.mess_cmd_options, QString("-nowindow")); // unquoted: its first word
        QCOMPARE(s.mess_defaultsys, QString("coco2")); // the last occurrence wins
        QCOMPARE(s.colored_tabs, false);
        QCOMPARE(s.multirow_tabs, false);
        QCOMPARE(s.printer_tabwidth, 5u); // a later bad number changes nothing
        QCOMPARE(s.help_path, f.dir.path() + "/Help"); // a key alone is ignored
        // QVERIFY returns if no font was read, so the dereferences below are not reached without
        // one.
        QVERIFY(s.fonts[int(FontRole::Code)]);
        QCOMPARE(
            s.fonts[int(FontRole::Code)]->faceName, QString("Liberation")); // unquoted: first word
        // The blank in the face name ends the unquoted value after its 14th field, so the numbers
        // are complete and no problem is reported.
        QCOMPARE(s.fonts[int(FontRole::Code)]->weight, 700u);
        QVERIFY(f.host.messages.isEmpty());
    }

    void missingFileKeepsEveryDefaultAndSaysNothing()
    {
        Fixture f;
        // Having no file is not an error and brings no message, unlike something unreadable under
        // its name.
        readIni(f.state, f.host);
        QVERIFY(f.host.messages.isEmpty());
        QVERIFY(writeIni(f.state));
        QCOMPARE(f.fileBytes(), f.defaultFile());
    }

    // A program folder copied elsewhere: its settings name the old folders. Those that are
    // not there and have a folder of their name here are taken from here, and the readout
    // says so once; a folder that is there, or has no namesake here, stays as written.
    void foldersOfAMovedProgramFolderAreFoundInTheNewOne()
    {
        Fixture f;
        QTemporaryDir old;
        // Projects and Assemblers exist in the new folder and are taken from there. Help still
        // exists at its old place and stays. Media is in neither, so it stays as written too.
        QVERIFY(QDir(f.dir.path()).mkpath("Projects"));
        QVERIFY(QDir(f.dir.path()).mkpath("Assemblers"));
        QVERIFY(QDir(old.path()).mkpath("Help"));
        const QByteArray gone = "/nowhere/zephra-copied-from";
        f.writeFile("projects_path\t\t\"" + gone +
            "/Projects\"\r\n"
            "assemblers_path\t\t\"" +
            gone +
            "/Assemblers\"\r\n"
            "help_path\t\t\"" +
            old.path().toLocal8Bit() +
            "/Help\"\r\n"
            "media_path\t\t\"" +
            gone + "/Media\"\r\n");
        readIni(f.state, f.host);
        QCOMPARE(f.state.settings.projects_path, f.dir.filePath("Projects"));
        QCOMPARE(f.state.settings.assemblers_path, f.dir.filePath("Assemblers"));
        QCOMPARE(f.state.settings.help_path, old.path() + "/Help");
        QCOMPARE(f.state.settings.media_path, QString(gone + "/Media"));
        // Two folders are replaced, yet the notice appears once, followed by a line for each with
        // its old and new path.
        QCOMPARE(f.host.printed.count("copied or moved"), 1);
        QVERIFY2(f.host.printed.contains("projects_path: " + gone + "/Projects -> " +
                     f.dir.filePath("Projects").toLocal8Bit()),
            f.host.printed.constData());
        QVERIFY(!f.host.printed.contains("media_path"));
    }

    // Whatever else stands under the name is not read, and is named: the
    // defaults are about to be written over it.
    void somethingElseUnderTheNameIsNamedAndNotRead_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        // Reading /dev/zero never comes to an end, so the kind of file has to be checked before
        // its content is read.
        QTest::newRow("a link to /dev/zero") << "zero"
                                             << "it is not a regular file";
#ifdef Q_OS_UNIX
        // Opening a pipe for reading normally blocks until somebody writes to it, so without the
        // check this row would hang.
        QTest::newRow("a pipe") << "pipe"
                                << "it is not a regular file";
#endif
        QTest::newRow("a folder") << "folder"
                                  << "it is not a regular file";
        // 5 << 20 is 5242880 bytes, over the limit of 4 MB. The first line is a valid setting of
        // 12, so a file read in part would show in the tab width.
        QTest::newRow("a file of 5 MB") << "large"
                                        << "it is larger than 4 MB";
    }
    void somethingElseUnderTheNameIsNamedAndNotRead()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        Fixture f;
        if (what == "zero")
            QVERIFY(QFile::link("/dev/zero", f.iniPath()));
#ifdef Q_OS_UNIX
        else if (what == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(f.iniPath()).constData(), 0600), 0);
#endif
        else if (what == "folder")
            QVERIFY(QDir().mkdir(f.iniPath()));
        else
            f.writeFile("editor_tabwidth\t\"12\"\r\n" + QByteArray(5 << 20, '#'));
        readIni(f.state, f.host);
        // 8 is the built-in default, so nothing was taken from what stands under the name.
        QCOMPARE(f.state.settings.editor_tabwidth, 8u);
        QCOMPARE(f.host.messages.size(), 1);
        QCOMPARE(f.host.messages[0].caption, QString("Error"));
        // The parts of the message are separated by a lone CR, not by LF.
        QCOMPARE(f.host.messages[0].text,
            "The settings file\r" + f.iniPath() + "\rwas not read: " + reason + ".");
    }

    // The settings file is written in the program folder only: a link under
    // its name that leads out of it (to a file elsewhere, or to nothing) is
    // left alone, and so is what it leads to.
    void notWrittenThroughALinkLeadingOut_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("a link to a file elsewhere") << false;
        QTest::newRow("a dangling link") << true;
    }
    void notWrittenThroughALinkLeadingOut()
    {
        QFETCH(bool, dangling);
        Fixture f;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("passwd");
        if (!dangling)
            putFile(target, "root:x:0:0\n");
        QVERIFY(QFile::link(target, f.iniPath()));
        QString reason;
        QVERIFY(!writeIni(f.state, &reason));
        // The reason is compared in full, so changing its wording in the program means changing it
        // here.
        QCOMPARE(reason,
            QString("it is a link that leads out of its folder; the link was left as it is"));
        QCOMPARE(QFileInfo(f.iniPath()).symLinkTarget(), target);
        // Writing through a dangling link would create its target, so that target must still be
        // missing. An existing one must keep its content.
        if (dangling)
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(fileBytes(target), QByteArray("root:x:0:0\n"));
    }

    void leftoversOfKilledWritesGo()
    {
        Fixture f;
        putFile(f.dir.filePath("zephra.ini.QwErTy"), "cut off");
        putFile(f.dir.filePath("zephra.ini.old"), "the user's");
        // The result holds bare file names, not paths. The ending ".old" does not have the six
        // letters of a temporary name, so that file stays.
        QCOMPARE(removeLeftoverSettingsSaves(f.dir.path()), QStringList{"zephra.ini.QwErTy"});
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"zephra.ini.old"});
    }

    void onlyTheOneFileNameIsRead()
    {
        Fixture f;
        // Where the file system tells upper from lower case this is a different file, and its 12
        // must not be read.
        QFile other(f.dir.filePath("Zephra.ini"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("editor_tabwidth \"12\"\r\n");
        other.close();
        readIni(f.state, f.host);
        QCOMPARE(f.state.settings.editor_tabwidth, 8u);
    }

    void yesNo_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << QByteArray("\"Yes\"") << true;
        QTest::newRow("Y") << QByteArray("Y") << true;
        QTest::newRow("y") << QByteArray("y") << true;
        // The rows fit a simple rule: a value that begins with y or Y means yes, and everything
        // else means no, even "true" and "1".
        QTest::newRow("yessir") << QByteArray("yessir") << true;
        QTest::newRow("empty") << QByteArray("\"\"") << false;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("1") << QByteArray("1") << false;
        // Quotes keep the blank, so the value begins with a blank and not with y.
        QTest::newRow("blank before yes") << QByteArray("\" yes\"") << false;
    }
    void yesNo()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, yes);
        // A switch and a choice row whose defaults are yes and no, so both answers show.
        Fixture f;
        f.writeFile("load_greetings " + value + "\r\nmess_scan50 " + value + "\r\n");
        readIni(f.state, f.host);
        QCOMPARE(f.state.settings.load_greetings, yes);
        QCOMPARE(f.state.settings.mess_scan50, yes);
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<uint>("tabWidth");
        QTest::newRow("quoted") << QByteArray("\"12\"") << 12u;
        QTest::newRow("zero") << QByteArray("0") << 0u;
        QTest::newRow("largest") << QByteArray("4294967295") << 4294967295u;
        // One more than the largest 32-bit value. It must neither wrap round to 0 nor be cut to
        // the maximum, but leave the default of 8.
        QTest::newRow("over 32 bits: unchanged") << QByteArray("4294967296") << 8u;
        QTest::newRow("negative: unchanged") << QByteArray("-1") << 8u;
        QTest::newRow("letters: unchanged") << QByteArray("abc") << 8u;
        // The whole value has to be a number; the leading 12 is not taken on its own.
        QTest::newRow("trailing letters: unchanged") << QByteArray("12abc") << 8u;
        QTest::newRow("empty: unchanged") << QByteArray("\"\"") << 8u;
        QTest::newRow("blanks inside quotes: unchanged") << QByteArray("\" 12\"") << 8u;
    }
    void numbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(uint, tabWidth);
        Fixture f;
        f.writeFile("editor_tabwidth " + value + "\r\nbackup_timer " + value + "\r\n");
        readIni(f.state, f.host);
        QCOMPARE(f.state.settings.editor_tabwidth, tabWidth);
        // No row gives 8 as a valid number, so 8 means the value was refused. backup_timer then
        // keeps its own default of 0.
        QCOMPARE(f.state.settings.backup_timer, tabWidth == 8u ? 0u : tabWidth);
    }

    void fontsAreTakenEvenWhenBad()
    {
        Fixture f;
        // The first string is complete, with 1 in the italic field. The second has 13 fields and
        // no face name. The third breaks off after five, and its x is read as weight 0. The last
        // two each report a problem but still set the font.
        f.writeFile("hex_editor_font \"-12,0,0,0,400,1,0,0,0,0,0,0,0,Hex Face\"\r\n"
                    "readout_font \"-11,0,0,0,300,0,0,0,0,0,0,0,0\"\r\n"
                    "text_editor_font \"-10,0,0,0,x\"\r\n");
        readIni(f.state, f.host);
        const auto& fonts = f.state.settings.fonts;
        // A role the file does not name stays without a font.
        QVERIFY(!fonts[int(FontRole::Code)]);
        QCOMPARE(fonts[int(FontRole::Hex)]->faceName, QString("Hex Face"));
        QCOMPARE(fonts[int(FontRole::Hex)]->italic, uint8_t(1));
        QCOMPARE(fonts[int(FontRole::Readout)]->height, -11);
        QVERIFY(fonts[int(FontRole::Readout)]->faceName.isEmpty());
        QCOMPARE(fonts[int(FontRole::Text)]->height, -10);
        QCOMPARE(fonts[int(FontRole::Text)]->weight, 0u);
        QCOMPARE(f.host.problems(), (QStringList{kBadFont, kBadFont}));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected"); // "key=value" pairs of the file written back
        QTest::addColumn<int>("fontProblems");

        // A fixed seed gives the same garbage on every run, so a failure can be repeated.
        QRandomGenerator random(20240501);
        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        for (char& c : garbage)
            c = char(random.bounded(256));
        // A line break before each valid line ends the garbage there. printer_tabwidth is not in
        // the file and must still have its default of 8.
        QTest::newRow("binary garbage around valid lines")
            << garbage + "\neditor_tabwidth \"12\"\r\n" + garbage + "\nmess_throttle yes\n" +
                garbage
            << QStringList{"editor_tabwidth=12", "mess_throttle=yes", "printer_tabwidth=8"} << 0;

        const QByteArray longLine(100000, 'x');
        QTest::newRow("a 100,000-character line does not disturb its neighbours")
            << "printer_tabwidth 6\r\n" + longLine + "\r\nmess_defaultsys \"coco1\"\r\n"
            << QStringList{"printer_tabwidth=6", "mess_defaultsys=coco1"} << 0;
        QTest::newRow("a 100,000-character value is not taken")
            << "help_path \"" + longLine + "\"\r\neditor_tabwidth 9\r\n"
            << QStringList{"help_path=<P>/Help", "editor_tabwidth=9"} << 0;
        QTest::newRow("a key of 100,000 characters is unknown")
            << longLine + " 5\r\neditor_tabwidth 9\r\n"
            << QStringList{"editor_tabwidth=9"} << 0;

        // A value without a closing quote runs to the end of its line, without the CR. In the last
        // line the value ends at the second quote and the rest is ignored. An empty text is taken,
        // unlike an empty number.
        QTest::newRow("unbalanced quotes end at the line end")
            << QByteArray(
                   "asm_extensions \".s .x\r\nbin_extensions \"\r\ntxt_extensions \".t\" \"\r\n")
            << QStringList{"asm_extensions=.s .x", "bin_extensions=", "txt_extensions=.t"} << 0;

        const QByteArray path511(511, 'p');
        QTest::newRow("a path of 511 characters fills its capacity and is taken")
            << "projects_path \"" + path511 + "\"\r\n"
            << QStringList{"projects_path=" + QString(path511)} << 0;
        // A value that is too long is refused whole and not cut to 511 characters, so the default
        // path stays.
        QTest::newRow("a path of 512 characters is over capacity and not taken")
            << "projects_path \"" + path511 + "p\"\r\n"
            << QStringList{"projects_path=<P>/Projects"} << 0;
        // Both lines name the same key. The second is refused, so the 31 characters of the first
        // remain.
        QTest::newRow("a system name of 31 characters is taken, 32 is not")
            << "mess_defaultsys \"" + QByteArray(31, 's') + "\"\r\nmess_defaultsys \"" +
                QByteArray(32, 't') + "\"\r\n"
            << QStringList{"mess_defaultsys=" + QString(31, 's')} << 0;
        QTest::newRow("an extension list of 128 characters is not taken")
            << "asm_extensions \"" + QByteArray(128, 'e') + "\"\r\n"
            << QStringList{"asm_extensions=.asm .src .as9 .a"} << 0;

        // With 13 fields the face name is missing, which is the one problem expected, and the font
        // is written back with a comma at its end. Of the 30 fields the first 14 are used and the
        // other 16 dropped without a message.
        QTest::newRow("font strings of 13 and 30 fields")
            << QByteArray("code_editor_font \"-13,0,0,0,300,0,0,0,0,0,0,0,0\"\r\n"
                          "hex_editor_font "
                          "\"-13,0,0,0,300,0,0,0,0,0,0,0,0,Mono,1,2,3,4,5,6,7,8,9,10,11,12,"
                          "13,14,15,16\"\r\n")
            << QStringList{"code_editor_font=-13,0,0,0,300,0,0,0,0,0,0,0,0,",
                   "hex_editor_font=-13,0,0,0,300,0,0,0,0,0,0,0,0,Mono"}
            << 1;
        // Unlike a path, a long face name is cut to 31 characters and still taken, without a
        // problem being reported.
        QTest::newRow("a face name over 31 characters is cut")
            << "text_editor_font \"-13,0,0,0,300,0,0,0,0,0,0,0,0," + QByteArray(40, 'F') + "\"\r\n"
            << QStringList{"text_editor_font=-13,0,0,0,300,0,0,0,0,0,0,0,0," + QString(31, 'F')}
            << 0;

        // The length of 21 has to be given because the value holds a NUL, at which a plain C
        // string would end. The CR inside the quotes does not end the line.
        QTest::newRow("control characters and single bytes in a value round-trip")
            << QByteArray("media_path \"a\x01\xff\r\x00z\"\r\n", 21)
            << QStringList{"media_path=" + QString::fromLatin1("a\x01\xff\r") + QChar(0) + "z"}
            << 0;
    }
    void badInput()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QFETCH(int, fontProblems);

        Fixture f;
        const QByteArray written = f.readAndWriteBack(file);
        QCOMPARE(f.host.problems(), QStringList(fontProblems, kBadFont));

        const QHash<QString, QString> values = valuesOf(written);
        // Checked before the keys, so a malformed file fails with the message that names the bad
        // line.
        QCOMPARE(values.value("<error>"), QString());
        // Every key of the defaults is written once, whatever the file held.
        const QHash<QString, QString> defaults = valuesOf(f.defaultFile());
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            QVERIFY2(values.contains(it.key()), qPrintable(it.key()));
        for (const QString& pair : expected) {
            const QString key = pair.section('=', 0, 0);
            // Everything after the first "=" is the value, so a value may itself contain one.
            const QString value = pair.section('=', 1).replace("<P>", f.dir.path());
            QCOMPARE(values.value(key, "<missing>"), value);
        }
        // What was written reads back to the same settings.
        Fixture again;
        // This fixture has another program folder, while the file names folders of the first. They
        // exist in neither, so none is replaced and the bytes must come out the same.
        QCOMPARE(again.readAndWriteBack(written), written);
        // The problem count repeats because a face name missing at first is now written as an
        // empty 14th field, which is reported again.
        QCOMPARE(again.host.problems(), QStringList(fontProblems, kBadFont));
    }

    void valuesAreWrittenBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("line");
        // The byte 0xE9 before the closing quote is not valid UTF-8, so decoding the file as UTF-8
        // alone would lose it.
        QTest::newRow("a Windows text with an accent")
            << QByteArray("mess_cmd_options\t\t\"-window caf\xe9\"\r\n");
        QTest::newRow("every byte from 0x80 up") << [] {
            QByteArray high;
            for (int b = 0x80; b <= 0xFF; ++b)
                high += char(b);
            return "media_path\t\t\"" + high + "\"\r\n";
        }();
        QTest::newRow("a folder in another script, as UTF-8")
            << QByteArray("projects_path\t\t\"/home/\xd0\x94\xd0\xb8\xd0\xbc\xd0\xb0\"\r\n");
        // 0xC3 0xA9 is also the UTF-8 form of one accented letter. Whichever way it is decoded,
        // the same two bytes have to be written again.
        QTest::newRow("UTF-8-looking Latin-1 stays Latin-1")
            << QByteArray("mess_cmd_options\t\t\"\xc3\xa9t\xc3\xa9\"\r\n");
    }
    void valuesAreWrittenBackByteForByte()
    {
        QFETCH(QByteArray, line);
        Fixture f;
        // The file is written again at every start: one start must not change it.
        const QByteArray once = f.readAndWriteBack(line);
        // The written file holds all the other settings too, so the line is looked for inside it.
        QVERIFY2(once.contains(line), once.constData());
        QCOMPARE(f.readAndWriteBack(once), once);
    }

    void unwritableFolderFailsQuietly()
    {
        Fixture f;
        f.state.tools.program_folder = f.dir.filePath("missing/folder");
        QVERIFY(!writeIni(f.state));
        // With no program folder the write must fail and not fall back to the current folder.
        f.state.tools.program_folder.clear();
        QVERIFY(!writeIni(f.state));
        readIni(f.state, f.host);
        QVERIFY(f.host.messages.isEmpty());
        // A failed write must not create the missing folder or leave a file behind.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{});
    }

    void writingReplacesTheWholeOldFile()
    {
        Fixture f;
        // The old file is far longer than the new one, so a tail left from it would show. The
        // unknown key is not carried over.
        f.writeFile(QByteArray(100000, '#') + "\r\nunknown_key \"kept?\"\r\n");
        QVERIFY(writeIni(f.state));
        QCOMPARE(f.fileBytes(), f.defaultFile());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the test class is defined in this source file.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "test_settingsfile.moc"
