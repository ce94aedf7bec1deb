/*
 * Runs small shell scripts and unstartable programs through ChildRunner::run and checks what comes
 * back: an outcome, an exit code or crash flag, and the output handed over piece by piece. Most
 * tests go through runShell, which gathers the pieces into a Run; those needing their own program
 * or poll call ChildRunner::run directly. The poll is how a caller asks for a stop: returning true
 * is expected to give Stopped instead of Ended. The scripts need a Unix-like system with /bin/sh.
 */
#include "runningprocess.h"
#include "testfiles.h"
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <core/build/childrunner.h>

namespace {

struct Run {
    ChildRunner::Result result;
    QByteArray output;
    QList<int> chunkSizes;
};

// The callback writes into the local run by reference, so the output must be complete when
// ChildRunner::run returns. The default poll is an empty function, which never asks for a stop.
Run runShell(const QString& script, int chunk = 4095, const QString& folder = QString(),
    const std::function<bool()>& poll = {})
{
    Run run;
    run.result = ChildRunner::run(
        {QStringLiteral("/bin/sh"), {"-c", script}, folder, chunk},
        [&](const QByteArray& piece) {
            run.output += piece;
            run.chunkSizes << int(piece.size());
        },
        poll);
    return run;
}

} // namespace

class ChildRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void outputAndExit_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("output and error merged in order")
            << "echo one; echo two >&2; echo three" << QByteArray("one\ntwo\nthree\n") << 0;
        QTest::newRow("exit code kept") << "echo x; exit 3" << QByteArray("x\n") << 3;
        // The explicit length 6 keeps the bytes after the NUL; without it QByteArray would end at
        // "a".
        QTest::newRow("bytes unchanged, NUL included")
            << "printf 'a\\000b\\r\\n\\377'" << QByteArray("a\0b\r\n\xff", 6) << 0;
        // cat ends only at end of input, so an input left open would hang here before "done".
        QTest::newRow("input is empty, not waited for")
            << "cat; echo done" << QByteArray("done\n") << 0;
    }
    void outputAndExit()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, output);
        QFETCH(int, exitCode);
        const Run run = runShell(script);
        QCOMPARE(run.result.outcome, ChildRunner::Outcome::Ended);
        QCOMPARE(run.output, output);
        QCOMPARE(run.result.exitCode, exitCode);
        QVERIFY(!run.result.crashed);
    }

    void chunksNeverExceedTheirSize_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::newRow("assembler") << 4095;
        QTest::newRow("imager") << 255;
    }
    void chunksNeverExceedTheirSize()
    {
        QFETCH(int, chunk);
        const Run run = runShell("head -c 300000 /dev/zero | tr '\\0' x", chunk);
        QCOMPARE(run.output.size(), 300000);
        // Integer division rounds down: 300000 / 4095 gives 73, while at least 74 pieces are
        // needed. Smaller pieces are allowed, so this is only a lower bound.
        QVERIFY(run.chunkSizes.size() >= 300000 / chunk);
        for (int size : run.chunkSizes)
            QVERIFY2(size > 0 && size <= chunk, qPrintable(QString::number(size)));
    }

    void runsInItsWorkingFolder()
    {
        QTemporaryDir dir;
        const Run run = runShell("pwd -P", 4095, dir.path());
        // pwd -P prints the path with symbolic links resolved, so the expected path must be
        // canonical too.
        QCOMPARE(run.output.trimmed(), QFileInfo(dir.path()).canonicalFilePath().toLocal8Bit());
    }

    void programThatCannotStart_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << "/nonexistent/zasm";
        QTest::newRow("empty path") << "";
        QTest::newRow("a folder") << "/tmp";
    }
    void programThatCannotStart()
    {
        QFETCH(QString, program);
        int chunks = 0;
        const ChildRunner::Result result =
            ChildRunner::run({program, {}, {}, 255}, [&](const QByteArray&) { ++chunks; }, {});
        QCOMPARE(result.outcome, ChildRunner::Outcome::NotStarted);
        QCOMPARE(chunks, 0);
    }

    void crashIsNotAnExit()
    {
        // $$ is the shell's own process id, so the direct child dies by the signal.
        const Run run = runShell("kill -SEGV $$");
        QCOMPARE(run.result.outcome, ChildRunner::Outcome::Ended);
        QVERIFY(run.result.crashed);
    }

    // A child that leaves its own child running with the output still open
    // does not hold up the caller until that one ends.
    void childOfTheChildHoldingTheOutput()
    {
        QElapsedTimer timer;
        timer.start();
        // The background sleep inherits the output. Waiting for it to close would take 20 seconds,
        // past the 10 second limit.
        const Run run = runShell("sleep 20 & echo started");
        QVERIFY2(timer.elapsed() < 10000, "waited for the program's own child");
        QCOMPARE(run.result.outcome, ChildRunner::Outcome::Ended);
        QCOMPARE(run.output, QByteArray("started\n"));
    }

    // A child that never ends is ended when stopping is asked for; the poll
    // keeps coming while it prints nothing.
    void stopEndsAChildThatNeverEnds()
    {
        int polls = 0;
        QByteArray seen;
        const ChildRunner::Result result = ChildRunner::run(
            {"/bin/sh", {"-c", "echo waiting; exec sleep 600"}, {}, 4095},
            [&](const QByteArray& piece) { seen += piece; },
            [&] { return ++polls > 5 && !seen.isEmpty(); });
        QCOMPARE(result.outcome, ChildRunner::Outcome::Stopped);
        QCOMPARE(seen, QByteArray("waiting\n"));
        QVERIFY(polls > 5);
    }

    // A stop ends what the child started too: a program of its own left
    // running would go on after the build that ran it.
    void stopEndsTheChildsOwnPrograms()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath("grandchild.pid");
        qint64 grandchild = 0;
        const ChildRunner::Result result = ChildRunner::run(
            {"/bin/sh", {"-c", "sleep 600 & echo $! > grandchild.pid; wait"}, dir.path(), 4095},
            [](const QByteArray&) {},
            [&] {
                // The shell creates the file before writing to it; an empty file converts to 0 and
                // polling goes on.
                grandchild = QFile::exists(pidFile) ? fileBytes(pidFile).trimmed().toLongLong() : 0;
                return grandchild > 0;
            });
        // A failed check returns from the test early, so the guard does the cleanup on every way
        // out.
        const auto leftover = qScopeGuard([&] { endLeftoverProcess(grandchild); });
        QCOMPARE(result.outcome, ChildRunner::Outcome::Stopped);
        QVERIFY(grandchild > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!processIsRunning(grandchild), 5000);
    }
};

QTEST_GUILESS_MAIN(ChildRunnerTest)
#include "test_childrunner.moc"
