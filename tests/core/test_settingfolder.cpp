/*
 * Checks how a folder setting becomes the folder the program works in. settingFolder joins a
 * relative value to the program folder and leaves an absolute one alone. assemblersFolder,
 * projectsFolder and helpFolder are expected to follow the same rule with values taken from a
 * ProgramState.
 */
#include <QDir>
#include <QtTest>
#include <core/settings/settingfolder.h>
#include <core/shell/programstate.h>

class SettingFolderTest : public QObject {
    Q_OBJECT
private slots:
    // A relative folder setting lies in the program folder, whatever folder
    // the program was started from; others are taken as written.
    void folders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the program folder itself") << "."
                                                   << "/opt/zephra";
        QTest::newRow("a folder in it") << "Asm"
                                        << "/opt/zephra/Asm";
        // The ".." must be resolved in the result, not left standing in the joined path.
        QTest::newRow("a folder beside it") << "../shared/Asm"
                                            << "/opt/shared/Asm";
        QTest::newRow("an absolute folder") << "/srv/asm"
                                            << "/srv/asm";
        // A drive or a leading backslash counts as absolute on every platform, also where Qt
        // itself would take such a path as relative.
        QTest::newRow("a Windows folder from the drive") << "C:\\Zephra\\Asm"
                                                         << "C:\\Zephra\\Asm";
        QTest::newRow("a Windows folder from the root") << "\\Asm"
                                                        << "\\Asm";
        // An unset folder stays empty and does not turn into the program folder.
        QTest::newRow("no folder") << ""
                                   << "";
    }
    void folders()
    {
        QFETCH(QString, value);
        QFETCH(QString, folder);
        QCOMPARE(settingFolder(value, "/opt/zephra"), QDir::toNativeSeparators(folder));
    }

    void theFoldersTheProgramWorksIn()
    {
        ProgramState state;
        state.tools.program_folder = "/opt/zephra";
        state.settings.assemblers_path = ".";
        state.settings.projects_path = "Work";
        state.settings.help_path = "/usr/share/doc/zephra";
        QCOMPARE(assemblersFolder(state), QDir::toNativeSeparators("/opt/zephra"));
        QCOMPARE(projectsFolder(state), QDir::toNativeSeparators("/opt/zephra/Work"));
        QCOMPARE(helpFolder(state), QString("/usr/share/doc/zephra"));
    }
};

QTEST_GUILESS_MAIN(SettingFolderTest)
#include "test_settingfolder.moc"
