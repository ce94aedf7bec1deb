/*
 * Feeds a ConsoleHost pieces of text and compares the bytes it wrote with those expected. A row
 * pairs each piece with a letter that sends it through print or printOutput. The pieces of a row
 * go to one host in order, so what the host carries from one piece to the next is tested as well.
 */
#include <QtTest>
#include <core/build/consolehost.h>
#include <cstdio>

namespace {

// What a ConsoleHost wrote to its standard output, read back from a
// temporary file.
struct Console {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // Members are initialised in the order declared, so both files are open before the host
    // receives them.
    ConsoleHost host{out, err};

    ~Console()
    {
        std::fclose(out);
        std::fclose(err);
    }
    static QByteArray read(std::FILE* file)
    {
        // A stream open for update needs a flush or a repositioning between writing and reading;
        // the rewind then starts the read at the first byte.
        std::fflush(file);
        std::rewind(file);
        QByteArray bytes;
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, qsizetype(n));
        return bytes;
    }
    QByteArray output() { return read(out); }
};

} // namespace

class ConsoleHostTest : public QObject {
    Q_OBJECT
private slots:
    // Each piece: 't' the program's own readout text, 'o' an outside
    // program's output bytes. The terminal here speaks UTF-8.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("kinds");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a name from 0x80 up in the terminal's encoding")
            << QByteArray("t") << QList<QByteArray>{"PROJECT TITLE: caf\xE9\r"}
            << QByteArray("PROJECT TITLE: caf\xC3\xA9\n");
        QTest::newRow("a name that has no single-byte form")
            << QByteArray("t") << QList<QByteArray>{"\xD0\x9F\xD1\x80"}
            << QByteArray("\xD0\x9F\xD1\x80");
        QTest::newRow("outside bytes pass as they came")
            << QByteArray("o") << QList<QByteArray>{"caf\xC3\xA9 \xE9\xFF\x80\r\n"}
            << QByteArray("caf\xC3\xA9 \xE9\xFF\x80\n");
        QTest::newRow("a character split over two chunks")
            << QByteArray("oo") << QList<QByteArray>{"\xC3", "\xA9"} << QByteArray("\xC3\xA9");
        // A CR that ends one piece and an LF that starts the next make one line end, even across
        // print and printOutput: three pieces give two newlines, not four.
        QTest::newRow("CR LF split between own text and output")
            << QByteArray("tot") << QList<QByteArray>{"echo\r", "\nout\r", "\nend"}
            << QByteArray("echo\nout\nend");
    }
    void encodings()
    {
        QFETCH(QByteArray, kinds);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QByteArray, expected);
        Console console;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (kinds[i] == 't')
                console.host.print(pieces[i]);
            else
                console.host.printOutput(pieces[i]);
        }
        QCOMPARE(console.output(), expected);
    }
};

QTEST_GUILESS_MAIN(ConsoleHostTest)
#include "test_consolehost.moc"
