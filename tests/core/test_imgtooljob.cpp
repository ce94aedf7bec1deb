#include "testfiles.h"
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <core/disks/diskimage.h>
#include <core/disks/imgtooljob.h>
#include <csignal>

// The disk view's commands: imgtool steps run one after another, in the
// background or here, by the real imgtool; and a stop that ends a run that
// would not end by itself, together with what it started.
class ImgtoolJobTest : public QObject {
    Q_OBJECT

    QString m_imgtool;

    // Runs `steps` as `mode` says and returns whether it was stopped.
    static bool run(ImgtoolJob& job, const QList<ImgtoolJob::Step>& steps, bool background)
    {
        if (!background)
            return !job.runHere(steps);
        QSignalSpy finished(&job, &ImgtoolJob::finished);
        if (!job.start(steps))
            return false;
        if (!finished.wait(30000))
            return false;
        return finished.first().first().toBool();
    }

private slots:
    void initTestCase()
    {
        m_imgtool = QStandardPaths::findExecutable("imgtool");
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
    }

    void stepsRunInOrder_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("putFails");
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("here") << false << false
                              << QStringList{"create ok", "put ok", "del failed", "dir ok P.BIN"};
        QTest::newRow("in the background")
            << true << false << QStringList{"create ok", "put ok", "del failed", "dir ok P.BIN"};
        QTest::newRow("a failure passes over all but the step that always runs")
            << true << true << QStringList{"create ok", "put failed", "dir ok"};
    }
    void stepsRunInOrder()
    {
        QFETCH(bool, background);
        QFETCH(bool, putFails);
        QFETCH(QStringList, ran);
        QTemporaryDir tmp;
        const QString disk = tmp.filePath("d.dsk");
        putFile(tmp.filePath("p.bin"), "123");
        const QString source = putFails ? tmp.filePath("missing.bin") : tmp.filePath("p.bin");
        QStringList seen;
        QThread* const mine = QThread::currentThread();
        const auto note = [&](const char* what, bool goOn = true) {
            return [&, what, goOn](const ImgtoolResult& result) {
                QString line = QLatin1String(what) + (result.ok ? " ok" : " failed");
                if (QString(what) == "dir")
                    for (const DiskDirectoryEntry& entry :
                        parseImgtoolDirectory(result.output).entries)
                        line += ' ' + entry.name;
                // What a command does with a result touches its window: never
                // from imgtool's own thread.
                if (QThread::currentThread() != mine)
                    line += " on another thread";
                seen << line;
                return goOn && result.ok;
            };
        };
        ImgtoolJob job;
        job.setProgram(m_imgtool);
        QSignalSpy started(&job, &ImgtoolJob::stepStarted);
        QSignalSpy said(&job, &ImgtoolJob::output);
        const QList<ImgtoolJob::Step> steps{
            {imgtoolCreateArguments("coco_jvc_rsdos", disk, "SS35"), {}, note("create")},
            {imgtoolPutArguments("coco_jvc_rsdos", disk, source, "P.BIN", {2, false}), {},
                note("put")},
            {imgtoolDeleteArguments("coco_jvc_rsdos", disk, "NONE.BIN"), {}, note("del")},
            {imgtoolDirArguments("coco_jvc_rsdos", disk), {}, note("dir"), true},
        };
        QVERIFY(!run(job, steps, background));
        QCOMPARE(seen, ran);
        QCOMPARE(started.size(), ran.size());
        QCOMPARE(started.first().first().toStringList().first(), QString("create"));
        QVERIFY(!said.isEmpty());
        QVERIFY(!job.isRunning());
    }

    // A stand-in for an imgtool that hangs, with a child of its own that
    // would outlive it if only it were ended.
    void stopEndsTheRunAndWhatItStarted()
    {
#ifndef Q_OS_UNIX
        QSKIP("the stand-in is a shell script");
#endif
        QTemporaryDir tmp;
        const QString script = tmp.filePath("hangs");
        const QString childPid = tmp.filePath("child.pid");
        putFile(script,
            "#!/bin/sh\n[ \"$1\" = quick ] && exit 0\necho Working...\nsleep 600 &\necho $! > "
            "\"$1\"\nwait\n");
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        ImgtoolJob job;
        job.setProgram(script);
        QSignalSpy said(&job, &ImgtoolJob::output);
        QSignalSpy started(&job, &ImgtoolJob::stepStarted);
        QSignalSpy finished(&job, &ImgtoolJob::finished);
        bool reread = false;
        ImgtoolResult stopped;
        QVERIFY(job.start({
            {{childPid}, {},
                [&](const ImgtoolResult& r) {
                    stopped = r;
                    return true;
                }},
            {{childPid}, {}, [](const ImgtoolResult&) { return true; }},
            {{"quick"}, {},
                [&](const ImgtoolResult&) {
                    reread = true;
                    return true;
                },
                true},
        }));
        QVERIFY(job.isRunning());
        // The window stays alive meanwhile: what imgtool says arrives as it says it.
        QVERIFY(said.wait(30000));
        QCOMPARE(said.first().first().toByteArray(), QByteArray("Working...\n"));
        QTRY_VERIFY(QFile::exists(childPid) && !fileBytes(childPid).trimmed().isEmpty());
        const pid_t child = pid_t(fileBytes(childPid).trimmed().toInt());
        job.stop();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(stopped.stopped);
        QVERIFY(!stopped.ok);
        QVERIFY(reread);
        // The second step was passed over, the one that always runs was not.
        QCOMPARE(started.size(), 2);
        QCOMPARE(started.last().first().toStringList(), QStringList{"quick"});
        QTRY_VERIFY(::kill(child, 0) != 0);
    }
};

QTEST_GUILESS_MAIN(ImgtoolJobTest)
#include "test_imgtooljob.moc"
