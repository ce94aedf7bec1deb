/*
 * Runs texts through messageBoxText with a limit of 20 characters a line and compares what comes
 * back.
 */
#include <core/text/messagetext.h>

#include <QtTest>

// Message boxes show the program's line breaks and elide what would not fit on a screen.
class MessageTextTest : public QObject {
    Q_OBJECT
private slots:
    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line breaks") << "Problem in a test.\rSecond line"
                                     << "Problem in a test.\nSecond line";
        QTest::newRow("a line of exactly the longest length stays")
            << QString(20, u'a') << QString(20, u'a');
        // Three of the 20 go to the dots; half of 17 gives 8 at each end, so the result is 19
        // long.
        QTest::newRow("a long line keeps its start and end")
            << "/home/ann/" + QString(30, u'x') + "/game.dsm"
            << "/home/an...game.dsm";
        // The limit holds per line: the first has 11 characters and stays.
        QTest::newRow("only the long line is cut") << "Cannot read\r" + QString(40, u'b') + "c"
                                                   << "Cannot read\nbbbbbbbb...bbbbbbbc";
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(messageBoxText(text, 20), shown);
    }
};

QTEST_MAIN(MessageTextTest)
#include "test_messagetext.moc"
