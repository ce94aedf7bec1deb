/*
 * Checks that guarded() turns a failing operation into a false result and one reported problem,
 * and that a capacity counts one place more than the characters it can hold.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/host/guarded.h>
#include <core/text/capacity.h>

class GuardedTest : public QObject {
    Q_OBJECT
private slots:
    void faultShowsTheOperationsTextAndStopsThere()
    {
        RecordingHost host;
        QString a, b;
        const bool ok = guarded(host, "Problem in SetTabPacket()", [&] {
            copyBounded(a, "fits", 64);
            // Capacity 64 takes 63 characters, so this copy fails, b stays empty and the next
            // assignment never runs.
            copyBounded(b, QString(64, 'x'), 64);
            a = "not reached";
        });
        QVERIFY(!ok);
        QCOMPARE(a, QString("fits"));
        QVERIFY(b.isEmpty());
        QCOMPARE(host.problems(), QStringList{"Problem in SetTabPacket()"});
    }
    void capacityHoldsOneLessThanItsSize()
    {
        QString s;
        copyBounded(s, QString(63, 'x'), 64);
        QCOMPARE(s.size(), 63);
        // Cutting shortens instead of failing: 600 characters become 511.
        QCOMPARE(cutToCapacity(QString(600, 'y'), 512).size(), 511);
    }
};

QTEST_GUILESS_MAIN(GuardedTest)
#include "test_guarded.moc"
