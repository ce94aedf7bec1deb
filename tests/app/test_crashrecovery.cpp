// Typing into the program, killing it and starting it again: the text typed
// comes back. The program that is killed is this test's own executable run
// with "--type-and-wait HOME": it starts the program on that folder, types
// into a source file and then runs until it is killed.
#include "idesession.h"
#include "screenshots.h"
#include "testfiles.h"
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/recovery/recoverydialog.h>
#include <app/shell/ide.h>
#include <core/recovery/recoverystore.h>
#include <cstring>

namespace {

constexpr char kTyped[] = "clear ldx #$0400 ; typed before the crash";

QString sourcePath(const QString& home)
{
    return QDir::toNativeSeparators(home + "/main.asm");
}

QStringList entries(const QString& home, const QString& pattern)
{
    return QDir(home + "/Recovery").entryList({pattern}, QDir::Files);
}

// The program to be killed: real windows, real keys, the real delays.
int typeAndWait(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString home = application.arguments().value(2);
    IdeSession s(home);
    if (!s.start())
        return 1;
    if (!s.openFile(sourcePath(home)))
        return 2;
    s.type(QString::fromLatin1(kTyped));
    return application.exec();
}

} // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void textTypedBeforeAKillIsOfferedBackAtTheNextStart()
    {
        QTemporaryDir home;
        putFile(sourcePath(home.path()), "\trts\r\n");
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--type-and-wait"), home.path()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(entries(home.path(), "*.recovery").size() == 1, 60000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill(); // SIGKILL: nothing of the program runs after it
        QVERIFY(program.waitForFinished());
        // The killed run could not remove its lock.
        QCOMPARE(entries(home.path(), "*.lock").size(), 1);
        QCOMPARE(fileBytes(sourcePath(home.path())), QByteArray("\trts\r\n"));

        IdeSession s(home.path());
        QStringList listed;
        bool offered = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            watch.stop();
            offered = true;
            for (int row = 0; row < dialog->list()->topLevelItemCount(); ++row)
                listed << dialog->list()->topLevelItem(row)->text(0) + " | " +
                        dialog->list()->topLevelItem(row)->text(1);
            saveScreenshot(*dialog, "recovery-after-kill");
            dialog->restoreButton()->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        watch.start();
        QVERIFY(s.start());
        QVERIFY(offered);
        QCOMPARE(listed.size(), 1);
        QVERIFY2(
            listed.first().startsWith(sourcePath(home.path()) + " | "), qPrintable(listed.first()));
        QVERIFY(!listed.first().endsWith(" | "));

        DocumentWindow* window = s.activeWindow();
        QVERIFY(window);
        QCOMPARE(window->caption(), sourcePath(home.path()));
        QCOMPARE(window->bytes(), QByteArray(kTyped) + "\trts\r\n");
        QVERIFY(window->isModified());
        QCOMPARE(fileBytes(sourcePath(home.path())), QByteArray("\trts\r\n"));
        // The killed run's files are gone; this run keeps the text now.
        QCOMPARE(entries(home.path(), "*.lock").size(), 1);
        QCOMPARE(entries(home.path(), "*.recovery").size(), 1);
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--type-and-wait") == 0)
        return typeAndWait(argc, argv);
    QApplication application(argc, argv);
    CrashRecoveryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_crashrecovery.moc"
