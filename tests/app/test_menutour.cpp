// Every dialog the menus reach, opened on the shipped example project as a
// user would open it: each one appears, closes on Cancel and leaves no problem
// message behind. With ZEPHRA_SCREENSHOT_DIR set, each is saved as a picture
// for a person to look at, with the frame and every menu.
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <app/sim/debuggerwindow.h>
#include <core/documents/documenttabs.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

struct Example : IdeSession {
    QString project;

    Example()
    {
        project = copyExample(home());
        copyAssemblers(home());
        copyCatalogue(home());
        QFile::setPermissions(path("Assemblers/ZASM09/zasm09"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        putQuietSettings(home());
        // The tour pictures the file dialogs themselves.
        useRealFileDialogs();
        start(project + "/Example.zph");
        mainWindow()->show();
        // The first component is the active document, as after opening by hand.
        activate(windowAtTab(0));
    }
    // Shown at a common desktop size once the frame has settled, for the pictures.
    void showLarge()
    {
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTest::qWait(50);
        mainWindow()->resize(1280, 800);
        QTest::qWait(100);
    }
};

// Called before and after a command, so that the difference of the two sets is the windows the
// command opened.
QSet<QWidget*> visibleTopLevels()
{
    QSet<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

} // namespace

class MenuTourTest : public QObject {
    Q_OBJECT
private slots:
    void frameAndMenus()
    {
        Example example;
        example.showLarge();
        QVERIFY2(example.host.problems().isEmpty(), qPrintable(example.host.problems().join('\n')));
        example.screenshot("tour-frame");
        int index = 0;
        for (QAction* entry : example.mainWindow()->menuBar()->actions()) {
            QMenu* menu = entry->menu();
            if (!menu)
                continue;
            menu->popup(example.mainWindow()->mapToGlobal(QPoint(10, 30)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            saveScreenshot(*menu,
                QStringLiteral("tour-menu-%1-%2").arg(++index).arg(entry->text().remove('&')));
            menu->hide();
        }
        QVERIFY(index > 0);
    }

    // The road of the example: F9 builds it onto its disk, the readout shows
    // the build, the simulator's debugger opens on the greeting, and the
    // output opens in the hex editor beside the text component.
    void buildRunAndTheOtherKinds()
    {
        if (QStandardPaths::findExecutable("imgtool").isEmpty())
            QSKIP("imgtool (Debian's mame-tools) is not installed");
        Example example;
        example.showLarge();
        example.action(Cmd::BuildAll)->trigger();
        const QByteArray readout = example.readoutBytes();
        QVERIFY2(readout.contains("* BUILD COMPLETE *"), readout.constData());
        QTest::qWait(100);
        example.screenshot("tour-build-complete");

        example.activate(example.windowAtTab(0));
        example.action(Cmd::RunInSimulator)->trigger();
        auto* debugger = example.mainWindow()->findChild<DebuggerWindow*>();
        QVERIFY(debugger);
        QVERIFY(QTest::qWaitForWindowExposed(debugger));
        QTest::qWait(300);
        saveScreenshot(*debugger, "tour-debugger");
        debugger->close();

        DocumentWindow* binary =
            example.openFile(example.project + "/Files/hello.bin", DocumentKind::Hex);
        QVERIFY(binary);
        example.action(Cmd::TileVertically)->trigger();
        QTest::qWait(100);
        example.screenshot("tour-tiled");
        QVERIFY2(example.host.problems().isEmpty(), qPrintable(example.host.problems().join('\n')));
    }

    void menuDialog_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("open project") << int(Cmd::OpenProject);
        QTest::newRow("create new project") << int(Cmd::CreateNewProject);
        QTest::newRow("open source file") << int(Cmd::OpenSourceFile);
        QTest::newRow("save file as") << int(Cmd::SaveFileAs);
        QTest::newRow("page setup") << int(Cmd::PageSetup);
        QTest::newRow("print") << int(Cmd::Print);
        QTest::newRow("print preview") << int(Cmd::PrintPreview);
        QTest::newRow("find") << int(Cmd::Find);
        QTest::newRow("find and replace") << int(Cmd::FindAndReplace);
        QTest::newRow("open source component") << int(Cmd::OpenSourceComponent);
        QTest::newRow("general settings") << int(Cmd::GeneralSettings);
        QTest::newRow("paths and folders") << int(Cmd::PathsAndFolders);
        QTest::newRow("emulator options") << int(Cmd::EmulatorOptions);
        QTest::newRow("configure assembler") << int(Cmd::ConfigureAssembler);
        QTest::newRow("code editor font") << int(Cmd::CodeEditorFont);
        QTest::newRow("hex editor font") << int(Cmd::HexEditorFont);
        QTest::newRow("text editor font") << int(Cmd::TextEditorFont);
        QTest::newRow("readout font") << int(Cmd::ReadoutFont);
        QTest::newRow("colour chooser") << int(Cmd::RgbColorChooser);
        QTest::newRow("palette chooser") << int(Cmd::RgbPaletteChooser);
        QTest::newRow("about") << int(Cmd::About);
    }
    void menuDialog()
    {
        QFETCH(int, command);
        Example example;
        QVERIFY(QTest::qWaitForWindowExposed(example.mainWindow()));
        QAction* action = example.action(command);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        const QString name = QStringLiteral("tour-dialog-") +
            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');

        // A modal dialog is pictured once it has been shown for a moment, then cancelled.
        int modals = 0;
        QWidget* pending = nullptr;
        QTimer poll;
        poll.setInterval(100);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal != pending) {
                pending = modal;
                return;
            }
            saveScreenshot(*modal, name + (modals ? QString::number(modals) : QString()));
            ++modals;
            pending = nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        const QSet<QWidget*> before = visibleTopLevels();
        poll.start();
        action->trigger();
        poll.stop();
        // A modeless one is still open.
        int modeless = 0;
        QTest::qWait(100);
        for (QWidget* widget : visibleTopLevels() - before) {
            if (qobject_cast<QMenu*>(widget))
                continue;
            saveScreenshot(*widget, name);
            ++modeless;
            widget->close();
        }
        QVERIFY2(modals + modeless > 0, "no dialog appeared");
        QVERIFY2(example.host.problems().isEmpty(), qPrintable(example.host.problems().join('\n')));
    }
};

QTEST_MAIN(MenuTourTest)
#include "test_menutour.moc"
