/*
 * Checks the helpers that read and write key/value text: bytes are cut into lines, a line into
 * tokens, and single values are turned into yes/no answers or 32-bit numbers, with the writing
 * side tested beside the reading side. Most tests are pairs: a _data function fills a table, and
 * Qt Test runs the function of the same name once per row, where QFETCH takes the columns by name.
 * A column's type in QFETCH must be the one given to addColumn. Rows share no state, as the
 * helpers get all they need as arguments.
 */
#include <QtTest>
#include <core/text/keyvaluetokens.h>

using ByteLines = QList<QByteArray>;

class KeyValueTokensTest : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ByteLines>("lines");
        QTest::newRow("CR LF and LF alone read alike")
            << QByteArray("a\r\nb\nc") << ByteLines{"a", "b", "c"};
        QTest::newRow("a final LF begins no line") << QByteArray("a\r\n") << ByteLines{"a"};
        QTest::newRow("empty lines are kept") << QByteArray("\n\r\nx\n") << ByteLines{"", "", "x"};
        // The first line ends in CR CR LF: one CR goes with the LF and the other stays, giving
        // "a\r". No LF follows "b\rc\r", so even its final CR is content.
        QTest::newRow("only the CR before LF is dropped")
            << QByteArray("a\r\r\nb\rc\r") << ByteLines{"a\r", "b\rc\r"};
        QTest::newRow("nothing") << QByteArray() << ByteLines{};
        // The explicit lengths are needed because a QByteArray made from a plain literal stops at
        // the first NUL.
        QTest::newRow("NUL bytes stay in the line")
            << QByteArray("a\0b\n", 4) << ByteLines{QByteArray("a\0b", 3)};
    }
    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ByteLines, lines);
        // Without the :: the name would mean this test method, which hides the tested function
        // inside the class.
        QCOMPARE(::splitLines(bytes), lines);
    }

    void tokens_data()
    {
        // Qt Test stores a plain literal streamed into a row as a QString, so text columns are
        // QString and byte columns need an explicit QByteArray.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("maxTokens");
        QTest::addColumn<QStringList>("tokens");
        // A maxTokens of 0 sets no limit.
        QTest::newRow("runs of blanks and TABs are one separator")
            << "  key \t\t  value  " << 0 << QStringList{"key", "value"};
        QTest::newRow("a quoted token keeps its blanks")
            << "mess_cmd_options\t\t\"-window -skip_gameinfo\"" << 0
            << QStringList{"mess_cmd_options", "-window -skip_gameinfo"};
        QTest::newRow("two quotes are an empty token")
            << "key \"\" x" << 0 << QStringList{"key", "", "x"};
        QTest::newRow("an unclosed quote runs to the line end")
            << "key \"a b\tc" << 0 << QStringList{"key", "a b\tc"};
        // The closing quote ends the token even with no blank after it, so b starts a new one.
        QTest::newRow("a quote ends the value")
            << "key \"a\"b c" << 0 << QStringList{"key", "a", "b", "c"};
        QTest::newRow("a quote inside an unquoted token is kept")
            << "key a\"b" << 0 << QStringList{"key", "a\"b"};
        QTest::newRow("a lone quote at the end") << "key \"" << 0 << QStringList{"key", ""};
        QTest::newRow("reading stops after maxTokens") << "a b c d" << 2 << QStringList{"a", "b"};
        QTest::newRow("blank line") << " \t " << 0 << QStringList{};
    }
    void tokens()
    {
        QFETCH(QString, line);
        QFETCH(int, maxTokens);
        QFETCH(QStringList, tokens);
        QCOMPARE(keyValueTokens(line, maxTokens), tokens);
    }

    void keysAreComparedAsciiCaseBlind()
    {
        QVERIFY(sameKey(u"BACKUP_Timer", QLatin1String("backup_timer")));
        QVERIFY(sameKey(u"a_1", u"A_1"));
        QVERIFY(!sameKey(u"backup_time", QLatin1String("backup_timer")));
        // Unicode case folding would make these equal; keys are ASCII.
        QVERIFY(!sameKey(u"\u212A", QLatin1String("k"))); // KELVIN SIGN
        QVERIFY(!sameKey(u"\u0130", u"i"));
        // These two differ just in bit 0x20 (0x40 and 0x60), as the two cases of an ASCII letter
        // do. Ignoring that bit without checking for a letter would make them equal.
        QVERIFY(!sameKey(u"@", u"`"));
    }

    void writtenLine()
    {
        QCOMPARE(keyValueLine("backup_timer", "1"), QByteArray("backup_timer\t\t\"1\"\r\n"));
        QCOMPARE(keyValueLine("k", ""), QByteArray("k\t\t\"\"\r\n"));
        // The é comes in as two UTF-8 bytes but is one character, U+00E9, and is written as the
        // single byte E9.
        QCOMPARE(keyValueLine("k", QString::fromUtf8("caf\xc3\xa9")),
            QByteArray("k\t\t\"caf\xe9\"\r\n"));
    }

    void singleByteText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("Windows accents are one byte each")
            << QByteArray("Jos\xe9 \x80\xff") << QString::fromUtf8("Jos\u00e9 \u0080\u00ff");
        // C3 A9 is also valid UTF-8 for é. Read that way it would be written back as E9, and the
        // file's bytes would change.
        QTest::newRow("two bytes that spell a Latin-1 letter in UTF-8 stay two characters")
            << QByteArray("\xc3\xa9") << QString::fromUtf8("\u00c3\u00a9");
        QTest::newRow("another script has no single-byte form: UTF-8")
            << QByteArray("\xd0\x94\xe2\x82\xac") << QString::fromUtf8("\u0414\u20ac");
        // D0 94 alone would be valid UTF-8, but the last D0 lacks its second byte, so all three
        // bytes become one character each.
        QTest::newRow("broken UTF-8 is single-byte text")
            << QByteArray("\xd0\x94\xd0") << QString::fromUtf8("\u00d0\u0094\u00d0");
        QTest::newRow("NUL and control bytes")
            << QByteArray("a\0\x01", 3) << QString::fromLatin1("a\0\x01", 3);
    }
    void singleByteText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(textFromFileBytes(bytes), text);
        QCOMPARE(fileBytesOfText(text), bytes);
    }

    void yes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("yes");
        // A y in either case at the very start is enough; what follows it does not matter.
        for (const char* v : {"yes", "Yes", "Y", "y", "yessir"})
            QTest::newRow(v) << v << true;
        for (const char* v : {"", "no", "true", "1", " yes", "nyes"})
            QTest::newRow(*v ? v : "empty") << v << false;
    }
    void yes()
    {
        QFETCH(QString, value);
        QFETCH(bool, yes);
        QCOMPARE(isYes(value), yes);
        // What yesNo writes must read back as the same answer.
        QCOMPARE(isYes(yesNo(yes)), yes);
    }

    void unsigned32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("value");
        QTest::newRow("zero") << "0" << true << 0u;
        QTest::newRow("leading zeros") << "007" << true << 7u;
        QTest::newRow("largest") << "4294967295" << true << 4294967295u;
        QTest::newRow("one too large") << "4294967296" << false << 0u;
        QTest::newRow("far too large") << "99999999999999999999999" << false << 0u;
        QTest::newRow("minus") << "-1" << false << 0u;
        QTest::newRow("plus") << "+1" << false << 0u;
        QTest::newRow("leading blank") << " 1" << false << 0u;
        QTest::newRow("trailing letters") << "12abc" << false << 0u;
        QTest::newRow("hex") << "0x10" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        // ARABIC-INDIC DIGIT THREE, a digit to Unicode but not to this parser.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << false << 0u;
    }
    void unsigned32()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, value);
        const auto parsed = parseUnsigned32(text);
        QCOMPARE(parsed.has_value(), valid);
        // In failing rows the value column is a mere filler.
        if (valid)
            QCOMPARE(*parsed, value);
    }

    void signed32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("negative") << "-13" << true << -13;
        QTest::newRow("plus sign") << "+13" << true << 13;
        // Written as a difference because 2147483648 does not fit an int, so negating it would not
        // be an int expression.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("below range") << "-2147483649" << false << 0;
        QTest::newRow("above range") << "2147483648" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("two signs") << "--1" << false << 0;
    }
    void signed32()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const auto parsed = parseSigned32(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }
};

QTEST_GUILESS_MAIN(KeyValueTokensTest)
#include "test_keyvaluetokens.moc"
