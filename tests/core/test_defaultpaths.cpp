/*
 * Runs setDefaultIni on a fresh or an altered ProgramState and checks the paths and working values
 * it leaves there. The function gets a program folder, a separator and a finder for installed
 * programs; the finder here is a fake one, so results don't depend on what the machine has on its
 * search path. RecordingHost collects the messages, which shows whether a path was too long. The
 * cases cover both separators, the order in which tools are looked for, the reset of old values
 * and the length limit.
 */
#include "recordinghost.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <core/settings/defaultpaths.h>
#include <core/shell/programstate.h>

namespace {

// The values setDefaultIni derives, by the names used in the cases below.
QMap<QString, QString> derived(const ProgramState& s)
{
    // The keys are the names the data rows use, so a value tested in a new row needs an entry here
    // too.
    return {
        {"program folder", s.tools.program_folder},
        {"drive root", s.tools.drive_root},
        {"projects_path", s.settings.projects_path},
        {"project folder", s.project.folder},
        {"help_path", s.settings.help_path},
        {"templates_path", s.settings.templates_path},
        {"snippets_path", s.settings.snippets_path},
        {"libraries_path", s.settings.libraries_path},
        {"media_path", s.settings.media_path},
        {"tools_path", s.settings.tools_path},
        {"assemblers_path", s.settings.assemblers_path},
        {"mess_imgtool_pathname", s.settings.mess_imgtool_pathname},
        {"decb", s.tools.decb},
        {"os9", s.tools.os9},
        {"omniflop folder", s.tools.omniflop_folder},
        {"omniflop", s.tools.omniflop},
        {"wimgtool", s.tools.wimgtool},
        {"port", s.tools.port},
        {"qetb", s.tools.qetb},
        {"pcalc", s.tools.pcalc},
        {"cocotran", s.tools.cocotran},
        {"dloadcc", s.tools.dloadcc},
        {"emulator folder", s.tools.emulator_folder},
        {"mess_backend_pathname", s.settings.mess_backend_pathname},
    };
}

// A search path that knows nothing and records what it was asked.
struct FakePath {
    QMap<QString, QString> installed;
    QStringList asked;
    ProgramFinder finder()
    {
        // The function keeps a pointer to this FakePath, which must therefore outlive it. A name
        // missing from installed gives an empty string, the sign for not found.
        return [this](const QString& name) {
            asked << name;
            return installed.value(name);
        };
    }
};

} // namespace

class DefaultPathsTest : public QObject {
    Q_OBJECT
private slots:
    void paths_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        const QString w = R"(D:\Tools\Zephra)";
        const QList<std::pair<const char*, QString>> windows = {
            {"program folder", w},
            {"drive root", R"(D:\)"},
            {"projects_path", w + R"(\Projects)"},
            {"project folder", w + R"(\Projects)"},
            {"help_path", w + R"(\Help)"},
            {"templates_path", w + R"(\Templates)"},
            {"snippets_path", w + R"(\Snippets)"},
            {"libraries_path", w + R"(\Libraries)"},
            {"media_path", w + R"(\Media)"},
            {"tools_path", w + R"(\Tools)"},
            {"assemblers_path", w + R"(\Assemblers)"},
            {"mess_imgtool_pathname", w + R"(\Tools\imgtool.exe)"},
            {"decb", w + R"(\Tools\decb.exe)"},
            {"os9", w + R"(\Tools\os9.exe)"},
            {"omniflop folder", w + R"(\Tools\OmniFlop)"},
            {"omniflop", w + R"(\Tools\OmniFlop\omniflop.exe)"},
            {"wimgtool", w + R"(\Tools\wimgtool.exe)"},
            {"port", w + R"(\Tools\port.exe)"},
            {"qetb", w + R"(\Tools\qetb.exe)"},
            {"pcalc", w + R"(\Tools\pcalc.exe)"},
            {"cocotran", w + R"(\Tools\dloadcc\cocotran.exe)"},
            {"dloadcc", w + R"(\Tools\dloadcc\dloadcc.exe)"},
            {"emulator folder", R"(D:\mess)"},
            {"mess_backend_pathname", R"(D:\mess\messgui.exe)"},
        };
        // Each value gets a row of its own, so one wrong path does not hide the others.
        for (const auto& [name, expected] : windows)
            QTest::addRow("windows %s", name) << w << QChar('\\') << QString(name) << expected;

        // With a slash the programs have no .exe, and the root takes the place of the drive, so
        // the emulator folder is /mess. As the fake path finds nothing, imgtool and messgui keep
        // their default places.
        const QString n = "/opt/zephra";
        const QList<std::pair<const char*, QString>> native = {
            {"drive root", "/"},
            {"projects_path", n + "/Projects"},
            {"assemblers_path", n + "/Assemblers"},
            {"mess_imgtool_pathname", n + "/Tools/imgtool"},
            {"omniflop", n + "/Tools/OmniFlop/omniflop"},
            {"cocotran", n + "/Tools/dloadcc/cocotran"},
            {"emulator folder", "/mess"},
            {"mess_backend_pathname", "/mess/messgui"},
        };
        for (const auto& [name, expected] : native)
            QTest::addRow("slash %s", name) << n << QChar('/') << QString(name) << expected;
    }
    void paths()
    {
        QFETCH(QString, programFolder);
        QFETCH(QChar, separator);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        ProgramState state;
        RecordingHost host;
        FakePath path;
        setDefaultIni(state, host, programFolder, separator, path.finder());
        // A name missing from the map would otherwise yield an empty string and fail with a
        // misleading comparison.
        QVERIFY(derived(state).contains(value));
        QCOMPARE(derived(state).value(value), expected);
        QVERIFY(host.messages.isEmpty());
    }

    void windowsFormNeverLooksOnThePath()
    {
        ProgramState state;
        RecordingHost host;
        FakePath path;
        // Both programs are on offer, so a lookup would change the two paths below; the empty list
        // of asked names shows that none was even tried.
        path.installed = {{"imgtool", "/usr/bin/imgtool"}, {"mame", "/usr/games/mame"}};
        setDefaultIni(state, host, R"(C:\Zephra)", '\\', path.finder());
        QCOMPARE(state.settings.mess_imgtool_pathname, QString(R"(C:\Zephra\Tools\imgtool.exe)"));
        QCOMPARE(state.settings.mess_backend_pathname, QString(R"(C:\mess\messgui.exe)"));
        QVERIFY(path.asked.isEmpty());
    }

    void installedToolsAreTheDefaultWhenTheToolsFolderLacksThem()
    {
        ProgramState state;
        RecordingHost host;
        FakePath path;
        path.installed = {{"imgtool", "/usr/bin/imgtool"}, {"mame", "/usr/games/mame"}};
        // This relies on there being no imgtool in /opt/zephra/Tools on the test machine, as a
        // file there would come before the installed one.
        setDefaultIni(state, host, "/opt/zephra", '/', path.finder());
        QCOMPARE(state.settings.mess_imgtool_pathname, QString("/usr/bin/imgtool"));
        QCOMPARE(state.settings.mess_backend_pathname, QString("/usr/games/mame"));
        // The tools that are never looked up stay under the Tools folder.
        QCOMPARE(state.tools.decb, QString("/opt/zephra/Tools/decb"));
        // Finding mame elsewhere changes only the path of the program; the emulator folder keeps
        // its default.
        QCOMPARE(state.tools.emulator_folder, QString("/mess"));
    }

    void anImgtoolInTheToolsFolderComesFirst()
    {
        // A real folder is needed, because the Tools folder is checked on disk and not through the
        // finder.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("Tools"));
        QFile tool(dir.filePath("Tools/imgtool"));
        // Opening for writing creates the file. It stays empty and is not made executable: that it
        // exists is enough.
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        ProgramState state;
        RecordingHost host;
        FakePath path;
        path.installed = {{"imgtool", "/usr/bin/imgtool"}};
        setDefaultIni(state, host, dir.path(), '/', path.finder());
        QCOMPARE(state.settings.mess_imgtool_pathname, dir.filePath("Tools/imgtool"));
        // Only imgtool is ruled out here, since other programs may still be looked up.
        QVERIFY(!path.asked.contains("imgtool"));
    }

    void workingValuesStartAfresh()
    {
        ProgramState state;
        // Each field is first given a value that differs from its default, so a field that
        // setDefaultIni left alone would fail its check below.
        state.project.name = "old";
        state.project.image_format = "ds80";
        state.project.image_type = "coco_os9";
        state.project.current_disk_name = "disk1";
        state.current.output_object = "disk";
        state.current.file_type_on_disk = "text";
        state.readout_created = true;
        state.settings.mess_defaultsys = "coco2";
        state.settings.mess_cmd_options = "";
        state.settings.editor_tabwidth = 3;
        state.settings.asm_extensions = state.settings.bin_extensions =
            state.settings.txt_extensions = ".x";
        RecordingHost host;
        FakePath path;
        setDefaultIni(state, host, "/z", '/', path.finder());
        QVERIFY(state.project.name.isEmpty());
        // The project folder is not cleared like the name but set to the default projects path.
        QCOMPARE(state.project.folder, QString("/z/Projects"));
        QCOMPARE(state.project.image_format, QString("ss35"));
        QCOMPARE(state.project.image_type, QString("coco_jvc_rsdos"));
        QCOMPARE(state.project.current_disk_name, QString("[none]"));
        QCOMPARE(state.current.output_object, QString("none"));
        QCOMPARE(state.current.file_type_on_disk, QString("binary"));
        QVERIFY(!state.readout_created);
        QCOMPARE(state.settings.mess_defaultsys, QString("coco3h"));
        QCOMPARE(state.settings.mess_cmd_options, QString("-window -skip_gameinfo"));
        // The field is unsigned, and QCOMPARE wants both sides of the same type.
        QCOMPARE(state.settings.editor_tabwidth, 8u);
        QCOMPARE(state.settings.asm_extensions, QString(".asm .src .as9 .a"));
        QCOMPARE(state.settings.bin_extensions, QString(".bin .rom .dat"));
        QCOMPARE(state.settings.txt_extensions, QString(".txt .doc"));
    }

    void aPathOverItsCapacityStopsThere()
    {
        // 500 + "\Assemblers" is 511 characters and fits; the imgtool path
        // under "\Tools" is 518 and does not.
        const QString folder = "C:" + QString(498, 'z');
        ProgramState state;
        RecordingHost host;
        FakePath path;
        setDefaultIni(state, host, folder, '\\', path.finder());
        // One message in all: the first path that is too long is reported, and no later one adds
        // another.
        QCOMPARE(host.problems(), QStringList{"Problem in SetDefaultIni()"});
        QCOMPARE(state.tools.program_folder, folder);
        // 511 characters are still accepted, so this path, set before the failure, is kept whole.
        QCOMPARE(state.settings.assemblers_path.size(), 511);
        // A path that doesn't fit is left empty, not cut short.
        QVERIFY(state.settings.mess_imgtool_pathname.isEmpty());
        QVERIFY(state.tools.decb.isEmpty());
        // C:\mess\messgui.exe is short and would fit; that it is empty shows that nothing is
        // derived after the first failure.
        QVERIFY(state.settings.mess_backend_pathname.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DefaultPathsTest)
#include "test_defaultpaths.moc"
