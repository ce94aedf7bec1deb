/*
 * Checks both directions between a LogFont and its one-line, comma-separated text:
 * fontToIniString() writes 13 numbers and the face name, and iniStringToFont() reads them back and
 * reports success through a bool pointer. The first two tests go out and back again with fixed
 * fonts. reading() runs once for each row of reading_data(), mostly odd or broken text, and checks
 * the flag as well as the font, because a failed read still returns the fields it got before the
 * failure.
 */
#include <QtTest>
#include <core/settings/fontstring.h>

// Lets a LogFont travel inside a QVariant, which the "font" column and its QFETCH rely on.
Q_DECLARE_METATYPE(LogFont)

// Shown by QCOMPARE when two descriptions differ.
char* toString(const LogFont& font)
{
    // QCOMPARE releases the text with delete[], so it has to be a copy made by qstrdup(), not a
    // pointer into the temporary string.
    return qstrdup(qPrintable(fontToIniString(font)));
}

namespace {

LogFont courierNew()
{
    LogFont f;
    f.height = -13;
    f.weight = 300;
    f.faceName = "Courier New";
    return f;
}

} // namespace

class FontStringTest : public QObject {
    Q_OBJECT
private slots:
    void builtInFontRoundTrips()
    {
        const QString text = "-13,0,0,0,300,0,0,0,0,0,0,0,0,Courier New";
        QCOMPARE(fontToIniString(courierNew()), text);
        bool ok = false;
        QCOMPARE(iniStringToFont(text, &ok), courierNew());
        QVERIFY(ok);
    }

    void everyFieldKeepsItsPlaceAndRange()
    {
        LogFont f;
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest int
        // cannot be spelled as one literal.
        f.height = -2147483647 - 1;
        // Differing values in the fields show up any two that swap places; here and in height and
        // italic they also sit at the limit of the range.
        f.width = 4294967295u;
        f.escapement = 3;
        f.orientation = 4;
        f.weight = 700;
        f.italic = 255;
        f.underline = 7;
        f.strikeOut = 8;
        f.charSet = 9;
        f.outPrecision = 10;
        f.clipPrecision = 11;
        f.quality = 12;
        f.pitchAndFamily = 49;
        // The leading blank belongs to the name and must survive both ways.
        f.faceName = " Lucida Console";
        const QString text = fontToIniString(f);
        QCOMPARE(
            text, QString("-2147483648,4294967295,3,4,700,255,7,8,9,10,11,12,49, Lucida Console"));
        bool ok = false;
        QCOMPARE(iniStringToFont(text, &ok), f);
        QVERIFY(ok);
    }

    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<LogFont>("font");

        // All 13 numbers are still delivered; only the flag tells that the name was missing.
        LogFont noFace = courierNew();
        noFace.faceName.clear();
        QTest::newRow("13 fields: no face name")
            << "-13,0,0,0,300,0,0,0,0,0,0,0,0" << false << noFace;
        QTest::newRow("13 fields and a trailing comma")
            << "-13,0,0,0,300,0,0,0,0,0,0,0,0," << false << noFace;

        QString thirty = "-13,0,0,0,300,0,0,0,0,0,0,0,0,Courier New";
        // Fourteen real fields plus x15 to x30, 16 more, make 30.
        for (int i = 15; i <= 30; ++i)
            thirty += ",x" + QString::number(i);
        QTest::newRow("30 fields: the rest after the face name is ignored")
            << thirty << true << courierNew();

        LogFont upToEscapement;
        upToEscapement.height = -13;
        upToEscapement.width = 1;
        upToEscapement.escapement = 2;
        QTest::newRow("a bad number stops there, the rest stay zero")
            << "-13,1,2,x,300,1,1,1,1,1,1,1,1,Arial" << false << upToEscapement;

        // 256 does not fit a byte, so reading stops at the sixth field; height -13 and weight 300,
        // read before it, are kept.
        QTest::newRow("italic over 255")
            << "-13,0,0,0,300,256,0,0,0,0,0,0,0,Arial" << false << [&] {
                   LogFont f;
                   f.height = -13;
                   f.weight = 300;
                   return f;
               }();
        // 4294967296 is one more than the largest 32-bit unsigned value.
        QTest::newRow("width over 32 bits")
            << "-13,4294967296,0,0,300,0,0,0,0,0,0,0,0,Arial" << false << [&] {
                   LogFont f;
                   f.height = -13;
                   return f;
               }();
        QTest::newRow("negative width") << "-13,-1,0,0,300,0,0,0,0,0,0,0,0,Arial" << false << [&] {
            LogFont f;
            f.height = -13;
            return f;
        }();
        QTest::newRow("height out of range")
            << "-2147483649,0,0,0,300,0,0,0,0,0,0,0,0,Arial" << false << LogFont{};
        QTest::newRow("blanks around a number are not a number")
            << "-13, 0,0,0,300,0,0,0,0,0,0,0,0,Arial" << false << [&] {
                   LogFont f;
                   f.height = -13;
                   return f;
               }();
        QTest::newRow("empty string") << "" << false << LogFont{};
        // A leading run is skipped too, so an empty field between commas cannot stand for zero.
        QTest::newRow("runs of commas count as one")
            << ",,-13,,,0,0,0,300,0,0,0,0,0,0,0,0,,Courier New" << true << courierNew();

        LogFont comma = courierNew();
        comma.faceName = "Courier, New";
        QTest::newRow("a quoted field may hold a comma")
            << "-13,0,0,0,300,0,0,0,0,0,0,0,0,\"Courier, New\"" << true << comma;

        LogFont longFace = courierNew();
        longFace.faceName = QString(31, 'F');
        QTest::newRow("a face name over 31 characters is cut to fit")
            << "-13,0,0,0,300,0,0,0,0,0,0,0,0," + QString(40, 'F') << true << longFace;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(LogFont, font);
        // Starts as the opposite of the expected flag, so the test fails if iniStringToFont()
        // leaves it unwritten.
        bool converted = !ok;
        QCOMPARE(iniStringToFont(text, &converted), font);
        QCOMPARE(converted, ok);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(FontStringTest)
#include "test_fontstring.moc"
