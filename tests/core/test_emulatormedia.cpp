/*
 * Sample listings of the emulator's media are given to floppyDriveCount as text, so no emulator is
 * needed, and the number of drives is compared. A machine without drives must stay distinct from a
 * listing that could not be understood.
 */
#include <QtTest>
#include <core/emulator/emulatormedia.h>

// The floppy drives of a machine, as the emulator lists its media.
class EmulatorMediaTest : public QObject {
    Q_OBJECT
private slots:
    void floppyDrives_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("drives"); // -1: not known
        const QByteArray header = "SYSTEM           MEDIA NAME       (brief)    IMAGE FILE "
                                  "EXTENSIONS SUPPORTED\n"
                                  "---------------- --------------------------- "
                                  "-------------------------------\n";
        // Only the floppydisk rows count: the hard disk and the cartridge are media too, yet the
        // result is 2.
        QTest::newRow("two drives") << header +
                "coco3h           cassette         (cass)     .wav  .cas  \n"
                "coco3h           harddisk1        (hard1)    .vhd  \n"
                "coco3h           cartridge        (cart)     .ccc  .rom  \n"
                "coco3h           floppydisk1      (flop1)    .dsk  .dmk  .jvc  \n"
                "coco3h           floppydisk2      (flop2)    .dsk  .dmk  .jvc  \n"
                                    << 2;
        // The table is there but lists no floppy drive, so the answer is a certain 0, not unknown.
        QTest::newRow("no disk controller: none") << header +
                "coco             cassette         (cass)     .wav  .cas  \n"
                "coco             cartridge        (cart)     .ccc  .rom  \n"
                                                  << 0;
        QTest::newRow("CR LF line ends") << header +
                "dragon32         floppydisk1      (flop1)    .dsk\r\n"
                "dragon32         floppydisk2      (flop2)    .dsk\r\n"
                                         << 2;
        // The brief names alone are not enough: without the table's heading they are not counted.
        QTest::newRow("no table: not known")
            << QByteArray("Unknown system 'coco9'\n(flop1) (flop2)\n") << -1;
        QTest::newRow("nothing: not known") << QByteArray() << -1;
    }
    void floppyDrives()
    {
        QFETCH(QByteArray, output);
        QFETCH(int, drives);
        const std::optional<int> count = floppyDriveCount(output);
        // No value becomes -1, which no real count can be.
        QCOMPARE(count.value_or(-1), drives);
    }
};

QTEST_GUILESS_MAIN(EmulatorMediaTest)
#include "test_emulatormedia.moc"
