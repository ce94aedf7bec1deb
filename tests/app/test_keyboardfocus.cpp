#include "idesession.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/finddialog.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/rightpanel.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>
#include <memory>

namespace {

// Runs `open`, which shows a modal dialog of type T, and answers that dialog
// once it is the active window, as the user's keys would reach it, and again
// while it stays open (a completer popup may take the first Enter). Only the
// first such dialog shown while `open` runs gets this answer: however slowly
// the program runs, an answer never reaches the next dialog.
template <class T, class Open, class F> void answerDialogOf(Open open, F answer)
{
    bool once = false;
    QPointer<T> answered;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QApplication::activeWindow() != dialog ||
            (once && dialog != answered.data()))
            return;
        once = true;
        answered = dialog;
        answer(dialog);
    });
    timer.start(100);
    open();
}

} // namespace

// Keyboard focus after dialogs needs a real window system: the offscreen
// platform activates windows on its own. CTest runs this program a second
// time under Xvfb (app_test_keyboardfocus_x11), where it runs for real.
class KeyboardFocusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server: runs as app_test_keyboardfocus_x11 under Xvfb");
    }

    // A file opened through the platform's open dialog, with no maximized
    // document before it: the new document has the focus and the frame's
    // shortcuts work at once.
    void shortcutsWorkAfterTheOpenDialog()
    {
        IdeSession s;
        copyCatalogue(s.home());
        const QString path = s.path("a.asm");
        putFile(path, "\tlda #1\r\n");
        putFile(s.path("b.asm"), "\tlda #2\r\n");
        s.useRealFileDialogs();
        QVERIFY(s.start());
        QWidget* frame = s.mainWindow();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));

        for (const QString& file : {s.path("b.asm"), path}) {
            // The dialog is answered as a user would: a name typed, Enter.
            answerDialogOf<QFileDialog>([&] { s.run(Cmd::OpenSourceFile); },
                [file](QFileDialog* dialog) {
                    // Typed into the name field with the focus there, as a
                    // user types: the file the dialog selected at its start
                    // (the one chosen last) is then no longer selected.
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    QVERIFY(name);
                    name->setFocus();
                    QVERIFY(name->hasFocus());
                    name->setText(file);
                    if (QAbstractItemView* popup =
                            name->completer() ? name->completer()->popup() : nullptr)
                        popup->hide();
                    QTest::keyClick(name, Qt::Key_Return);
                });
            DocumentWindow* opened = s.activeWindow();
            QVERIFY(opened);
            QCOMPARE(opened->caption(), QDir::toNativeSeparators(file));
            QTRY_COMPARE(QApplication::activeWindow(), frame);
            QTRY_COMPARE(QApplication::focusWidget(), opened->control());
            if (file != path) // the second opens with no maximized document
                s.windowArea()->activeSubWindow()->showNormal();
        }
        DocumentWindow* a = s.activeWindow();

        QTest::keyClicks(QApplication::focusWidget(), "x");
        QVERIFY(a->isModified());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!a->isModified());
        QVERIFY(fileBytes(path).startsWith("x"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QTRY_VERIFY(s.activeWindow() != a);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        QTRY_COMPARE(s.activeWindow(), a);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(frame->findChildren<FindDialog*>().size(), 1);
    }

    // The same after a message box and after Save As.
    void shortcutsWorkAfterAMessageBox()
    {
        IdeSession s;
        copyCatalogue(s.home());
        const QString path = s.path("a.asm");
        putFile(path, "\tlda #1\r\n");
        s.useRealMessageBoxes();
        s.useRealFileDialogs();
        QVERIFY(s.start());
        QWidget* frame = s.mainWindow();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        DocumentWindow* a = s.openFile(path);
        QVERIFY(a);
        QTRY_COMPARE(QApplication::focusWidget(), a->control());
        // A real message box, as the program's own host shows it.
        answerDialogOf<QMessageBox>([&] { s.ide().host().problem("Problem in a test"); },
            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        QTRY_COMPARE(QApplication::activeWindow(), frame);
        QTRY_COMPARE(QApplication::focusWidget(), a->control());
        QTest::keyClicks(QApplication::focusWidget(), "y");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!a->isModified());
    }

    // The error and bookmark arrows of the right panel step the caret and leave the keyboard
    // in the document; a click on the active document's tab gives it the keyboard back.
    void theArrowsAndTheTabLeaveTheKeyboardInTheDocument()
    {
        IdeSession s;
        copyCatalogue(s.home());
        const QString path = s.path("a.asm");
        putFile(path, "\tlda #1\r\n\tlda #2\r\n\tlda #3\r\n");
        s.useRealMessageBoxes();
        s.useRealFileDialogs();
        QVERIFY(s.start());
        QWidget* frame = s.mainWindow();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        DocumentWindow* a = s.openFile(path);
        QVERIFY(a);
        EditorControl* editor = a->editorControl();
        editor->setMark(2, EditorControl::kErrorMark);
        editor->setMark(1, EditorControl::kBookmark);
        QTRY_COMPARE(QApplication::focusWidget(), a->control());

        auto* browser = s.rightPanel()->findChild<QTreeView*>();
        QVERIFY(browser);
        const auto clickArrow = [&](int control) {
            browser->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), browser);
            QWidget* arrow = s.rightPanel()->control(control);
            QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
        };
        clickArrow(RightPanel::NextError);
        QTRY_COMPARE(QApplication::focusWidget(), a->control());
        QCOMPARE(editor->lineFromPosition(editor->selectionStartPosition()), 2);
        clickArrow(RightPanel::PreviousBookmark);
        QTRY_COMPARE(QApplication::focusWidget(), a->control());
        QCOMPARE(editor->lineFromPosition(editor->selectionStartPosition()), 1);
        QTest::keyClicks(QApplication::focusWidget(), "z");
        QVERIFY(a->isModified());

        browser->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), browser);
        DocumentTabStrip* strip = s.tabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QTRY_COMPARE(QApplication::focusWidget(), a->control());
    }
};

QTEST_MAIN(KeyboardFocusTest)
#include "test_keyboardfocus.moc"
