/*
 * Runs the commands for the About box, the colour choosers, the external tools and the help
 * documents in a started IDE session, and checks what they show, print or launch. Dialog tests
 * pass runAnswering a function that inspects the open dialog and must also close it. Results are
 * read from the recording host: text that went to the readout collects in printed, so tests that
 * compare it exactly clear it first, and message boxes collect in messages.
 */
#include "answerdialog.h"
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <app/shell/ide.h>
#include <app/tools/aboutdialog.h>
#include <app/tools/toolsandhelpsubsystem.h>
#include <core/shell/commandids.h>

namespace {

// A session that is already running when the test body begins. The catalogue is copied into the
// home folder before start(), so that it is there when the program starts.
struct Started : IdeSession {
    Started()
    {
        copyCatalogue(home());
        start();
    }
};

} // namespace

class ToolsAndHelpTest : public QObject {
    Q_OBJECT
private slots:
    void aboutBoxShowsThePictureAndFeaturesAndClosesOnEscape()
    {
        Started s;
        // Neither Rejected (0) nor Accepted (1), so a dialog that never reports its end cannot
        // pass for either.
        int result = -1;
        const bool seen = s.runAnswering<AboutDialog>(Cmd::About, [&](AboutDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Zephra IDE version 1.4"));
            auto* picture = d.findChild<QLabel*>("picture");
            QVERIFY(picture && !picture->pixmap().isNull());
            auto* features = d.findChild<QLabel*>("features");
            QVERIFY(features);
            QCOMPARE(features->text().split('\n'),
                (QStringList{"* Create projects and edit multiple source code files",
                    "* Build virtual floppy disks and ROM images",
                    "* See your projects run (requires the M.E.S.S. emulator)",
                    "* Share project folders with other developers"}));
            QCOMPARE(d.okButton()->text(), QStringLiteral("OK"));
            saveScreenshot(d, "about");
            // Connected before the key press, because finished is emitted while the dialog closes.
            QObject::connect(&d, &QDialog::finished, [&](int r) { result = r; });
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        // The checks above run inside the callback; if no About box came up they would be skipped
        // without a failure, and this line catches that.
        QVERIFY(seen);
        QCOMPARE(result, int(QDialog::Rejected));
        // OK closes it too.
        s.runAnswering<AboutDialog>(Cmd::About, [&](AboutDialog& d) {
            QObject::connect(&d, &QDialog::finished, [&](int r) { result = r; });
            d.okButton()->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
    }

    void colourChooserPrintsTheChosenColour()
    {
        Started s;
        s.host.printed.clear();
        s.runAnswering<QColorDialog>(Cmd::RgbColorChooser, [](QColorDialog& d) {
            QCOMPARE(d.currentColor(), QColor(Qt::black));
            d.setCurrentColor(QColor(255, 128, 0));
            d.accept();
        });
        // The three components stand alone, with no line break before or after them.
        QCOMPARE(s.host.printed, QByteArray("255,128,0"));
        // The next time it opens on that colour; Cancel adds nothing.
        s.runAnswering<QColorDialog>(Cmd::RgbColorChooser, [](QColorDialog& d) {
            QCOMPARE(d.currentColor(), QColor(255, 128, 0));
            d.reject();
        });
        QCOMPARE(s.host.printed, QByteArray("255,128,0"));
    }

    void paletteChooserPrintsTheCustomColours()
    {
        Started s;
        s.host.printed.clear();
        s.runAnswering<QColorDialog>(Cmd::RgbPaletteChooser, [](QColorDialog& d) {
            // The user adds two custom colours and picks a third colour.
            QColorDialog::setCustomColor(0, QColor(1, 2, 3));
            // Slots 0 and 15 are the two ends of the custom colours, so the lines checked below
            // also prove their order.
            QColorDialog::setCustomColor(15, QColor(250, 251, 252));
            d.setCurrentColor(QColor(9, 9, 9));
            d.accept();
        });
        const QList<QByteArray> lines = s.host.printed.split('\r');
        // One leading CR and one after each of the 16 lines make 17 breaks, so split gives 18
        // parts. Slot n is therefore at index n + 1, and slot 15 at index 16.
        QCOMPARE(lines.size(), 18); // the leading break, 16 lines, nothing after the last
        QCOMPARE(lines[0], QByteArray());
        QCOMPARE(lines[1], QByteArray("RGBPAL\tfcb\t1,2,3"));
        QCOMPARE(lines[2], QByteArray("\tfcb\t0,0,0"));
        QCOMPARE(lines[16], QByteArray("\tfcb\t250,251,252"));
        // The colour the chooser opens on next is the subsystem's to keep.
        QCOMPARE(s.ide().subsystem<ToolsAndHelpSubsystem>()->colourState().last.red, 9);
    }

    void aShippedToolStartsInTheProjectFolderWithoutWaiting()
    {
        Started s;
        // Where the program keeps projects, and where it looks for the tool.
        const QString projects = s.ide().state().settings.projects_path;
        QDir().mkpath(projects);
        QDir().mkpath(s.path("Tools"));
        // The tool notes where it was started, then stays running a while.
        const QString tool = s.ide().state().tools.pcalc;
        const QString note = s.path("started-in.txt");
        // The script writes its working folder to the note, then sleeps for 5 seconds. That is
        // longer than the 4 second limit below, so a run() that waited for the tool would fail the
        // time check.
        putFile(tool, "#!/bin/sh\npwd > '" + note.toLocal8Bit() + "'\nsleep 5\n");
        // A script can be started on Unix only when its execute permission is set.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);

        QElapsedTimer clock;
        clock.start();
        s.run(Cmd::PCalc);
        QVERIFY(clock.elapsed() < 4000); // not waited for
        // The shell creates the note before pwd has written to it, so the test waits for the
        // closing line break and not just for the file.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(note) && fileBytes(note).endsWith('\n'), 4000);
        // Both sides are made canonical, because pwd and the settings may spell the same folder
        // differently when a link is on the way.
        QCOMPARE(QDir(QString::fromLocal8Bit(fileBytes(note).trimmed())).canonicalPath(),
            QDir(projects).canonicalPath());
        QVERIFY(s.host.printed.isEmpty());
    }

    void aMissingToolOrDocumentIsNamedInTheReadout_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("line");
        QTest::newRow("tool") << int(Cmd::WImgTool) << "M.E.S.S. WImgTool is not installed: ";
        QTest::newRow("help document")
            << int(Cmd::EmulatorHelp) << "M.E.S.S. Help is not installed: ";
    }
    void aMissingToolOrDocumentIsNamedInTheReadout()
    {
        QFETCH(int, command);
        QFETCH(QString, line);
        Started s;
        s.host.printed.clear();
        s.run(command);
        // Only the fixed start of the line is compared, and on failure the whole readout is shown.
        QVERIFY2(s.host.printed.startsWith(line.toLocal8Bit()), s.host.printed.constData());
        QVERIFY(s.host.printed.endsWith('\r'));
        // The news goes to the readout alone; no message box may interrupt the user.
        QVERIFY(s.host.messages.isEmpty());
    }
};

QTEST_MAIN(ToolsAndHelpTest)
#include "test_toolsandhelp.moc"
