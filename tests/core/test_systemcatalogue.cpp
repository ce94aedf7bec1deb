/*
 * Checks how the machine list in messbios.txt is split into fields, loaded into a SystemCatalogue
 * and shown in the left panel. Most tests write such a file into a temporary folder, have
 * learnMESSSystem read that folder and then compare the entries, the panel's list and the messages
 * caught by a RecordingHost. A file that cannot be used must give one message and an empty list,
 * whereas short lines and surplus entries are dropped without one. The last test reads the
 * catalogue in the program's own folder.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QTemporaryDir>
#include <QtTest>
#include <core/emulator/systemcatalogue.h>
#include <core/project/leftpanelmodel.h>

namespace Id = LeftPanelId;

// The catalogue of machines read from "messbios.txt" into the left panel's
// target system list.
class SystemCatalogueTest : public QObject {
    Q_OBJECT
private slots:
    // Fields are system name, picture name and title, separated by commas. The splitter returns
    // what it finds, and it is the loading that decides whether a line has enough fields.
    void fieldsOfALine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("three fields") << QByteArray("coco3h,#1000,Color Computer 3")
                                      << QStringList{"coco3h", "#1000", "Color Computer 3"};
        QTest::newRow("blanks belong to the fields")
            << QByteArray(" coco , #1001 ,Tandy  CoCo ")
            << QStringList{" coco ", " #1001 ", "Tandy  CoCo "};
        // Commas at either end and repeated ones add no empty fields. A field therefore cannot be
        // left blank: the next one would move into its place.
        QTest::newRow("several commas are one separator")
            << QByteArray(",,coco2,,,#1002,,CoCo 2,") << QStringList{"coco2", "#1002", "CoCo 2"};
        QTest::newRow("a quoted field keeps its commas")
            << QByteArray("mc10,#1003,\"MC-10, Micro Color\"")
            << QStringList{"mc10", "#1003", "MC-10, Micro Color"};
        QTest::newRow("further fields are ignored")
            << QByteArray("a,b,c,d,e") << QStringList{"a", "b", "c"};
        // The bytes C3 A9 would be one letter in UTF-8, but here they must stay two characters,
        // one for each byte.
        QTest::newRow("a byte from 0x80 up is one character")
            << QByteArray("coco3,#1000,Couleur \xe9tendu \xc3\xa9")
            << QStringList{"coco3", "#1000", QString::fromLatin1("Couleur \xe9tendu \xc3\xa9")};
        // Two fields come back as two, with nothing added. The loading test below shows that such
        // a line is then skipped.
        QTest::newRow("two fields")
            << QByteArray("dragon32,#1004") << QStringList{"dragon32", "#1004"};
    }
    void fieldsOfALine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SystemCatalogue::splitFields(line), fields);
    }

    // Follows the catalogue from the file to the panel. The text mixes CR LF and LF, has an empty
    // line and ends without a line break, and its last entry must be read all the same.
    void fillsTheSystemList()
    {
        QTemporaryDir dir;
        putFile(dir.filePath("messbios.txt"),
            "coco,#1000,Tandy Color Computer\r\n"
            "dragon32,#1004\r\n" // too few fields: passed over
            "\r\n"
            "coco3h,#1001,Color Computer 3 (6309)\n"
            "coco3p,\"#1002\",\"CoCo 3, PAL\"");
        RecordingHost host;
        LeftPanelModel panel;
        SystemCatalogue catalogue;
        // Takes the folder, not the file; the name messbios.txt is added inside.
        catalogue.learnMESSSystem(dir.path(), host, panel);
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(catalogue.count(), 3);
        // The list shows the third field. The names in the first field are kept in the same order,
        // so one index fits both lists.
        QCOMPARE(panel.items(Id::System),
            QStringList({"Tandy Color Computer", "Color Computer 3 (6309)", "CoCo 3, PAL"}));
        QCOMPARE(panel.systemNames(), QStringList({"coco", "coco3h", "coco3p"}));
        // The picture name was quoted in the file and is stored without the quotes.
        QCOMPARE(catalogue.entry(2).picture_name, QString("#1002"));

        // The search ignores letter case, but the panel then holds the name as the catalogue
        // spells it, coco3h.
        panel.selectEmulatorSystem("COCO3H");
        QCOMPARE(panel.currentIndex(Id::System), 1);
        QCOMPARE(panel.text(Id::SystemName), QString("coco3h"));
        QCOMPARE(panel.selectedSystemName(), QString("coco3h"));
    }

    // The limit keeps the first 512 lines, sys0 to sys511, and drops the other 88 without a
    // message.
    void atMost512Entries()
    {
        QTemporaryDir dir;
        QByteArray file;
        for (int i = 0; i < 600; ++i)
            file +=
                "sys" + QByteArray::number(i) + ",#1000,System " + QByteArray::number(i) + "\r\n";
        putFile(dir.filePath("messbios.txt"), file);
        RecordingHost host;
        SystemCatalogue catalogue;
        // The panel may be left out; the catalogue is then filled alone.
        catalogue.learnMESSSystem(dir.path(), host);
        QCOMPARE(catalogue.count(), 512);
        QCOMPARE(catalogue.entry(511).system_name, QString("sys511"));
        QVERIFY(host.messages.isEmpty());
    }

    // A missing catalogue says what it always said; anything else under the
    // name (a folder, a device that would never end) is named besides.
    void aMissingCatalogueIsReported_data()
    {
        QTest::addColumn<QString>("instead");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no file") << ""
                                 << "";
        QTest::newRow("a folder under the name") << "folder"
                                                 << "it is not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero"
                                             << "it is not a regular file";
        // The file takes 5 << 20 bytes and a little more, which is above the limit of 4 MB.
        QTest::newRow("a file of 5 MB") << "large"
                                        << "it is larger than 4 MB";
    }
    void aMissingCatalogueIsReported()
    {
        QFETCH(QString, instead);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("messbios.txt");
        // An empty value puts nothing in place, which is the case of the missing file. The large
        // file begins with a valid entry, so an empty list shows that it is refused as a whole and
        // not read up to the limit.
        if (instead == "folder")
            QDir().mkpath(path);
        else if (instead == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (instead == "large")
            putFile(path, "coco3h,#1000,Color Computer 3\r\n" + QByteArray(5 << 20, '#'));
        RecordingHost host;
        LeftPanelModel panel;
        SystemCatalogue catalogue;
        catalogue.learnMESSSystem(dir.path(), host, panel);
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].caption, QString("Error"));
        // With a reason, the message goes on after a carriage return with the path in the system's
        // own notation, the reason and a full stop.
        QCOMPARE(host.messages[0].text,
            "Error in LearnMESSSystem()" +
                (reason.isEmpty() ? QString()
                                  : "\r" + QDir::toNativeSeparators(path) + ": " + reason + "."));
        QCOMPARE(host.messages[0].icon, Host::Icon::Exclamation);
        QCOMPARE(panel.count(Id::System), 0);
    }

    // The catalogue shipped beside the program lists the default system, and
    // every machine in it names one of the pictures the program carries.
    void theShippedCatalogue()
    {
        RecordingHost host;
        SystemCatalogue catalogue;
        catalogue.learnMESSSystem(QStringLiteral(ZEPHRA_PROGRAM_DIR), host);
        QVERIFY(host.messages.isEmpty());
        QVERIFY(catalogue.systemNames().contains("coco3h"));
        for (const SystemEntry& e : catalogue.entries()) {
            bool ok = false;
            // Skips the leading # and reads the rest, so #1000 gives 1000. ok turns false when no
            // number follows, which tells a bad name from a number out of range.
            const int number = e.picture_name.mid(1).toInt(&ok);
            QVERIFY2(e.picture_name.startsWith('#') && ok && number >= 1000 && number <= 1019,
                qPrintable(e.system_name + " names picture " + e.picture_name));
        }
    }
};

QTEST_GUILESS_MAIN(SystemCatalogueTest)
#include "test_systemcatalogue.moc"
