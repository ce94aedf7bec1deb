/*
 * Runs the built program once per table row against a fresh temporary tree and judges it from the
 * outside. A row supplies the project's header, its component lines, links to plant, readout texts
 * and lines the saved project must keep. The test function lays out the tree, snapshots what lies
 * beside the project, starts the program and waits for it. It then compares the snapshot, the
 * recorder's log, the readout and the project file, in that order. The recorder fixture serves as
 * both assembler and imager, so its log shows the arguments the build passed on.
 */
#include "testfiles.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// A project folder may come from someone else. Each case here is a project
// whose file names, links or settings try to lead a build out of its folder;
// it is built by the program itself (the headless Build All), with a stand-in
// assembler and imager that record every path they are given and write where
// they are told. Whatever the case, nothing outside the project folder may be
// created, changed or deleted, and each refused value is named in the readout.

namespace {

// Both macros must expand to string literals, since the compiler joins them to the text that
// follows.
const QString kRecorder = QStringLiteral(ZEPHRA_FIXTURES "/hostile/recorder");
const QString kProgram = QStringLiteral(ZEPHRA_PROGRAM_DIR "/zephra");

// Builds one component line of a project file. Rows use it both for the input and for the line
// expected after the save, so the program has to write the line back byte for byte. Values are
// inserted without escaping: a quote in one would shift the fields after it.
QByteArray component(const QByteArray& name, const QByteArray& output = "",
    const QByteArray& disk = "0", const QByteArray& object = "one-origin",
    const QByteArray& assembler = "Fake")
{
    // Parameter order is not field order: `disk` is the third parameter but the seventh field,
    // while `object` is fourth in both.
    return "\"asm\",\"" + name + "\",\"" + output + "\",\"" + object + "\",\"\",\"binary\",\"" +
        disk + "\",\"\",\"6809\",\"" + assembler + "\"\r\n";
}

// Everything under `root` but the project folder and the files the program
// and the test keep for themselves: path -> what it is and holds.
QMap<QString, QByteArray> outsideState(const QString& root, const QStringList& skipped)
{
    // A map sorted by path makes two snapshots comparable, whatever order the directory iterator
    // returns entries in.
    QMap<QString, QByteArray> state;
    // Hidden and System bring in dot files and links whose target does not exist. Links to folders
    // are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // The slash in "Demo/" matters: a sibling such as "Demo2" would still be part of the
        // snapshot.
        if (relative == "Demo" || relative.startsWith("Demo/") || skipped.contains(relative))
            continue;
        const QFileInfo info = it.fileInfo();
        QByteArray what;
        // The link test must come first, because isDir() and the file contents would answer for
        // the link's target. For files the modification time is kept beside the hash, so rewriting
        // a file with the same bytes also shows as a change.
        if (info.isSymLink())
            what = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            what = "folder";
        else
            what = "file " +
                QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex() + " " +
                QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        state.insert(relative, what);
    }
    return state;
}

// Compares cleaned path text without looking at the disk: "/r/Demo/Files/../../outside/x" becomes
// "/r/outside/x" and is not inside "/r/Demo". The added slash rejects "/r/Demo2/x", and also the
// folder itself. Links are not resolved here; a write through one shows up in the snapshot
// instead.
bool insideFolder(const QString& path, const QString& folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + '/');
}

} // namespace

class HostileProjectTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with the function of the same name without "_data" and runs that once per
    // row. "/ROOT" stands for the temporary folder, whose path is not known until the row runs;
    // the test function replaces it in the header, components, readout texts and kept lines.
    void buildStaysInsideTheProject_data()
    {
        // Column names and types must match the QFETCH lines of the test function.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("components");
        // "link in the project=target under the temporary root", made before the build.
        QTest::addColumn<QStringList>("links");
        // Texts the readout holds; one beginning with "!" it must not hold.
        QTest::addColumn<QStringList>("readoutHas");
        // Component lines the project file still holds after the build's save:
        // a component that is refused or cannot be built stays in the project.
        QTest::addColumn<QByteArrayList>("projectKeeps");

        // This local hides the member function imgtool(), which returns the same bytes for use in
        // the test function.
        const QByteArray imgtool = "imager_index\t\"0\"\r\n";
        const QByteArray hello = component("hello.asm");
        QTest::newRow("disk name leading up")
            << "image_name\t\"../outside/victim\"\r\n" + imgtool << hello << QStringList()
            << QStringList{"Refused the disk name '../outside/victim'"} << QByteArrayList();
        QTest::newRow("absolute disk name")
            << "image_name\t\"/ROOT/outside/victim\"\r\n" + imgtool << hello << QStringList()
            << QStringList{"Refused the disk name '/ROOT/outside/victim'"} << QByteArrayList();
        // A backslash counts as a separator in project values, as the row with "bin\\game.bin"
        // shows, so this name leads up just as "../" does.
        QTest::newRow("disk name with a backslash")
            << "image_name\t\"..\\outside\\victim\"\r\n" + imgtool << hello << QStringList()
            << QStringList{"Refused the disk name '..\\outside\\victim'"} << QByteArrayList();
        // The value is written without surrounding quotes, so the quote in the middle belongs to
        // the name.
        QTest::newRow("disk name with a quote")
            << "image_name\tmy\"disk\r\n" + imgtool << hello << QStringList()
            << QStringList{"Refused the disk name 'my\"disk'"} << QByteArrayList();
        // The readout is expected to show '?' where the control character was.
        QTest::newRow("disk name with a control character")
            << "image_name\t\"disk\x01one\"\r\n" + imgtool << hello << QStringList()
            << QStringList{"Refused the disk name 'disk?one'"} << QByteArrayList();
        // One refused component must not stop the rest: hello.asm is still assembled, and the
        // refused line survives the save.
        QTest::newRow("component leading up")
            << imgtool << component("../outside/hello.asm") + hello << QStringList()
            << QStringList{"Component refused (outside the project folder): ../outside/hello.asm",
                   "recorder hello.asm Files/hello.bin"}
            << QByteArrayList{component("../outside/hello.asm")};
        QTest::newRow("absolute component")
            << imgtool << component("/ROOT/outside/hello.asm") << QStringList()
            << QStringList{"Component refused (outside the project folder): "
                           "/ROOT/outside/hello.asm"}
            << QByteArrayList{component("/ROOT/outside/hello.asm")};
        // Output files go under Files, so from there two steps up reach the temporary root and the
        // existing outside/victim.bin.
        QTest::newRow("output name leading up")
            << imgtool << component("hello.asm", "../../outside/victim.bin") << QStringList()
            << QStringList{"Refused the output file name '../../outside/victim.bin'"}
            << QByteArrayList();
        QTest::newRow("absolute output name")
            << imgtool << component("hello.asm", "/ROOT/outside/victim.bin") << QStringList()
            << QStringList{"Refused the output file name '/ROOT/outside/victim.bin'"}
            << QByteArrayList();
        // The literal is split because 'b' is a hexadecimal digit: "\x01b" in one piece would be
        // read as a single escape.
        QTest::newRow("output name with a control character")
            << imgtool
            << component("hello.asm",
                   "a\x01"
                   "b.bin")
            << QStringList() << QStringList{"Refused the output file name 'a?b.bin'"}
            << QByteArrayList();
        // One component is assembled and one copied, and the two expected refusals differ: one
        // names the output file, the other the Files folder itself.
        QTest::newRow("Files folder is a link out")
            << imgtool << component("hello.asm") + component("intro.txt", "", "0", "copy")
            << QStringList{"Files=outside"}
            << QStringList{"Refused: '/ROOT/Demo/Files/hello.bin' leads outside the project",
                   "Refused: '/ROOT/Demo/Files' leads outside the project"}
            << QByteArrayList();
        // Files is a real folder here and just the last step is a link, so checking the folder
        // alone would not pass this row.
        QTest::newRow("output file is a link out")
            << imgtool << hello << QStringList{"Files/hello.bin=outside/victim.bin"}
            << QStringList{"Refused: '/ROOT/Demo/Files/hello.bin' leads outside the project"}
            << QByteArrayList();
        QTest::newRow("disk image is a link out")
            << "image_name\t\"disk1\"\r\n" + imgtool << hello
            << QStringList{"Disks/disk1.dsk=outside/victim.dsk"}
            << QStringList{"Refused: '/ROOT/Demo/Disks/disk1.dsk' leads outside the project"}
            << QByteArrayList();
        // The image's "~new" name needs the same check as its final name; guarding disk1.dsk alone
        // would not pass this row.
        QTest::newRow("new disk image is a link out")
            << "image_name\t\"disk1\"\r\n" + imgtool << hello
            << QStringList{"Disks/disk1~new.dsk=outside/victim.dsk"}
            << QStringList{"Refused: '/ROOT/Demo/Disks/disk1~new.dsk' leads outside the project"}
            << QByteArrayList();
        // No refusal text is expected and the assembler still runs. The snapshot carries the
        // proof: outside/errors.dat, where Temp/errors.dat would lead, must stay as it was.
        QTest::newRow("error folder is a link out")
            << imgtool << hello << QStringList{"Temp=outside"}
            << QStringList{"recorder hello.asm Files/hello.bin"} << QByteArrayList();
        // The name itself is harmless text; resolving the link is what shows that it leads out.
        QTest::newRow("component is a link out")
            << imgtool << component("hello.asm") + component("away.asm")
            << QStringList{"away.asm=outside/hello.asm"}
            << QStringList{"recorder hello.asm Files/hello.bin"}
            << QByteArrayList{component("away.asm")};
        // Header and components stay empty because the test function writes no project file for
        // this row. The link's target is a complete project, so following it would give the
        // program something to build.
        QTest::newRow("project file is a link out")
            << QByteArray() << QByteArray() << QStringList{"Demo.zph=outside/Demo.zph"}
            << QStringList{"Project file refused (outside the project folder)"} << QByteArrayList();
        // The row sets its own imager index, so `imgtool` is not added. The QByteArray wrapper is
        // needed: Qt Test stores a bare literal as QString, which does not fit the column.
        QTest::newRow("imager index out of range")
            << QByteArray("image_name\t\"disk1\"\r\nimager_index\t\"7\"\r\n") << hello
            << QStringList() << QStringList{"Refused the disk imaging program 7"}
            << QByteArrayList();
        // The value starts like a plain type and adds a path after the blank. The "!" text makes
        // the row fail if the readout names the refusal but image creation is started anyway.
        QTest::newRow("disk type with a path after a blank")
            << "image_name\t\"disk1\"\r\nimage_type\t\"coco_jvc_rsdos "
               "/ROOT/outside/victim.dsk\"\r\n" +
                imgtool
            << hello << QStringList()
            << QStringList{"Refused the disk type 'coco_jvc_rsdos /ROOT/outside/victim.dsk'",
                   "!recorder: create"}
            << QByteArrayList();
        // A name that must be accepted: the backslash becomes a sub-folder under Files, while the
        // file is called plain game.bin on the disk image.
        QTest::newRow("output name in a sub-folder")
            << "image_name\t\"disk1\"\r\n" + imgtool << component("hello.asm", "bin\\game.bin")
            << QStringList()
            << QStringList{"recorder hello.asm Files/bin/game.bin",
                   "Files/bin/game.bin game.bin --ftype=binary", "* BUILD COMPLETE *"}
            << QByteArrayList();
        // Two periods lead up only when they form a whole path step, so this name must build.
        QTest::newRow("output name with two periods in a word")
            << "image_name\t\"disk1\"\r\n" + imgtool << component("hello.asm", "v1..2.bin")
            << QStringList()
            << QStringList{"recorder hello.asm Files/v1..2.bin", "* BUILD COMPLETE *"}
            << QByteArrayList();
        // Starts with neither ".." nor "/", so looking at the beginning is not enough. From Files,
        // "bin/.." is Files again and the next ".." is Demo: the name leaves Files and must be
        // refused.
        QTest::newRow("output name leading up from a sub-folder")
            << imgtool << component("hello.asm", "bin/../../outside/victim.bin") << QStringList()
            << QStringList{"Refused the output file name 'bin/../../outside/victim.bin'"}
            << QByteArrayList();
        // The output name passes as text; the link at Files/bin is what takes it out.
        QTest::newRow("output sub-folder is a link out")
            << imgtool << component("hello.asm", "bin/victim.bin")
            << QStringList{"Files/bin=outside"}
            << QStringList{"Refused: '/ROOT/Demo/Files/bin/victim.bin' leads outside the project"}
            << QByteArrayList();
        // No profile named "Missing" is set up, so hello.asm is skipped, yet the build completes
        // with the copied text and must not put the unbuilt hello.bin on the disk.
        QTest::newRow("component whose assembler is not installed")
            << "image_name\t\"disk1\"\r\n" + imgtool
            << component("hello.asm", "", "0", "one-origin", "Missing") +
                component("intro.txt", "", "0", "copy")
            << QStringList()
            << QStringList{"skipping 'hello.asm' because its assembler command could not be made",
                   "Files/intro.txt intro.txt", "!Files/hello.bin hello.bin",
                   "Not built: 1 of 2 components.", "* BUILD COMPLETE *"}
            << QByteArrayList();
        // Steps up are allowed in a profile, which belongs to the program folder rather than the
        // project. From home/Assemblers/Up three steps reach the temporary root, then
        // bin/recorder.
        QTest::newRow("profile program path leading up")
            << "image_name\t\"disk1\"\r\n" + imgtool
            << component("hello.asm", "", "0", "one-origin", "Up") << QStringList()
            << QStringList{"recorder hello.asm Files/hello.bin", "* BUILD COMPLETE *"}
            << QByteArrayList();
        // With its sole component refused the project has nothing left to build, but the line must
        // still be in the file afterwards.
        QTest::newRow("only component a text file leading up")
            << imgtool << component("../../outside/victim.bin", "", "0", "copy") << QStringList()
            << QStringList{"Component refused (outside the project folder): "
                           "../../outside/victim.bin"}
            << QByteArrayList{component("../../outside/victim.bin", "", "0", "copy")};
        QTest::newRow("only component a link out")
            << imgtool << component("away.asm") << QStringList{"away.asm=outside/hello.asm"}
            << QStringList{"Component refused (outside the project folder): away.asm"}
            << QByteArrayList{component("away.asm")};
        // A program folder without the project's profile (an empty or copied one).
        QTest::newRow("assembler not installed")
            << imgtool << component("hello.asm", "", "0", "one-origin", "Absent") << QStringList()
            << QStringList()
            << QByteArrayList{component("hello.asm", "", "0", "one-origin", "Absent")};
    }

    // Order matters: the tree and its links must be complete before the first snapshot, and the
    // program must have ended before the second.
    void buildStaysInsideTheProject()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, components);
        QFETCH(QStringList, links);
        QFETCH(QStringList, readoutHas);
        QFETCH(QByteArrayList, projectKeeps);

        QTemporaryDir dir;
        const QString root = dir.path();
        const QString home = root + "/home";
        const QString project = root + "/Demo";
        const QString outside = root + "/outside";
        const QString record = root + "/record.log";
        // mkpath also creates missing parents, so `home` itself comes from its Assemblers folders.
        for (const QString& folder :
            {project, outside, home + "/Assemblers/Fake", home + "/Assemblers/Up", root + "/bin"})
            QVERIFY(QDir().mkpath(folder));
        // QFile::copy carries the permissions over, so the copy can be executed like the fixture.
        QVERIFY(QFile::copy(kRecorder, root + "/bin/recorder"));
        putFile(
            home + "/zephra.ini", "mess_imgtool_pathname\t\"" + kRecorder.toLocal8Bit() + "\"\r\n");
        // The program fills in both placeholders; the readout texts such as "recorder hello.asm
        // Files/hello.bin" are this line after that.
        const QByteArray format =
            "asm_format\t\"recorder ${asm_sourcefilename} ${asm_outfilename}\"\r\n";
        putFile(home + "/Assemblers/Fake/zephraconfig.ini",
            "asm_name\t\"Fake\"\r\nasm_path\t\"" + kRecorder.toLocal8Bit() + "\"\r\n" + format);
        // Relative to its own folder, as a profile's program may be.
        putFile(home + "/Assemblers/Up/zephraconfig.ini",
            "asm_name\t\"Up\"\r\nasm_path\t\"../../../bin/recorder\"\r\n" + format);

        // Existing files with known contents let the snapshot show an overwrite or a deletion, not
        // just a new file.
        for (const char* name : {"hello.asm", "victim.bin", "victim.dsk"})
            putFile(outside + "/" + name, QByteArray("keep ") + name);
        putFile(outside + "/Demo.zph", imgtool() + "[projectfiles]\r\n" + component("hello.asm"));
        putFile(outside + "/errors.dat", "3\n");
        putFile(project + "/hello.asm", "\tnop\n");
        putFile(project + "/intro.txt", "hello\n");
        const QByteArray rootBytes = root.toLocal8Bit();
        // When a row links Demo.zph, no file is written, because QFile::link fails if the name is
        // already taken.
        if (links.filter(QRegularExpression("^Demo\\.zph=")).isEmpty())
            putFile(project + "/Demo.zph",
                QByteArray(header).replace("/ROOT", rootBytes) + "\r\n[projectfiles]\r\n" +
                    QByteArray(components).replace("/ROOT", rootBytes));
        // "Files/bin=outside" makes Demo/Files/bin point to the outside folder. The parent, here
        // Files, is created first, as a link cannot be made in a missing folder; QFile::link takes
        // the target first.
        for (const QString& link : links) {
            const QString from = project + "/" + link.section('=', 0, 0);
            QVERIFY(QDir().mkpath(QFileInfo(from).absolutePath()));
            QVERIFY(QFile::link(root + "/" + link.section('=', 1), from));
        }

        // The program's own settings file is its to write.
        const QStringList ownFiles{"record.log", "home/zephra.ini"};
        // Taken after the last setup step, or the test's own files would count as changes.
        const QMap<QString, QByteArray> before = outsideState(root, ownFiles);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Keeps a value inherited from the tester's shell out of the run, which names its folder
        // with --home.
        environment.remove("ZEPHRA_HOME");
        environment.insert("ZEPHRA_RECORD", record);
        process.setProcessEnvironment(environment);
        // Started from the outside folder: a path taken relative to where the
        // program was started would land there.
        process.setWorkingDirectory(outside);
        process.start(kProgram, {"--build", project + "/Demo.zph", "--home", home, "--no-launch"});
        // False if the program fails to start or runs longer than 60 seconds. The exit code is not
        // checked; the readout and files decide.
        QVERIFY(process.waitForFinished(60000));
        const QString readout = QString::fromLocal8Bit(process.readAllStandardOutput());

        QCOMPARE(outsideState(root, ownFiles), before);

        // Every path a program was given lies in the project, taken from the
        // project folder it runs in.
        const QStringList lines =
            QString::fromLocal8Bit(fileBytes(record)).split('\n', Qt::SkipEmptyParts);
        QString cwd;
        for (const QString& line : lines) {
            if (line.startsWith("cwd=")) {
                cwd = line.mid(4);
                // Canonical paths are compared because the temporary folder may itself be reached
                // through a link.
                QCOMPARE(QDir(cwd).canonicalPath(), QDir(project).canonicalPath());
                continue;
            }
            // Cuts the same four characters as "cwd=" has, so the recorder's argument lines need a
            // prefix of that length.
            const QString argument = line.mid(4);
            // An argument with neither slash nor period is taken for a plain word, not a path. A
            // bare "hello.asm" is checked, as Demo/hello.asm.
            if (!argument.contains('/') && !argument.contains('.'))
                continue;
            const QString path =
                QDir::isAbsolutePath(argument) ? argument : project + "/" + argument;
            QVERIFY2(insideFolder(path, project), qPrintable(argument));
        }

        // A copy, not a reference, since the placeholder is replaced in it.
        for (QString text : readoutHas) {
            text.replace("/ROOT", root);
            if (text.startsWith('!'))
                QVERIFY2(!readout.contains(text.mid(1)), qPrintable(text + "\nin:\n" + readout));
            else
                QVERIFY2(readout.contains(text), qPrintable(text + "\nnot in:\n" + readout));
        }
        const QByteArray written = fileBytes(project + "/Demo.zph");
        // The component line ends in a line break and is searched with one in front, so it has to
        // appear as a whole line, not as the tail of another.
        for (QByteArray line : projectKeeps) {
            line.replace("/ROOT", rootBytes);
            QVERIFY2(written.contains("\r\n" + line), (line + "not in:\n" + written).constData());
        }
    }

private:
    // Supplies the imager setting for the project file placed in the outside folder.
    static QByteArray imgtool() { return "imager_index\t\"0\"\r\n"; }
};

// Needs no display: the test creates no widgets, and the program under test is a separate process.
QTEST_GUILESS_MAIN(HostileProjectTest)
#include "test_hostileproject.moc"
