#include "runningprocess.h"
#include "testfiles.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Both macros must be defined by the build as string literals, since they are joined to the text
// after them.
const QString kFixtures = QStringLiteral(ZEPHRA_FIXTURES "/build");
const QString kProgram = QStringLiteral(ZEPHRA_PROGRAM_DIR "/zephra");

// A program folder with the stand-in assembler and imager, and a project
// "Demo" with one component per line given.
struct Home {
    // Must stay before project, whose initialiser reads its path. The folder is removed together
    // with the Home, so a Home has to outlive the process that works in it.
    QTemporaryDir dir;
    QString project = dir.path() + "/Demo";

    explicit Home(const QByteArray& componentLines, const QByteArray& disks = "")
    {
        QDir().mkpath(project + "/Temp");
        QDir().mkpath(dir.path() + "/Assemblers/Fake");
        // The program fills in the placeholders of asm_format. For hello.asm the command becomes
        // "fakeasm hello.asm Files/hello.bin", which exitCodes() looks for in the readout.
        putFile(dir.path() + "/Assemblers/Fake/zephraconfig.ini",
            "asm_name\t\"Fake\"\r\n"
            "asm_path\t\"" +
                kFixtures.toLocal8Bit() +
                "/fakeasm\"\r\n"
                "asm_format\t\"fakeasm ${asm_sourcefilename} ${asm_outfilename}\"\r\n");
        putFile(dir.path() + "/zephra.ini",
            "mess_imgtool_pathname\t\"" + kFixtures.toLocal8Bit() + "/fakeimager\"\r\n");
        // The disk lines are settings and so go ahead of the [projectfiles] section, which holds
        // the component lines.
        putFile(project + "/Demo.zph",
            disks + "imager_index\t\"0\"\r\n\r\n[projectfiles]\r\n" + componentLines);
    }
    void file(const QString& name, const QByteArray& bytes)
    {
        putFile(project + "/" + name, bytes);
    }
};

struct Result {
    // Stays -1 if the program did not start or finish in time, and becomes -2 if it crashed, so
    // neither can pass for a real exit code.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program as a user would, with no display and no usable platform
// plugin, so that the run shows none is needed.
QProcess* start(const QStringList& arguments, const QString& workingFolder = {})
{
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("ZEPHRA_HOME");
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    process->setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    process->start(kProgram, arguments);
    return process;
}

Result run(const QStringList& arguments, const QString& workingFolder = {})
{
    std::unique_ptr<QProcess> process(start(arguments, workingFolder));
    Result result;
    if (!process->waitForFinished(60000))
        return result;
    result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
    result.out = process->readAllStandardOutput();
    result.err = process->readAllStandardError();
    return result;
}

// The third field is empty, and the build then writes Files/hello.bin.
const QByteArray kHello = "\"asm\",\"hello.asm\",\"\",\"one-origin\",\"\",\"binary\",\"0\",\"\","
                          "\"6809\",\"Fake\"\r\n";

} // namespace

class HeadlessBuildTest : public QObject {
    Q_OBJECT
private slots:
    void exitCodes_data()
    {
        QTest::addColumn<QByteArray>("disks");
        QTest::addColumn<QByteArray>("imagerFails");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("lastLine");
        // Both rows name a disk, so that the imager has work to do and can fail in the second one.
        QTest::newRow("completed") << QByteArray("image_name\t\"disk1\"\r\n") << QByteArray() << 0
                                   << QByteArray("* BUILD COMPLETE *");
        QTest::newRow("aborted") << QByteArray("image_name\t\"disk1\"\r\n") << QByteArray("put")
                                 << 1 << QByteArray("* BUILD ABORTED *");
    }
    void exitCodes()
    {
        QFETCH(QByteArray, disks);
        QFETCH(QByteArray, imagerFails);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, lastLine);
        Home home(kHello, disks);
        home.file("hello.asm", "\tnop\n");
        if (!imagerFails.isEmpty())
            home.file("imager.fail", imagerFails);
        const Result result =
            run({"--build", home.project + "/Demo.zph", "--home", home.dir.path(), "--no-launch"});
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.startsWith("Zephra IDE\n"), result.out.constData());
        QVERIFY(result.out.contains("PROJECT TITLE: Demo\n\n"));
        QVERIFY(result.out.contains("fakeasm hello.asm -> Files/hello.bin"));
        // The line breaks on both sides make sure that the text is a whole line.
        QVERIFY(result.out.contains("\n" + lastLine + "\n"));
        // Every line break of the readout is one line end.
        QVERIFY(!result.out.contains('\r'));
        // The command line must come directly before what the assembler printed.
        QVERIFY(result.out.contains("\nfakeasm hello.asm Files/hello.bin\nfakeasm hello.asm ->"));
        // Holds for the aborted row too, since the assembler has done its work before the imager
        // fails.
        QVERIFY(QFile::exists(home.project + "/Files/hello.bin"));
    }

    // A build that passed a component over did not build the project: it
    // ends as it did, and its last lines say what was not built and why.
    void aComponentNotBuiltEndsWithExitCodeOne_data()
    {
        QTest::addColumn<QByteArray>("component");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("its assembler is not installed")
            << QByteArray("\"asm\",\"gone.asm\",\"\",\"one-origin\",\"\",\"binary\",\"0\",\"\","
                          "\"6809\",\"Missing\"\r\n")
            << QByteArray("its assembler command could not be made");
        QTest::newRow("its output name leads out")
            << QByteArray("\"asm\",\"gone.asm\",\"../gone.bin\",\"one-origin\",\"\",\"binary\","
                          "\"0\",\"\",\"6809\",\"Fake\"\r\n")
            << QByteArray("its output file name was refused");
        QTest::newRow("no output object")
            << QByteArray("\"asm\",\"gone.asm\",\"\",\"\",\"\",\"binary\",\"0\",\"\",\"6809\","
                          "\"Fake\"\r\n")
            << QByteArray("no output object type was specified");
    }
    void aComponentNotBuiltEndsWithExitCodeOne()
    {
        QFETCH(QByteArray, component);
        QFETCH(QByteArray, reason);
        Home home(component + kHello, "image_name\t\"disk1\"\r\n");
        home.file("gone.asm", "\tnop\n");
        home.file("hello.asm", "\tnop\n");
        const Result result =
            run({"--build", home.project + "/Demo.zph", "--home", home.dir.path(), "--no-launch"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.contains("fakeasm hello.asm -> Files/hello.bin"));
        QVERIFY2(result.out.endsWith("\n\nNot built: 1 of 2 components.\n'gone.asm': " + reason +
                     ".\n\n* BUILD COMPLETE *\n\n"),
            result.out.constData());
    }

    // A project name from 0x80 up reads right on a UTF-8 terminal, while what
    // the assembler printed reaches it byte for byte, whatever it is.
    void ownTextInTheTerminalsEncoding()
    {
        Home home(kHello, "image_name\t\"disk1\"\r\n");
        home.file("hello.asm", "\tnop\n");
        // C3 A9 is valid UTF-8, while E9 FF is not. Decoding and encoding the output again would
        // change the latter, so only bytes passed through untouched can match.
        home.file("hello.asm.output", "said: caf\xC3\xA9 \xE9\xFF\n");
        const QString project = home.project + QString::fromUtf8("/Caf\xC3\xA9.zph");
        // The title is taken from the file name, so renaming the project is enough to change it.
        QVERIFY(QFile::rename(home.project + "/Demo.zph", project));
        const Result result = run({"--build", project, "--home", home.dir.path(), "--no-launch"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains("PROJECT TITLE: Caf\xC3\xA9\n"), result.out.constData());
        QVERIFY(result.out.contains("\nsaid: caf\xC3\xA9 \xE9\xFF\n"));
    }

    void unreadableProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("missing") << "/Demo/None.zph";
        QTest::newRow("a folder") << "/Demo";
        QTest::newRow("no name at all") << "";
    }
    void unreadableProject()
    {
        QFETCH(QString, project);
        Home home(kHello);
        // The empty name has to stay empty. Joined to the folder it would become the path of an
        // existing folder, which is the case of another row.
        const QString path = project.isEmpty() ? QString() : home.dir.path() + project;
        const Result result = run({"--build", path, "--home", home.dir.path()});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!result.err.isEmpty());
        // Neither closing banner may appear, because no build was begun.
        QVERIFY(!result.out.contains("BUILD"));
    }

    void readoutArrivesWhileTheAssemblerRuns()
    {
        Home home(kHello);
        home.file("hello.asm", "\tnop\n");
        home.file("hello.asm.hang", "4");
        std::unique_ptr<QProcess> process(
            start({"--build", home.project + "/Demo.zph", "--home", home.dir.path()}));
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the line is there. The loop also
        // ends if nothing comes for 20 seconds or the program exits.
        while (!out.contains("fakeasm hello.asm ->") && process->waitForReadyRead(20000))
            out += process->readAllStandardOutput();
        QVERIFY2(out.contains("fakeasm hello.asm ->"), out.constData());
        // Still running with the line already read: the output was not held back until the end.
        QCOMPARE(process->state(), QProcess::Running);
        QVERIFY(!out.contains("BUILD"));
        QVERIFY(process->waitForFinished(30000));
        // Picks up what arrived after the loop stopped reading.
        out += process->readAllStandardOutput();
        QVERIFY(out.contains("* BUILD COMPLETE *"));
    }

    // With automatic launch on, a completed build starts the emulator, which
    // runs on after the program has ended; --no-launch never starts it.
    void emulatorLaunch_data()
    {
        QTest::addColumn<bool>("noLaunch");
        QTest::newRow("launched") << false;
        QTest::newRow("--no-launch") << true;
    }
    void emulatorLaunch()
    {
        QFETCH(bool, noLaunch);
        Home home(kHello);
        home.file("hello.asm", "\tnop\n");
        const QString emulator = home.dir.path() + "/emu/fakeemu";
        QDir().mkpath(home.dir.path() + "/emu");
        // Writes its arguments to launched.txt in the working directory after a second. The file
        // is expected in emu, so the emulator has to be started in its own folder.
        putFile(emulator, "#!/bin/sh\nsleep 1\necho \"$@\" > launched.txt\n");
        // A newly written script is not executable, and could not be launched without this.
        QFile::setPermissions(emulator, QFile::permissions(emulator) | QFile::ExeOwner);
        QFile ini(home.dir.path() + "/zephra.ini");
        // Appends, because the imager line written by Home must stay.
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("mess_backend_pathname\t\"" + emulator.toLocal8Bit() +
            "\"\r\nmess_auto_launch\t\"yes\"\r\nmess_defaultsys\t\"coco3\"\r\n");
        ini.close();
        QStringList arguments{"--build", home.project + "/Demo.zph", "--home", home.dir.path()};
        if (noLaunch)
            arguments << "--no-launch";
        QElapsedTimer timer;
        timer.start();
        const Result result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        const QString launched = home.dir.path() + "/emu/launched.txt";
        if (noLaunch) {
            QVERIFY(!result.out.contains("Launching emulator"));
            // Longer than the script's sleep of one second, so the file would be there by now had
            // the emulator been started.
            QTest::qWait(1500);
            QVERIFY(!QFile::exists(launched));
            return;
        }
        // The program did not wait for the emulator, which ends a second later.
        QVERIFY2(result.out.contains("\nLaunching emulator ...\n"), result.out.constData());
        // Depends on the program ending within the script's one second sleep; a wait for the
        // emulator would let the file appear first.
        QVERIFY(!QFile::exists(launched));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 10000);
        QVERIFY(fileBytes(launched).startsWith("coco3 "));
    }

    // A termination signal (a kill, or Ctrl+C at the terminal) stops the
    // build as the Stop button does: the assembler and the program it started
    // are ended, and the program ends with the aborted build's exit code.
    void signalStopsTheBuild_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalStopsTheBuild()
    {
        QFETCH(int, signal);
        Home home(kHello);
        home.file("hello.asm", "\tnop\n");
        putFile(home.dir.path() + "/Assemblers/Fake/zephraconfig.ini",
            "asm_name\t\"Fake\"\r\n"
            "asm_path\t\"" +
                kFixtures.toLocal8Bit() +
                "/../misbehaving/startsgrandchild\"\r\n"
                "asm_format\t\"startsgrandchild ${asm_sourcefilename} ${asm_outfilename}\"\r\n");
        std::unique_ptr<QProcess> process(
            start({"--build", home.project + "/Demo.zph", "--home", home.dir.path()}));
        const QString pidFile = home.project + "/grandchild.pid";
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
        const qint64 grandchild = fileBytes(pidFile).trimmed().toLongLong();
        const auto leftover = qScopeGuard([&] { endLeftoverProcess(grandchild); });
        QVERIFY(processIsRunning(grandchild));
        QCOMPARE(process->state(), QProcess::Running);

        ::kill(pid_t(process->processId()), signal);
        QVERIFY(process->waitForFinished(20000));
        const QByteArray out = process->readAllStandardOutput();
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 1);
        QVERIFY2(out.contains("The build was stopped."), out.constData());
        QVERIFY(out.contains("* BUILD ABORTED *"));
        QTRY_VERIFY_WITH_TIMEOUT(!processIsRunning(grandchild), 5000);
    }

    // A relative assemblers folder lies in the program folder, not in the
    // folder the program is started from; and the scan writes no file into
    // the folders it looks through, even when the setting names a folder
    // full of other folders.
    void relativeAssemblersFolder_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("assembled");
        QTest::newRow("the Assemblers folder by a relative name")
            << QByteArray("Assemblers") << true;
        // Its folders are assemblers of their names, none of them "Fake".
        QTest::newRow("the program folder itself") << QByteArray(".") << false;
    }
    void relativeAssemblersFolder()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, assembled);
        Home home(kHello, "image_name\t\"disk1\"\r\n");
        home.file("hello.asm", "\tnop\n");
        QFile ini(home.dir.path() + "/zephra.ini");
        QVERIFY(ini.open(QIODevice::Append));
        ini.write("assemblers_path\t\"" + setting + "\"\r\n");
        ini.close();
        QTemporaryDir elsewhere;
        for (const char* folder : {"Assemblers", "etc", "home"})
            QVERIFY(QDir(elsewhere.path()).mkdir(folder));
        const Result result =
            run({"--build", home.project + "/Demo.zph", "--home", home.dir.path(), "--no-launch"},
                elsewhere.path());
        // A component whose assembler is not found is not built, and the build says so.
        QCOMPARE(result.exitCode, assembled ? 0 : 1);
        QVERIFY2(result.out.contains("fakeasm hello.asm") == assembled, result.out.constData());
        for (const QString& root : {elsewhere.path(), home.dir.path()}) {
            QDirIterator found(
                root, {"zephraconfig.ini"}, QDir::Files, QDirIterator::Subdirectories);
            while (found.hasNext()) {
                const QString path = found.next();
                QVERIFY2(path == home.dir.path() + "/Assemblers/Fake/zephraconfig.ini",
                    qPrintable(path + " was written"));
            }
        }
    }

    // The headless front ends have no readout window to say it in: a
    // settings file that cannot be written is said on standard error, and
    // the build goes on.
    void settingsThatCannotBeWrittenAreSaid_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("a link leading out of the program folder")
            << "link"
            << QByteArray("it is a link that leads out of its folder; the link was left as it is");
        QTest::newRow("a folder under its name") << "folder" << QByteArray();
    }
    void settingsThatCannotBeWrittenAreSaid()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, reason);
        Home home(kHello, "image_name\t\"disk1\"\r\n");
        home.file("hello.asm", "\tnop\n");
        const QString ini = home.dir.path() + "/zephra.ini";
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath("settings");
        if (how == "link") {
            QVERIFY(QFile::rename(ini, outside));
            QVERIFY(QFile::link(outside, ini));
        } else {
            QVERIFY(QFile::remove(ini));
            QVERIFY(QDir().mkdir(ini));
        }
        const QByteArray before = fileBytes(outside);
        for (const QString& command : {QString("--build"), QString("--run")}) {
            QStringList arguments{command, home.project + "/Demo.zph", "--home", home.dir.path()};
            if (command == "--build")
                arguments << "--no-launch";
            const Result result = run(arguments);
            const QByteArray said =
                "zephra: the settings could not be saved to '" + ini.toLocal8Bit() + "': " + reason;
            QVERIFY2(result.err.contains(said), result.err.constData());
            QCOMPARE(result.err.count(said), 1);
            QVERIFY2(result.out.contains("* BUILD COMPLETE *"), result.out.constData());
        }
        if (how == "link") {
            QCOMPARE(fileBytes(outside), before);
            QVERIFY(QFileInfo(ini).isSymLink());
        }
    }

    // A settings file or a profile that is a pipe would be waited on for
    // ever: it is named and passed over, and the build runs. (Pipes in the
    // test's folder, not links to a device: the settings are written after
    // they are read, and a fault there must not replace a device.)
    void ownFilesThatAreDevicesAreNamedNotRead()
    {
        Home home(kHello, "image_name\t\"disk1\"\r\n");
        home.file("hello.asm", "\tnop\n");
        const QString ini = home.dir.path() + "/zephra.ini";
        QVERIFY(QFile::remove(ini));
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
        const QString profile = home.dir.path() + "/Assemblers/Endless/zephraconfig.ini";
        QVERIFY(QDir().mkpath(home.dir.path() + "/Assemblers/Endless"));
        QCOMPARE(::mkfifo(QFile::encodeName(profile).constData(), 0600), 0);
        // Without the settings file the disk imager is the one named here.
        QVERIFY(QDir().mkpath(home.dir.path() + "/Tools"));
        QVERIFY(QFile::link(kFixtures + "/fakeimager", home.dir.path() + "/Tools/imgtool"));
        const Result result =
            run({"--build", home.project + "/Demo.zph", "--home", home.dir.path(), "--no-launch"});
        QVERIFY2(result.err.contains("The settings file\n" + ini.toLocal8Bit() +
                     "\nwas not read: it is not a regular file."),
            result.err.constData());
        QVERIFY2(result.out.contains("The assembler profile " + profile.toLocal8Bit() +
                     " was not read: it is not a regular file."),
            result.out.constData());
        QCOMPARE(result.exitCode, 0);
    }

    // A settings write killed half way leaves its new file behind; the next
    // start removes it, and only it.
    void leftoversOfKilledSettingsWritesGoAtStart()
    {
        Home home(kHello, "image_name\t\"disk1\"\r\n");
        home.file("hello.asm", "\tnop\n");
        putFile(home.dir.path() + "/zephra.ini.KxQpLm", "cut off");
        putFile(home.dir.path() + "/zephra.ini.saved", "the user's");
        const Result result =
            run({"--build", home.project + "/Demo.zph", "--home", home.dir.path(), "--no-launch"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(!QFile::exists(home.dir.path() + "/zephra.ini.KxQpLm"));
        QCOMPARE(fileBytes(home.dir.path() + "/zephra.ini.saved"), QByteArray("the user's"));
    }

    void help()
    {
        const Result result = run({"--help"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains("--build PROJECT.zph [--home DIR] [--no-launch]"));
        QVERIFY(result.out.contains("--version"));
    }

    // Answered without a window system and without touching any program folder.
    void version()
    {
        const Result result = run({"--version"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QByteArray("zephra " ZEPHRA_VERSION "\n"));
    }
};

// Needs only a QCoreApplication, so the test itself runs without a display too.
QTEST_GUILESS_MAIN(HeadlessBuildTest)
#include "test_headlessbuild.moc"
