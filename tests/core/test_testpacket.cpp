/*
 * Compares the packet from makeTestPacket with one built here by hand, as hex so that a mismatch
 * can be read.
 */
#include <QtTest>
#include <core/seriallink/testpacket.h>

class TestPacketTest : public QObject {
    Q_OBJECT
private slots:
    void packetIsByteForByteTheFixedLayout()
    {
        QByteArray expected = QByteArray::fromHex("FD02020400");
        expected += "_" + QByteArray(30, 'A') + "_";
        // B to P are 15 runs of 32, which with the A run make 512.
        for (char letter = 'B'; letter <= 'P'; ++letter)
            expected += QByteArray(32, letter);
        // 517 bytes stand so far, so 507 zeros follow.
        expected.append(1024 - expected.size(), '\0');

        const QByteArray packet = makeTestPacket();
        QCOMPARE(packet.size(), 1024);
        QCOMPARE(packet.toHex(), expected.toHex());
        // The 512 letter bytes end where the closing zero and padding begin.
        QCOMPARE(packet.mid(5, 512).count('\0'), 0);
        QCOMPARE(packet.mid(517), QByteArray(507, '\0'));
    }
};

QTEST_APPLESS_MAIN(TestPacketTest)
#include "test_testpacket.moc"
