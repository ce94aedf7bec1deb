/*
 * Drives the disk-image document against an installed imgtool and compares what the view shows
 * with the bytes on disk. Rig builds a temporary project with an image; a test opens it through
 * the browser's signal, commands the DiskView, then reads the table, the recorded messages, the
 * printed command lines and the image itself. Actions and key presses run imgtool in the
 * background, so their outcome is read after settled(), while addFiles, deleteFiles and similar
 * calls are checked as soon as they return. Answers to questions are queued before the command
 * that asks them.
 */
#include "idesession.h"
#include "screenshots.h"
#include "testfiles.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <app/disasm/disassemblerview.h>
#include <app/disks/diskview.h>
#include <app/documents/diskkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/rightpanel.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/disks/diskimage.h>
#include <core/disks/imgtoolrunner.h>
#include <core/documents/documenttabs.h>
#include <core/shell/commandids.h>

// A disk image opened as a document: its directory from the real imgtool,
// the commands on it, and that nothing is written to a disk the user did not
// ask to change.
class DiskDocumentTest : public QObject {
    Q_OBJECT

    QString m_imgtool;

    // Each test makes its own Rig, so it starts with a fresh program, folder and message list.
    // Tests that need a project call openProject(), which calls start() itself; the others call
    // start() directly.
    struct Rig : IdeSession {
        QTemporaryDir work;
        AnsweredFileDialogs& dialogs = fileDialogs;
        QString projectDisk;

        // A project "Game" with its disk Disks/disk1.dsk.
        // Starts the program; what its start-up said (a program folder
        // without the emulator's system list) is not the disk's.
        void start()
        {
            // The base's start() is named in full because this one hides it; a bare start() would
            // call itself.
            QVERIFY(IdeSession::start());
            host.messages.clear();
        }

        void openProject(const QString& imgtool)
        {
            start();
            const QString folder = work.filePath("Game");
            QVERIFY(QDir().mkpath(folder + "/Disks"));
            // A project named in the state with no project file to read.
            ide().state().project.name = "Game";
            // The project's folder is what makes a disk count as the project's own: an image below
            // it opens writable, while one beside it in the work folder opens read-only.
            ide().state().project.folder = folder;
            projectDisk = folder + "/Disks/disk1.dsk";
            QVERIFY(
                runImgtool(imgtool, imgtoolCreateArguments("coco_jvc_rsdos", projectDisk, "SS35"))
                    .ok);
        }

        // Double-clicks the path in the right panel as a user would and takes the window that
        // became active. The result is null when that window is not a disk document or its first
        // background read has not ended in time, so callers check it before use.
        DiskView* openFromBrowser(const QString& path)
        {
            emit rightPanel()->fileDoubleClicked(path);
            DocumentWindow* window = activeWindow();
            if (!window || window->kind() != DocumentKind::Disk)
                return nullptr;
            DiskView* view = &DiskKindHandler::view(*window);
            return settled(*view) ? view : nullptr;
        }
    };

    // A command the user gives runs in the background: its end.
    static bool settled(const DiskView& view)
    {
        // qWaitFor() runs the event loop while it waits, which lets the background run report its
        // end; a plain sleep would not. It gives false after 30 seconds, and the QVERIFY around
        // the call then fails.
        return QTest::qWaitFor([&] { return !view.isBusy(); }, 30000);
    }

    static QStringList names(const DiskView& view)
    {
        QStringList list;
        for (int row = 0; row < view.table()->rowCount(); ++row)
            list << view.table()->item(row, 0)->text();
        return list;
    }

private slots:
    void initTestCase()
    {
        // An empty path means imgtool was not found on the PATH. QSKIP in initTestCase() skips the
        // whole class, so the tests below may take m_imgtool as set.
        m_imgtool = QStandardPaths::findExecutable("imgtool");
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
    }

    // One image is taken through add, extract, rename and delete, then through a delete that must
    // fail. The steps build on each other: no message is expected before the failing one, which is
    // why its text is looked up at index 0.
    void projectDiskOpensAsItsDirectoryAndTakesEveryCommand()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        const QString bas = rig.work.filePath("hello.bas");
        const QString bin = rig.work.filePath("game.bin");
        const QString txt = rig.work.filePath("notes.txt");
        putFile(bas, "10 PRINT \"HELLO\"\r20 GOTO 10\r");
        // The length is passed because the data holds zero bytes, at which a plain C string would
        // end. Five bytes of header (00, length 3, address $0E00), three of data and a five-byte
        // end record beginning with FF make 13.
        putFile(bin, QByteArray("\x00\x00\x03\x0e\x00\x12\x34\x56\xff\x00\x00\x0e\x00", 13));
        putFile(txt, "SOME NOTES\r");

        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        QCOMPARE(view->diskType(), QString("coco_jvc_rsdos"));
        QVERIFY(view->isWritable());
        QVERIFY(view->directory().valid);
        QCOMPARE(view->table()->rowCount(), 0);
        QCOMPARE(rig.tabText(0), QString("disk1.dsk"));

        QVERIFY(view->addFiles({bas}, guessDiskFileKind(bas)));
        QVERIFY(view->addFiles({bin}, guessDiskFileKind(bin)));
        QVERIFY(view->addFiles({txt}, guessDiskFileKind(txt)));
        QCOMPARE(names(*view), QStringList({"HELLO.BAS", "GAME.BIN", "NOTES.TXT"}));
        QCOMPARE(view->table()->item(0, 1)->text(), QString("BASIC"));
        QCOMPARE(view->table()->item(0, 2)->text(), QString("yes"));
        QCOMPARE(view->table()->item(1, 1)->text(), QString("machine code"));
        QCOMPARE(view->table()->item(1, 2)->text(), QString("no"));
        // The columns after the name are the kind, the ASCII flag, the length in bytes and the
        // space taken. GAME.BIN's 13 bytes are far less than one granule, the smallest unit Disk
        // BASIC hands out, hence 1.
        QCOMPARE(view->table()->item(1, 3)->text(), QString("13"));
        QCOMPARE(view->table()->item(1, 4)->text(), QString("1"));
        QCOMPARE(view->table()->item(2, 1)->text(), QString("data"));
        QVERIFY(rig.host.printed.contains("\rimgtool put coco_jvc_rsdos "));
        QVERIFY(rig.host.printed.contains("GAME.BIN --ftype=binary --ascii=binary\r"));

        const QString out = rig.work.filePath("out");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(view->extract({"GAME.BIN", "NOTES.TXT"}, out));
        QCOMPARE(fileBytes(out + "/GAME.BIN"), fileBytes(bin));
        QCOMPARE(fileBytes(out + "/NOTES.TXT"), fileBytes(txt));

        QVERIFY(view->renameFile("GAME.BIN", "level1.bin"));
        // The new name is given in lower case and stored in capitals. The renamed file shows up
        // last instead of in its old row, and its kind survives the change.
        QCOMPARE(names(*view), QStringList({"HELLO.BAS", "NOTES.TXT", "LEVEL1.BIN"}));
        QCOMPARE(view->table()->item(2, 1)->text(), QString("machine code"));
        QVERIFY(view->deleteFiles({"NOTES.TXT"}));
        QCOMPARE(names(*view), QStringList({"HELLO.BAS", "LEVEL1.BIN"}));
        QVERIFY(rig.host.messages.isEmpty());

        // imgtool's own words when it fails.
        QVERIFY(!view->deleteFiles({"NOSUCH.BIN"}));
        QCOMPARE(rig.host.messages.size(), 1);
        QVERIFY2(rig.host.messages[0].text.contains("File not found"),
            qPrintable(rig.host.messages[0].text));
        QVERIFY(rig.host.printed.contains("imgtool del coco_jvc_rsdos"));

        if (screenshotsWanted()) {
            view->selectName("LEVEL1.BIN");
            rig.mainWindow()->resize(1280, 800);
            rig.mainWindow()->show();
            QApplication::processEvents();
            rig.screenshot("disk-document");
        }
    }

    // The name is held against Disk BASIC's eight-character limit before imgtool is started.
    // toolongname has 11 characters, so the add must fail with a message, print no put command and
    // leave the image byte for byte as it was.
    void nameOutsideDiskBasicsRuleIsRefusedBeforeImgtool()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        const QString longName = rig.work.filePath("toolongname.bin");
        putFile(longName, "x");
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        const QByteArray before = fileBytes(rig.projectDisk);
        QVERIFY(!view->addFiles({longName}, {2, false}));
        QCOMPARE(rig.host.messages.size(), 1);
        QVERIFY(rig.host.messages[0].text.contains("at most 8 characters"));
        QVERIFY(!rig.host.printed.contains("imgtool put"));
        QCOMPARE(fileBytes(rig.projectDisk), before);
    }

    // Being writable is a property of the view, not of the file: a disk outside the project's
    // folder starts read-only, and setWritable(true) lifts that without touching the image.
    void diskOutsideTheProjectIsReadOnlyUntilAllowed()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        const QString outside = rig.work.filePath("elsewhere.dsk");
        QVERIFY(QFile::copy(rig.projectDisk, outside));
        const QString file = rig.work.filePath("a.bin");
        putFile(file, "abc");
        DiskView* view = rig.openFromBrowser(outside);
        QVERIFY(view);
        QVERIFY(!view->isWritable());
        QVERIFY(!view->action(DiskView::Action::Add)->isEnabled());
        const QByteArray before = fileBytes(outside);
        // The methods are called directly although the Add action is disabled: the refusal has to
        // sit in the commands themselves, not just in the menu.
        QVERIFY(!view->addFiles({file}, {2, false}));
        QVERIFY(!view->deleteFiles({"A.BIN"}));
        QCOMPARE(fileBytes(outside), before);
        QVERIFY(rig.host.messages[0].text.contains("read-only"));
        QVERIFY(!rig.host.printed.contains("imgtool put"));

        view->setWritable(true);
        QVERIFY(view->addFiles({file}, {2, false}));
        QCOMPARE(names(*view), QStringList({"A.BIN"}));
    }

    void extensionGivesTheFormatAndTheUserMayChooseAnother()
    {
        Rig rig;
        rig.start();
        // An OS-9 disk under a .dsk name reads as an empty Disk BASIC one.
        const QString disk = rig.work.filePath("boot.dsk");
        QVERIFY(runImgtool(m_imgtool, imgtoolCreateArguments("coco_jvc_os9", disk, "SS35")).ok);
        putFile(rig.work.filePath("startup"), "echo hi\r");
        // The image gets one file, so that reading it as OS-9 can be told from reading it as Disk
        // BASIC: the first lists startup, the second nothing.
        QVERIFY(runImgtool(m_imgtool,
            imgtoolPutArguments("coco_jvc_os9", disk, rig.work.filePath("startup"), "startup", {}))
                    .ok);
        DiskView* view = rig.openFromBrowser(disk);
        QVERIFY(view);
        QCOMPARE(view->diskType(), QString("coco_jvc_rsdos"));
        view->setDiskType("coco_jvc_os9");
        // Compared without waiting: by the time setDiskType() returns, the directory has been read
        // with the new type.
        QCOMPARE(names(*view), QStringList({"startup"}));
        QCOMPARE(view->table()->horizontalHeaderItem(4)->text(), QString("Sectors"));
        // The user's choice in the window reads it in the background.
        auto* type = view->findChild<QComboBox*>();
        QVERIFY(type);
        // Selects the entry with this text. The change it signals starts a background read, hence
        // the wait, unlike the direct call to setDiskType() above.
        type->setCurrentText("coco_jvc_rsdos");
        QVERIFY(settled(*view));
        QCOMPARE(view->diskType(), QString("coco_jvc_rsdos"));
        QCOMPARE(view->table()->horizontalHeaderItem(4)->text(), QString("Granules"));
    }

    // The .dsk extension alone would give coco_jvc_rsdos, as the test above shows. For a disk in
    // the project's folder the project's image_type wins, here coco_dmk_rsdos, and it has to be in
    // the state before the disk is opened.
    void projectDiskIsReadWithTheProjectsType()
    {
        Rig rig;
        rig.start();
        const QString folder = rig.work.filePath("Game");
        QVERIFY(QDir().mkpath(folder + "/Disks"));
        // A project named in the state with no project file to read.
        rig.ide().state().project.name = "Game";
        rig.ide().state().project.folder = folder;
        rig.ide().state().project.image_type = "coco_dmk_rsdos";
        const QString disk = folder + "/Disks/disk1.dsk";
        QVERIFY(runImgtool(m_imgtool, imgtoolCreateArguments("coco_dmk_rsdos", disk, "SS35")).ok);
        DiskView* view = rig.openFromBrowser(disk);
        QVERIFY(view);
        QCOMPARE(view->diskType(), QString("coco_dmk_rsdos"));
        QVERIFY(view->directory().valid);
    }

    // A new image under the old name is a different file, so a watch tied to the removed one alone
    // would go silent. The view has to notice the swap and list the new content without being
    // told.
    void diskWrittenByAnotherIsReadAgain()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        QSignalSpy reread(view, &DiskView::directoryRead);
        // As a build does: a new image made beside it and renamed over it.
        const QString fresh = rig.work.filePath("Game/Disks/disk1~new.dsk");
        QVERIFY(runImgtool(m_imgtool, imgtoolCreateArguments("coco_jvc_rsdos", fresh, "SS35")).ok);
        putFile(rig.work.filePath("p.bin"), "123");
        QVERIFY(runImgtool(m_imgtool,
            imgtoolPutArguments(
                "coco_jvc_rsdos", fresh, rig.work.filePath("p.bin"), "P.BIN", {2, false}))
                    .ok);
        // QFile::rename() does not replace an existing file, so the old image goes first. For a
        // moment the view's path names nothing, which it has to survive.
        QVERIFY(QFile::remove(rig.projectDisk));
        QVERIFY(QFile::rename(fresh, rig.projectDisk));
        QTRY_COMPARE_WITH_TIMEOUT(names(*view), QStringList({"P.BIN"}), 10000);
        QVERIFY(!reread.isEmpty());
    }

    void openInHexEditorKeepsTheBytes()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        QMenu* menu = rig.rightPanel()->makeFileMenu(rig.projectDisk, nullptr);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[1]->text(), QString("Open in Hex Editor"));
        menu->actions()[1]->trigger();
        DocumentWindow* window = rig.activeWindow();
        QVERIFY(window);
        QCOMPARE(window->kind(), DocumentKind::Hex);
        QCOMPARE(window->bytes(), fileBytes(rig.projectDisk));
        menu->actions()[0]->trigger();
        QCOMPARE(rig.activeWindow()->kind(), DocumentKind::Disk);
        // The menu was made without a parent, so nothing else deletes it.
        delete menu;
    }

    // Files of different kinds are put on one disk and viewed in turn: tokenized BASIC as a text
    // listing, machine code in the disassembler, ASCII data as text, other data in hex. The viewed
    // copies must not find their way back onto the disk, which the last comparison of bytes
    // checks.
    void viewShowsEachFileInTheWindowOfItsKind()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        const QString disk = rig.projectDisk;
        // A BASIC program of our own, tokenized by imgtool's filter.
        const QByteArray source = "10 CLS:PRINT \"HELLO\"\r\n20 FOR I=1 TO 9:NEXT I\r\n"
                                  "30 IF INKEY$=\"\" THEN 30 ELSE GOTO 10\r\n";
        putFile(rig.work.filePath("prog.bas"), source);
        QVERIFY(runImgtool(m_imgtool,
            {"put", "coco_jvc_rsdos", disk, rig.work.filePath("prog.bas"), "PROG.BAS",
                "--filter=cocobas", "--ftype=basic", "--ascii=binary"})
                    .ok);
        // Two LOADM records, at $0E00 and $1000, started at $0E00.
        const QByteArray binary("\x00\x00\x03\x0E\x00\x12\x34\x56"
                                "\x00\x00\x02\x10\x00\x86\x41"
                                "\xFF\x00\x00\x0E\x00",
            20);
        putFile(rig.work.filePath("game.bin"), binary);
        putFile(rig.work.filePath("notes.txt"), "LINE ONE\rLINE TWO\r");
        putFile(rig.work.filePath("all.dat"), everyByteValue());
        DiskView* view = rig.openFromBrowser(disk);
        QVERIFY(view);
        // In the braces, 2 is machine code and 1 is data, and the flag says whether the file is
        // ASCII. That flag alone sends NOTES.TXT to a text window and ALL.DAT to hex further down.
        QVERIFY(view->addFiles({rig.work.filePath("game.bin")}, {2, false}));
        QVERIFY(view->addFiles({rig.work.filePath("notes.txt")}, {1, true}));
        QVERIFY(view->addFiles({rig.work.filePath("all.dat")}, {1, false}));
        const QByteArray diskBefore = fileBytes(disk);

        QVERIFY(view->viewFile("PROG.BAS", false));
        DocumentWindow* listing = rig.activeWindow();
        QCOMPARE(listing->kind(), DocumentKind::Text);
        QCOMPARE(listing->bytes(), source);
        QVERIFY(!listing->isModified());

        QVERIFY(view->viewFile("GAME.BIN", false));
        DocumentWindow* dasm = rig.activeWindow();
        QCOMPARE(dasm->kind(), DocumentKind::Dasm);
        // The cast is valid because the kind was checked one step earlier: a failed QCOMPARE
        // returns from the test. Segments hold the data of the records without their headers, so
        // two records give two segments.
        const QList<ImageSegment> segments =
            static_cast<DisassemblerView*>(dasm->control())->model().disassembly().segments();
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments[0].address, 0x0E00u);
        QCOMPARE(segments[0].bytes, QByteArray("\x12\x34\x56"));
        QCOMPARE(segments[1].address, 0x1000u);
        QCOMPARE(segments[1].bytes, QByteArray("\x86\x41"));

        QVERIFY(view->viewFile("NOTES.TXT", false));
        QCOMPARE(rig.activeWindow()->kind(), DocumentKind::Text);
        QCOMPARE(rig.activeWindow()->bytes(), QByteArray("LINE ONE\rLINE TWO\r"));

        QVERIFY(view->viewFile("ALL.DAT", false));
        QCOMPARE(rig.activeWindow()->kind(), DocumentKind::Hex);
        QCOMPARE(rig.activeWindow()->bytes(), everyByteValue());

        QVERIFY(view->viewFile("PROG.BAS", true));
        QCOMPARE(rig.activeWindow()->kind(), DocumentKind::Hex);
        // The file as stored starts with FF, the mark of a tokenized Disk BASIC program, so no
        // listing was made. Both sides are cast to quint8 because a char may be signed and
        // QCOMPARE wants equal types.
        QCOMPARE(quint8(rig.activeWindow()->bytes()[0]), quint8(0xFF));

        // Machine code that is no LOADM file shows its bytes, and says why.
        putFile(rig.work.filePath("junk.bin"), "xyz");
        QVERIFY(view->addFiles({rig.work.filePath("junk.bin")}, {2, false}));
        QVERIFY(view->viewFile("JUNK.BIN", false));
        QCOMPARE(rig.activeWindow()->kind(), DocumentKind::Hex);
        QCOMPARE(rig.activeWindow()->bytes(), QByteArray("xyz"));
        QVERIFY(rig.host.printed.contains("JUNK.BIN is no Disk BASIC binary"));
        const QByteArray diskNow = fileBytes(disk);

        // Saving any of them asks where; Save All writes nothing onto the disk.
        rig.run(Cmd::SaveAll);
        // A check on the test itself: adding JUNK.BIN did change the image, so the comparison of
        // bytes is able to notice a write.
        QVERIFY(diskNow != diskBefore);
        QCOMPARE(fileBytes(disk), diskNow);
        QVERIFY(rig.host.messages.isEmpty());
    }

    void filesDroppedFromTheBrowserAreAddedWithTheTypeAskedOnce()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        putFile(rig.work.filePath("one.bas"), "10 END\r");
        putFile(rig.work.filePath("two.bas"), "10 STOP\r");
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        // The browser's model gives its files as URLs, as any file manager does.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(rig.work.filePath("one.bas")),
            QUrl::fromLocalFile(rig.work.filePath("two.bas"))});
        QStringList offered;
        QString guessed;
        int asked = 0;
        // Started before the drop because the dialog runs its own event loop inside the call that
        // delivers the drop; the timer fires in that loop and answers it. It fires once, so a
        // second dialog would be left standing.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++asked;
            offered = dialog->comboBoxItems();
            guessed = dialog->textValue();
            dialog->accept();
        });
        const QPoint at = view->table()->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Item views take drag events on their viewport, not on the widget itself. The drop
        // follows an accepted enter, the order Qt uses.
        QApplication::sendEvent(view->table()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->table()->viewport(), &drop);
        QVERIFY(settled(*view));
        QCOMPARE(asked, 1);
        QVERIFY(offered.size() >= 4);
        QCOMPARE(guessed, QString("BASIC program (ASCII listing)"));
        QCOMPARE(names(*view), QStringList({"ONE.BAS", "TWO.BAS"}));
        QCOMPARE(view->directory().entries[1].type, DiskFileType::Basic);
        QVERIFY(view->directory().entries[1].ascii);

        // A read-only disk takes no drop.
        view->setWritable(false);
        QDragEnterEvent refused(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so that an accepted flag after sending can come only from the view.
        refused.ignore();
        QApplication::sendEvent(view->table()->viewport(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    void deleteAsksFirstAndRenameKeepsNamesApart()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        putFile(rig.work.filePath("a.bin"), "A");
        putFile(rig.work.filePath("b.bin"), "B");
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        QVERIFY(
            view->addFiles({rig.work.filePath("a.bin"), rig.work.filePath("b.bin")}, {2, false}));
        view->selectName("A.BIN");
        // Delete asks inside trigger(), so the answer has to be waiting. After No nothing runs in
        // the background and the table can be read at once.
        rig.host.answers << Host::Answer::No;
        view->action(DiskView::Action::Delete)->trigger();
        QCOMPARE(names(*view), QStringList({"A.BIN", "B.BIN"}));
        QVERIFY(rig.host.messages.last().text.contains("A.BIN"));
        rig.host.answers << Host::Answer::Yes;
        view->action(DiskView::Action::Delete)->trigger();
        QVERIFY(settled(*view));
        QCOMPARE(names(*view), QStringList({"B.BIN"}));

        rig.host.messages.clear();
        const QByteArray before = fileBytes(rig.projectDisk);
        putFile(rig.work.filePath("c.bin"), "C");
        QVERIFY(view->addFiles({rig.work.filePath("c.bin")}, {2, false}));
        // Adding C.BIN must show in the bytes, or the later check that the refused renames left
        // the image alone would prove nothing.
        const QByteArray withC = fileBytes(rig.projectDisk);
        QVERIFY(withC != before);
        // Names are compared as the disk stores them: b.bin becomes B.BIN and meets the existing
        // file. TOOLONGNAME then fails on its 11 characters.
        QVERIFY(!view->renameFile("C.BIN", "b.bin"));
        QVERIFY(rig.host.messages.last().text.contains("already holds a file named B.BIN"));
        QVERIFY(!view->renameFile("C.BIN", "TOOLONGNAME.BIN"));
        QVERIFY(rig.host.messages.last().text.contains("at most 8 characters"));
        QCOMPARE(fileBytes(rig.projectDisk), withC);
    }

    void newBlankDiskOfTheChosenTypeAndFormat_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("format");
        // What an empty disk of that type and format must report as free, in bytes. It depends on
        // both: SS35 gives 156672 under Disk BASIC and 158464 under OS-9.
        QTest::addColumn<qint64>("free");
        QTest::newRow("Disk BASIC, one side, 35 tracks") << "coco_jvc_rsdos"
                                                         << "SS35" << qint64(156672);
        QTest::newRow("Disk BASIC, two sides, 40 tracks") << "coco_jvc_rsdos"
                                                          << "DS40" << qint64(179712);
        QTest::newRow("OS-9, one side, 35 tracks") << "coco_jvc_os9"
                                                   << "SS35" << qint64(158464);
    }

    // The view's own disk plays no part; it is opened to have a view that can give the command.
    // The new image is read back with readDiskDirectory() instead of through the view, and a
    // second creation at the same path must refuse and leave the image untouched.
    void newBlankDiskOfTheChosenTypeAndFormat()
    {
        QFETCH(QString, type);
        QFETCH(QString, format);
        QFETCH(qint64, free);
        Rig rig;
        rig.openProject(m_imgtool);
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        const QString fresh = rig.work.filePath("fresh.dsk");
        QVERIFY(view->createBlankDisk(fresh, type, format));
        QVERIFY(rig.host.printed.contains(
            QString("imgtool create %1 %2").arg(type, fresh).toLocal8Bit()));
        const DiskDirectory directory = readDiskDirectory(m_imgtool, type, fresh);
        QVERIFY(directory.valid);
        QVERIFY(directory.entries.isEmpty());
        QCOMPARE(directory.freeBytes, free);
        // An image already there is not made over.
        const QByteArray made = fileBytes(fresh);
        QVERIFY(!view->createBlankDisk(fresh, type, format));
        QVERIFY(rig.host.messages.last().text.contains("already exists"));
        QCOMPARE(fileBytes(fresh), made);
    }

    void keysOfTheDiskWindow()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        QApplication::setActiveWindow(rig.mainWindow());
        putFile(rig.work.filePath("a.txt"), "HELLO\r");
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        QVERIFY(view->addFiles({rig.work.filePath("a.txt")}, {1, true}));
        view->table()->setFocus();
        view->selectName("A.TXT");

        // Enter views the file.
        QTest::keyClick(view->table(), Qt::Key_Return);
        QVERIFY(settled(*view));
        DocumentWindow* viewed = rig.activeWindow();
        QCOMPARE(viewed->kind(), DocumentKind::Text);
        QCOMPARE(viewed->bytes(), QByteArray("HELLO\r"));

        rig.close(viewed);
        view->table()->setFocus();
        // Delete asks; No keeps the file.
        rig.host.answers << Host::Answer::No;
        QTest::keyClick(view->table(), Qt::Key_Delete);
        QCOMPARE(rig.host.messages.size(), 1);
        QCOMPARE(rig.host.messages[0].caption, QString("Delete"));
        QCOMPARE(names(*view), QStringList({"A.TXT"}));

        // F2 renames, with the new name asked.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                dialog->setTextValue("B.TXT");
                dialog->accept();
            }
        });
        // The new name is entered by the timer set above, from within the rename dialog's own
        // event loop. If no dialog came up, the name would stay A.TXT and the comparison would
        // fail.
        QTest::keyClick(view->table(), Qt::Key_F2);
        QVERIFY(settled(*view));
        QCOMPARE(names(*view), QStringList({"B.TXT"}));
    }

    // A command changes the disk and reads its directory once: the watcher's
    // news of the view's own write is no reason to read it again; another
    // program's write still is.
    void aCommandReadsTheDirectoryOnce()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        putFile(rig.work.filePath("a.bin"), "A");
        putFile(rig.work.filePath("b.bin"), "B");
        // Set up after opening, so the first read is not counted: the add gives 1, the delete 2,
        // and the put that goes past the view 3.
        QSignalSpy reread(view, &DiskView::directoryRead);
        QVERIFY(view->addFiles({rig.work.filePath("a.bin")}, {2, false}));
        QCOMPARE(reread.size(), 1);
        view->selectName("A.BIN");
        rig.host.answers << Host::Answer::Yes;
        view->action(DiskView::Action::Delete)->trigger();
        QVERIFY(settled(*view));
        QCOMPARE(reread.size(), 2);
        // Long enough for the watcher to have told of both writes.
        QTest::qWait(1000);
        QCOMPARE(reread.size(), 2);
        QVERIFY(runImgtool(m_imgtool,
            imgtoolPutArguments(
                "coco_jvc_rsdos", rig.projectDisk, rig.work.filePath("b.bin"), "B.BIN", {2, false}))
                    .ok);
        QTRY_COMPARE_WITH_TIMEOUT(names(*view), QStringList({"B.BIN"}), 10000);
        QCOMPARE(reread.size(), 3);
    }

    // A command runs in the background: the window says what imgtool is at,
    // takes no other command meanwhile, and its Stop ends imgtool.
    void aLongImgtoolRunShowsProgressAndStops()
    {
#ifndef Q_OS_UNIX
        QSKIP("the stand-in is a shell script");
#endif
        Rig rig;
        rig.openProject(m_imgtool);
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        const QString hangs = rig.work.filePath("hangs");
        // exec replaces the shell with sleep, so the process the view started is the one that
        // sleeps, and ending it leaves no child behind. The echo comes first to give the window a
        // line to show.
        putFile(hangs, "#!/bin/sh\necho Reading the disk...\nexec sleep 600\n");
        QVERIFY(QFile::setPermissions(hangs, QFile::ReadOwner | QFile::ExeOwner));
        view->setServices(&rig.host, hangs, nullptr);
        view->action(DiskView::Action::Reread)->trigger();
        QVERIFY(view->isBusy());
        auto* stop = view->findChild<QPushButton*>();
        QVERIFY(stop && stop->text() == "Stop");
        // isVisibleTo() asks whether the button would show if the view did, so the check does not
        // depend on the main window being shown.
        QVERIFY(stop->isVisibleTo(view));
        QVERIFY(!view->action(DiskView::Action::Add)->isEnabled());
        QVERIFY(!view->addFiles({rig.work.filePath("x.bin")}, {2, false}));
        QVERIFY(rig.host.messages.last().text.contains("still at work"));
        const auto shows = [&](const char* text) {
            for (const QLabel* label : view->findChildren<QLabel*>())
                if (label->isVisibleTo(view) && label->text().contains(text))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows("Reading the disk..."), 10000);
        rig.screenshot("disk-imgtool-running");
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(settled(*view));
        QVERIFY(!stop->isVisibleTo(view));
        QVERIFY(view->action(DiskView::Action::Add)->isEnabled());
        QVERIFY(!view->directory().valid);
        QVERIFY(view->directory().fault.contains("stopped"));

        // Closed while imgtool runs, the window ends it and goes.
        view->action(DiskView::Action::Reread)->trigger();
        QVERIFY(view->isBusy());
        // A QPointer turns null when its object is destroyed. QTRY_VERIFY gives up after five
        // seconds by default, far less than the script's 600, so the window cannot have waited for
        // the script to end by itself.
        QPointer<DiskView> closing(view);
        rig.close(rig.activeWindow());
        QTRY_VERIFY(closing.isNull());
    }

    // A disk made elsewhere may name a file so that imgtool would take the
    // name for one of its options.
    void nameThatImgtoolTakesForAnOptionIsNeverPassedOn()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        putFile(rig.work.filePath("x.bin"), "x");
        // The file goes in under an ordinary name of the same length and is renamed in the raw
        // image afterwards, since imgtool would take the wanted name for an option.
        QVERIFY(runImgtool(m_imgtool,
            imgtoolPutArguments("coco_jvc_rsdos", rig.projectDisk, rig.work.filePath("x.bin"),
                "XXFTYPE.BIN", {2, false}))
                    .ok);
        // The first directory entry: track 17, sector 3 of the image.
        QFile image(rig.projectDisk);
        QVERIFY(image.open(QIODevice::ReadWrite));
        // Eighteen sectors of 256 bytes make a track: 17 * 18 = 306 sectors lie before track 17
        // and 2 more before its third sector, so the entry starts at 308 * 256 = 78848.
        QVERIFY(image.seek((17 * 18 + 2) * 256));
        // peek() leaves the position alone, so it can confirm the spot and the write still lands
        // on the same two bytes.
        QCOMPARE(image.peek(2), QByteArray("XX"));
        QCOMPARE(image.write("--"), 2);
        image.close();
        DiskView* view = rig.openFromBrowser(rig.projectDisk);
        QVERIFY(view);
        QCOMPARE(names(*view), QStringList({"--FTYPE.BIN"}));
        const QByteArray before = fileBytes(rig.projectDisk);
        // Cleared here, so the checks below see commands from the four refused calls and not from
        // opening the disk.
        rig.host.printed.clear();
        QVERIFY(!view->viewFile("--FTYPE.BIN", false));
        QVERIFY(!view->deleteFiles({"--FTYPE.BIN"}));
        QVERIFY(!view->renameFile("--FTYPE.BIN", "OK.BIN"));
        QVERIFY(!view->extract({"--FTYPE.BIN"}, rig.work.path()));
        QCOMPARE(rig.host.messages.size(), 4);
        QVERIFY(rig.host.messages[0].text.contains("takes for an option"));
        QVERIFY(!rig.host.printed.contains("imgtool get"));
        QVERIFY(!rig.host.printed.contains("imgtool del"));
        QCOMPARE(fileBytes(rig.projectDisk), before);
    }

    void fileMenuOpensADiskImage()
    {
        Rig rig;
        rig.openProject(m_imgtool);
        rig.dialogs.answers << rig.projectDisk;
        rig.action(Cmd::OpenDiskImage)->trigger();
        DocumentWindow* window = rig.activeWindow();
        QVERIFY(window);
        QCOMPARE(window->kind(), DocumentKind::Disk);
        QCOMPARE(rig.dialogs.requests.size(), 1);
        QCOMPARE(rig.dialogs.requests[0].title, QString("Open Disk Image"));
        QVERIFY(settled(DiskKindHandler::view(*window)));
        QVERIFY(DiskKindHandler::view(*window).directory().valid);
    }
};

// QTEST_MAIN supplies a main() with a QApplication, which the widgets need. The moc output is
// included after the class because a Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(DiskDocumentTest)
#include "test_diskdocument.moc"
