/*
 * Small ini files are written into a temporary folder, configureEmulatorIni is run on them, and
 * three results are compared: the bytes of the file, the bytes of its "_bak" copy and the text the
 * RecordingHost collected. The rules beneath that call, which lines are media lines, where the
 * folder lies and which system names are accepted, are checked directly on their functions without
 * touching the disk. Qt Test runs a slot once for each row of the "_data" slot of the same name.
 * Each run makes its own folder, host or settings, so the tests share no state and may run in any
 * order.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <core/emulator/emulatorini.h>
#include <core/emulator/emulatorpaths.h>
#include <core/settings/settings.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The readout ends its lines with a carriage return, so the leading one here leaves an empty line
// after whatever was printed before. The tests compare this text byte for byte, so a change of
// wording in the program must be made here too.
const QByteArray kProblem =
    "\rThere was a problem accessing the M.E.S.S. 'ini' folder or a file within.\r"
    "Make sure your M.E.S.S. paths are set correctly and that the .ini files are not read-only.\r";

} // namespace

// The emulator's per-system configuration file: remembered media commented
// out, the file as it was kept as the backup, and problems reported in the
// readout without stopping the launch that follows.
class EmulatorIniTest : public QObject {
    Q_OBJECT
private slots:
    // A media line is known by its first word, which must start in the first column. It gets "# "
    // in front and is otherwise left alone.
    void mediaLinesAreCommentedOut_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("a cartridge line") << QByteArray("cartridge C:\\roms\\game.rom\r\n")
                                          << QByteArray("# cartridge C:\\roms\\game.rom\r\n");
        // The word is matched without regard to capitals, but the line keeps the spelling it had.
        QTest::newRow("floppydisk in mixed capitals")
            << QByteArray("FloppyDisk disk1.dsk\r\n") << QByteArray("# FloppyDisk disk1.dsk\r\n");
        // The rewrite happens at each launch, so a second pass must find nothing to do; otherwise
        // the line would gain another mark every time.
        QTest::newRow("already a comment: not changed again")
            << QByteArray("# floppydisk a.dsk\r\n") << QByteArray("# floppydisk a.dsk\r\n");
        QTest::newRow("a number sign directly before floppydisk stays")
            << QByteArray("#floppydisk a.dsk\r\n") << QByteArray("#floppydisk a.dsk\r\n");
        // Line ends are made uniform on the way: a lone LF becomes CR LF, and the last line, which
        // has no end at all, gets one.
        QTest::newRow("other lines unchanged, every line ends with CR LF")
            << QByteArray("rompath roms\nfloppydisk x\nthrottle 1")
            << QByteArray("rompath roms\r\n# floppydisk x\r\nthrottle 1\r\n");
        QTest::newRow("a blank before the word is no media line")
            << QByteArray(" cartridge x\r\n") << QByteArray(" cartridge x\r\n");
        // A single byte 0xE9 is not valid UTF-8, so a detour through a UTF-8 string would damage
        // it. In these literals the character after \xe9 must not be a hex digit, because C++
        // would take it into the escape; "m" and "." end it.
        QTest::newRow("bytes from 0x80 up stay as they are")
            << QByteArray("rompath C:\\Jeux\\\xe9mu\r\ncartridge caf\xe9.rom\r\n")
            << QByteArray("rompath C:\\Jeux\\\xe9mu\r\n# cartridge caf\xe9.rom\r\n");
        // An unfinished last line gets a CR LF, but no text at all is not taken for such a line.
        QTest::newRow("an empty file stays empty") << QByteArray() << QByteArray();
    }
    void mediaLinesAreCommentedOut()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QCOMPARE(commentOutMediaLines(before), after);
    }

    void rewritesTheFileAndKeepsTheBackup()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("coco3h.ini");
        // The line is 708 bytes long: 8 for the word and its blank, then 700 letters.
        const QByteArray longLine = "rompath " + QByteArray(700, 'r');
        // The line ends are mixed on purpose: two LF, then one CR LF. The backup below therefore
        // shows that it too is written with CR LF throughout, though its media lines are still
        // active.
        putFile(file, "cartridge old.rom\n" + longLine + "\nfloppydisk old.dsk\r\n");
        RecordingHost host;
        QVERIFY(configureEmulatorIni(dir.path(), "coco3h", host, '/'));
        // On success this one line is the whole readout. It is compared before the second call,
        // which uses the same host.
        QCOMPARE(host.printed, QByteArray("Configuring 'coco3h'\r"));
        // A line longer than any buffer is kept whole, not broken in two.
        QCOMPARE(fileBytes(file + "_bak"),
            "cartridge old.rom\r\n" + longLine + "\r\nfloppydisk old.dsk\r\n");
        QCOMPARE(
            fileBytes(file), "# cartridge old.rom\r\n" + longLine + "\r\n# floppydisk old.dsk\r\n");

        // The next launch backs up the file as it is now and changes nothing more.
        QVERIFY(configureEmulatorIni(dir.path(), "coco3h", host, '/'));
        // The backup reaches back one launch only: after the second call the active media lines
        // are gone from it as well.
        QCOMPARE(fileBytes(file + "_bak"), fileBytes(file));
        QCOMPARE(
            fileBytes(file), "# cartridge old.rom\r\n" + longLine + "\r\n# floppydisk old.dsk\r\n");
    }

    // An emulator without a configuration of the machine (no ini folder, as
    // Debian's MAME has, or no file for the system) remembers no media: the
    // start says nothing of it and writes nothing, not even the folder.
    void nothingToRewriteIsNoProblem_data()
    {
        // The column only tells the test how to prepare the folder; the expected outcome is the
        // same for both rows but for the folder itself.
        QTest::addColumn<QString>("how");
        QTest::newRow("no such folder") << "no folder";
        QTest::newRow("no file for the system") << "no file";
    }
    void nothingToRewriteIsNoProblem()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        // The temporary folder exists, but "ini" inside it does not until the test makes it.
        const QString folder = dir.filePath("ini");
        if (how == "no file")
            QDir().mkpath(folder);
        RecordingHost host;
        // The result is false here too, so false means that nothing was rewritten, not that
        // something went wrong. Only the readout tells the two apart: here it lacks the problem
        // text.
        QVERIFY(!configureEmulatorIni(folder, "coco3h", host, '/'));
        QCOMPARE(host.printed, QByteArray("Configuring 'coco3h'\r"));
        // The folder may exist only where the test made it itself.
        QCOMPARE(QDir(folder).exists(), how == "no file");
        QVERIFY(!QFileInfo::exists(folder + "/coco3h.ini"));
        QVERIFY(!QFileInfo::exists(folder + "/coco3h.ini_bak"));
    }

    // The rows are of two kinds: a folder or name that is refused outright, and a file that the
    // system will not let be written.
    void problemsGoToTheReadout_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("how");
        QTest::newRow("the folder is a file") << "coco3h"
                                              << "folder is a file";
        QTest::newRow("a read-only file") << "coco3h"
                                          << "read-only";
        QTest::newRow("a read-only backup") << "coco3h"
                                            << "read-only backup";
        // Joined to the folder, this name would lead to the coco3h.ini beside "ini", which the
        // test fills so that a write there would show.
        QTest::newRow("a system name leading out of the folder") << "../coco3h"
                                                                 << "";
        QTest::newRow("a system name with a separator") << "sub/coco3h"
                                                        << "";
    }
    // Media lines stand in every file a wrong path could reach, so a rewrite in the wrong place
    // would change its content and be caught.
    void problemsGoToTheReadout()
    {
        QFETCH(QString, system);
        QFETCH(QString, how);
        QTemporaryDir dir;
        QString folder = dir.filePath("ini");
        // This makes "ini" and "ini/sub" in one go; the second is where the name with a separator
        // would lead.
        QDir().mkpath(folder + "/sub");
        const QByteArray content = "floppydisk a.dsk\r\n";
        // Files a name read from a project must not reach.
        putFile(dir.filePath("coco3h.ini"), content);
        putFile(folder + "/sub/coco3h.ini", content);
        putFile(folder + "/coco3h.ini", content);
        // From here on the folder variable names a regular file. Unlike a folder that is missing,
        // this counts as a problem.
        if (how == "folder is a file")
            folder = dir.filePath("coco3h.ini");
        // Left empty, it also selects the expected readout further down: the bare problem text,
        // without the name of a file or a reason.
        QString readOnly;
        if (how == "read-only")
            readOnly = folder + "/coco3h.ini";
        if (how == "read-only backup") {
            readOnly = folder + "/coco3h.ini_bak";
            // The backup has to exist before its permissions can be taken away.
            putFile(readOnly, "old\r\n");
        }
        if (!readOnly.isEmpty()) {
            QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
            if (QFileInfo(readOnly).isWritable())
                QSKIP("The file stays writable for this user (root?), so nothing can refuse the "
                      "rewrite.");
        }

        RecordingHost host;
        QVERIFY(!configureEmulatorIni(folder, system, host, '/'));
        if (readOnly.isEmpty()) {
            QCOMPARE(host.printed, "Configuring '" + system.toLatin1() + "'\r" + kProblem);
        } else {
            // The reason between these two parts comes from the system and differs between
            // platforms, so only the start and the end are fixed.
            const QByteArray start = "Configuring '" + system.toLatin1() + "'\r" +
                "\rCould not write " + QDir::toNativeSeparators(readOnly).toLatin1() + ":\r";
            QVERIFY2(host.printed.startsWith(start), host.printed.constData());
            QVERIFY2(host.printed.endsWith(kProblem), host.printed.constData());
            // A total longer than both fixed parts together leaves at least one byte for the
            // reason.
            QVERIFY2(host.printed.size() > start.size() + kProblem.size(), "the reason is told");
        }
        // A problem with the ini file must not raise a message to the user, because the launch
        // carries on.
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(fileBytes(dir.filePath("coco3h.ini")), content);
        QCOMPARE(fileBytes(dir.filePath("ini/sub/coco3h.ini")), content);
        // With a read-only backup this proves the order of the work: if the backup cannot be
        // written, the system file is not touched. The condition is needed because in the first
        // row the folder variable no longer names a folder.
        if (how == "read-only" || how == "read-only backup")
            QCOMPARE(fileBytes(folder + "/coco3h.ini"), content);
    }

    // The backup and the system file are written in the ini folder, never
    // through a link under their names that leads out of it; the link and
    // what it leads to stay as they were, and the readout says why.
    void noWriteThroughALinkLeadingOut_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::newRow("the backup") << "coco3h.ini_bak";
        QTest::newRow("the system file") << "coco3h.ini";
    }
    void noWriteThroughALinkLeadingOut()
    {
        QFETCH(QString, linked);
        QTemporaryDir dir;
        // A second temporary folder makes sure that the target really lies outside the ini folder.
        QTemporaryDir elsewhere;
        const QByteArray content = "floppydisk a.dsk\r\n";
        const QString target = elsewhere.filePath("precious");
        putFile(target, content);
        // Without a system file there would be nothing to back up and the linked backup would
        // never be tried. In the other row the link itself stands for the system file.
        if (linked == "coco3h.ini_bak")
            putFile(dir.filePath("coco3h.ini"), content);
        QVERIFY(QFile::link(target, dir.filePath(linked)));
        RecordingHost host;
        QVERIFY(!configureEmulatorIni(dir.path(), "coco3h", host, '/'));
        // This reason is the program's own wording, so the whole readout can be compared exactly.
        QCOMPARE(host.printed,
            "Configuring 'coco3h'\r\rCould not write " +
                QDir::toNativeSeparators(dir.filePath(linked)).toLocal8Bit() +
                ":\rit is a link that leads out of its folder; the link was left as it is" +
                kProblem);
        QCOMPARE(fileBytes(target), content);
        // Replacing the link with an ordinary file of the same content would pass the comparisons
        // of bytes; only this one would notice.
        QCOMPARE(QFileInfo(dir.filePath(linked)).symLinkTarget(), target);
        QCOMPARE(fileBytes(dir.filePath("coco3h.ini")), content);
    }

    // A system file that is a pipe (which would be waited on for ever) or
    // is far too large is not read: the launch goes on, the readout names the
    // file. (No link to a device here: a fault that went on to write would
    // replace the device.)
    void aSystemFileThatIsNoFileIsNotRead_data()
    {
        // The pipe row exists only on Unix, where mkfifo does. A true value selects the large file
        // instead.
        QTest::addColumn<bool>("large");
        QTest::addColumn<QByteArray>("reason");
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << false << QByteArray("it is not a regular file");
#endif
        QTest::newRow("a file of 5 MB") << true << QByteArray("it is larger than 4 MB");
    }
    void aSystemFileThatIsNoFileIsNotRead()
    {
        QFETCH(bool, large);
        QFETCH(QByteArray, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath("coco3h.ini");
        // 5 << 20 is 5242880 bytes, above the limit of 4 MB that the readout names.
        if (large)
            putFile(file, QByteArray(5 << 20, '#'));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        RecordingHost host;
        QVERIFY(!configureEmulatorIni(dir.path(), "coco3h", host, '/'));
        QCOMPARE(host.printed,
            "Configuring 'coco3h'\r\rCould not read " +
                QDir::toNativeSeparators(file).toLocal8Bit() + ":\r" + reason + kProblem);
        // The file is refused before a backup is begun, so no partial copy is left behind.
        QVERIFY(!QFileInfo::exists(file + "_bak"));
    }

    // The separator is handed in rather than taken from the platform, so Windows paths can be
    // checked on any system.
    void theFolderOfTheSystemFiles_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("iniPath");
        QTest::addColumn<QString>("file");
        // With no ini path set, the program's name is cut off and "ini" is put in its place.
        QTest::newRow("beside the Windows program") << "\\"
                                                    << "C:\\mess\\messgui.exe"
                                                    << ""
                                                    << "C:\\mess\\ini\\coco3h.ini";
        // A path that is set is used as it stands: the program's folder plays no part and no "ini"
        // is added.
        QTest::newRow("a folder of its own when set") << "/"
                                                      << "/usr/games/mame"
                                                      << "/home/ann/.mame"
                                                      << "/home/ann/.mame/coco3h.ini";
        // There is no separator at which to cut, so the whole name stays and is used like a
        // folder.
        QTest::newRow("a program without a folder") << "\\"
                                                    << "messgui.exe"
                                                    << ""
                                                    << "messgui.exe\\ini\\coco3h.ini";
    }
    void theFolderOfTheSystemFiles()
    {
        QFETCH(QString, separator);
        QFETCH(QString, program);
        QFETCH(QString, iniPath);
        QFETCH(QString, file);
        Settings s;
        s.mess_backend_pathname = program;
        s.mess_ini_path = iniPath;
        // The column holds a string because that is easy to write in a row; the functions take the
        // single character.
        const QChar sep = separator.at(0);
        QCOMPARE(emulatorSystemFile(emulatorIniFolder(s, sep), "coco3h", sep), file);
        QCOMPARE(emulatorSystemBackup(emulatorIniFolder(s, sep), "coco3h", sep), file + "_bak");
    }

    // A system name becomes part of a file name and an argument of the emulator, so it has to be
    // harmless in both places.
    void plainSystemNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("coco3h") << "coco3h" << true;
        QTest::newRow("underscores") << "coco_fdc" << true;
        QTest::newRow("capitals") << "CoCo3" << true;
        QTest::newRow("empty") << "" << false;
        // A leading hyphen would make the emulator read the name as an option.
        QTest::newRow("an option") << "-autoboot_script" << false;
        QTest::newRow("a blank") << "coco3 -debug" << false;
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("backslash") << "a\\b" << false;
        // An underscore is accepted inside a name, as in "coco_fdc", but not as its first
        // character.
        QTest::newRow("leading underscore") << "_x" << false;
    }
    void plainSystemNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainSystemName(name), plain);
    }
};

// Nothing here opens a window, so a main function without a GUI application is enough. The moc
// file is included because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(EmulatorIniTest)
#include "test_emulatorini.moc"
