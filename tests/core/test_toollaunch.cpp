/*
 * Checks how a menu command becomes a path, a working folder and a launch, without starting a
 * program. The first tests ask launchTargetFor directly, with a separator of their own choice; the
 * later ones go through launchTool, where a recording launcher stands for the system and a lookup
 * function says which outside programs exist. Targets are worked out from the settings in
 * ProgramState, so setDefaultIni has to run before a test can expect a path. In the launch tables
 * <H> stands for the temporary program folder and is replaced just before comparing.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QtTest>
#include <core/settings/defaultpaths.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <core/shell/shelllauncher.h>
#include <core/shell/toollaunch.h>

namespace {

// Logs each request as one line of text before answering with `succeeds`, so a start that is
// refused still shows in `calls`.
class FakeLauncher : public ShellLauncher {
public:
    bool succeeds = true;
    QStringList calls;
    bool openDocument(const QString& path, const QString& folder) override
    {
        calls << "open " + path + " in " + folder;
        return succeeds;
    }
    bool startProgram(const QString& program, const QString& folder) override
    {
        calls << "start " + program + " in " + folder;
        return succeeds;
    }
};

// A lookup that finds nothing: the empty string means not installed. Given to setDefaultIni as
// well, it keeps programs on the test machine out of the expected values.
QString noProgram(const QString&)
{
    return {};
}

// A program folder of its own, its default folders set with "/" and its
// Projects folder made, where no outside program is installed.
struct ToolHome {
    // Must stay above `h`, which is initialised from it; the folder is deleted with this member.
    QTemporaryDir home;
    const QString h = home.path();
    ProgramState state;
    RecordingHost host;
    ToolHome()
    {
        setDefaultIni(state, host, h, '/', noProgram);
        // The launch rows that expect <H>/Projects need it on disk, because launchTool passes on
        // an empty working folder when the target's own does not exist.
        QDir(h).mkpath("Projects");
    }
};

} // namespace

class ToolLaunchTest : public QObject {
    Q_OBJECT
private slots:
    void targets_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("project"); // the open project's folder, empty for none
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        const QString none;
        // An empty project column leaves no project open, so the folder falls back to Projects
        // below the program folder.
        QTest::newRow("console without a project starts in the projects folder")
            << int(Cmd::MsConsole) << none << "cmd.exe"
            << R"(C:\Zephra\Projects)";
        QTest::newRow("OmniFlop without a project starts in its Disks folder")
            << int(Cmd::OmniFlop) << none << R"(C:\Zephra\Tools\OmniFlop\omniflop.exe)"
            << R"(C:\Zephra\Projects\Disks)";
        // With D:\Work\Demo open, Disks is taken below the project, while the tool itself is still
        // found below the program folder.
        QTest::newRow("WImgTool starts in the open project's Disks folder")
            << int(Cmd::WImgTool) << R"(D:\Work\Demo)"
            << R"(C:\Zephra\Tools\wimgtool.exe)"
            << R"(D:\Work\Demo\Disks)";
        QTest::newRow("PCalc stays under the program's Tools folder")
            << int(Cmd::PCalc) << R"(D:\Work\Demo)"
            << R"(C:\Zephra\Tools\pcalc.exe)"
            << R"(D:\Work\Demo)";
        QTest::newRow("the DLOAD server lies in its own folder")
            << int(Cmd::DloadServer) << none << R"(C:\Zephra\Tools\dloadcc\dloadcc.exe)"
            << R"(C:\Zephra\Projects)";
        // Unlike tools_path, a changed help_path counts: both the document and its working folder
        // move to E:\Docs.
        QTest::newRow("help documents open in the help folder")
            << int(Cmd::Reference6809) << none << R"(E:\Docs\HD63B09EP_Technical_Guide_II.doc)"
            << R"(E:\Docs)";
        QTest::newRow("the OmniFlop guide opens in the OmniFlop folder")
            << int(Cmd::OmniFlopUserGuide) << none << R"(C:\Zephra\Tools\OmniFlop\user guide.pdf)"
            << R"(C:\Zephra\Tools\OmniFlop)";
        // The folder stays empty although a project is open.
        QTest::newRow("the calculator is a plain command line")
            << int(Cmd::Calculator) << R"(D:\Work\Demo)"
            << "calc.exe" << none;
    }
    void targets()
    {
        QFETCH(int, command);
        QFETCH(QString, project);
        ProgramState state;
        RecordingHost host;
        // The defaults go in first, so that the two folders changed below have the last word.
        setDefaultIni(state, host, R"(C:\Zephra)", '\\', noProgram);
        // Folders changed in Paths and Folders: the tools keep their place.
        state.settings.tools_path = R"(F:\Elsewhere)";
        state.settings.help_path = R"(E:\Docs)";
        if (!project.isEmpty()) {
            state.project.name = "Demo";
            state.project.folder = project;
        }
        // The same separator as given to setDefaultIni, so the whole path is joined with
        // backslashes.
        const auto target = launchTargetFor(command, state, '\\');
        // A failed QVERIFY leaves the test here, so `target` is not dereferenced below when it is
        // empty.
        QVERIFY(target);
        QTEST(target->path, "path");
        QTEST(target->workingFolder, "folder");
        // With backslash paths no row names desktop equivalents, not even the console and the
        // calculator, which the last test does start through one.
        QVERIFY(target->equivalents.isEmpty());
    }

    void everyLaunchCommandHasATargetAndNoOtherDoes()
    {
        ProgramState state;
        // The state has no defaults here: a command has its target whatever the settings hold.
        for (int command : launchCommands())
            QVERIFY2(launchTargetFor(command, state, '/'), qPrintable(QString::number(command)));
        QVERIFY(!launchTargetFor(Cmd::BuildAll, state, '/'));
        QVERIFY(!launchTargetFor(Cmd::CocoTethra, state, '/'));
    }

    void launching_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("installed"); // the shipped tool or document is there
        QTest::addColumn<bool>("starts"); // the system starts it
        QTest::addColumn<QString>("call"); // <H> is the program folder
        QTest::addColumn<QByteArray>("readout");
        QTest::newRow("a shipped tool starts in the project folder")
            << int(Cmd::PCalc) << true << true << "start <H>/Tools/pcalc in <H>/Projects"
            << QByteArray();
        // `starts` is true, yet no call is expected: the missing file is noticed before the
        // launcher is asked.
        QTest::newRow("a missing shipped tool is said to be missing")
            << int(Cmd::PCalc) << false << true << QString()
            << QByteArray("PCalc is not installed: <H>/Tools/pcalc\r");
        // Here the file exists, so the launcher is asked once, and its refusal gives the readout.
        QTest::newRow("a tool that will not start says so")
            << int(Cmd::TextFileBrowser) << true << false << "start <H>/Tools/qetb in <H>/Projects"
            << QByteArray("Could not start Text File Browser: <H>/Tools/qetb\r");
        QTest::newRow("a missing working folder is not used")
            << int(Cmd::JvcFloppyDiskPort) << true << true << "start <H>/Tools/port in "
            << QByteArray();
        QTest::newRow("a help document opens in the help folder")
            << int(Cmd::Memo6309) << true << true << "open <H>/Help/Memo6309.txt in <H>/Help"
            << QByteArray();
        QTest::newRow("a missing help document is said to be missing")
            << int(Cmd::ZephraHelp) << false << true << QString()
            << QByteArray("Zephra Help is not installed: <H>/Help/zephra.chm\r");
    }
    void launching()
    {
        QFETCH(int, command);
        QFETCH(bool, installed);
        QFETCH(bool, starts);
        QFETCH(QString, call);
        QFETCH(QByteArray, readout);
        ToolHome t;
        // Both folders exist for each row, so a missing tool or document is missing by its file
        // alone.
        QDir(t.h).mkpath("Help");
        QDir(t.h).mkpath("Tools");
        // Asked for here to learn where the file belongs, so the installed file lies just where
        // launchTool will look.
        const auto target = launchTargetFor(command, t.state, '/');
        QVERIFY(target);
        if (installed)
            putFile(target->path, "x");
        FakeLauncher launcher;
        launcher.succeeds = starts;

        const bool launched = launchTool(command, t.state, launcher, t.host, {}, noProgram);
        QCOMPARE(launched, installed && starts);
        // An empty `call` means that the launcher must not be asked at all, not that it gets an
        // empty request.
        QCOMPARE(launcher.calls,
            call.isEmpty() ? QStringList() : QStringList{QString(call).replace("<H>", t.h)});
        QCOMPARE(t.host.printed, readout.replace("<H>", t.h.toLocal8Bit()));
        QVERIFY(t.host.messages.isEmpty());
    }

    void systemProgramsFallBackToADesktopEquivalent_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("installed"); // the one desktop program installed
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("readout");
        QTest::newRow("note pad becomes the desktop's text editor")
            << int(Cmd::NotePad) << "mousepad"
            << "start /usr/bin/mousepad in <H>/Projects" << QByteArray();
        QTest::newRow("the console becomes a terminal in the project folder")
            << int(Cmd::MsConsole) << "xterm"
            << "start /usr/bin/xterm in <H>/Projects" << QByteArray();
        QTest::newRow("the calculator gets no working folder")
            << int(Cmd::Calculator) << "kcalc"
            << "start /usr/bin/kcalc in " << QByteArray();
        // gedit is installed but is no calculator, so it must not be taken for one, and nothing is
        // started.
        QTest::newRow("without an equivalent the readout says so")
            << int(Cmd::Calculator) << "gedit" << QString()
            << QByteArray("MS Calculator is not installed on this system\r");
    }
    void systemProgramsFallBackToADesktopEquivalent()
    {
        QFETCH(int, command);
        QFETCH(QString, installed);
        QFETCH(QString, call);
        QFETCH(QByteArray, readout);
        ToolHome t;
        FakeLauncher launcher;
        // Finds the row's one program and no other: for "xterm" it gives /usr/bin/xterm, for
        // another name the empty string.
        const auto lookup = [&](const QString& name) {
            return name == installed ? "/usr/bin/" + name : QString();
        };
        launchTool(command, t.state, launcher, t.host, {}, lookup);
        QCOMPARE(launcher.calls,
            call.isEmpty() ? QStringList() : QStringList{QString(call).replace("<H>", t.h)});
        QCOMPARE(t.host.printed, readout);
    }
};

QTEST_APPLESS_MAIN(ToolLaunchTest)
#include "test_toollaunch.moc"
