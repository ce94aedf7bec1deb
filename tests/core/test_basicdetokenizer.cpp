/*
 * Checks the BASIC lister from two sides. Where imgtool is installed, source text is tokenized by
 * it, listed again and compared with the source; without it those tests are skipped. The other
 * tests build tokenized files by hand with saved(), which also gives them control over single
 * bytes, so they can damage a link, a line number or the ending and check the fault text. A
 * listing has its text and its faults, and a faulty program still yields text.
 */
#include "testfiles.h"
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <core/disks/basicdetokenizer.h>
#include <core/disks/diskimage.h>
#include <core/disks/imgtoolrunner.h>

// The BASIC lister on programs of its own, tokenized by imgtool's cocobas
// filter (the reference here only: the lister itself needs no imgtool).
class BasicDetokenizerTest : public QObject {
    Q_OBJECT

    QString m_imgtool;

    // The tokenized file imgtool's cocobas filter makes of `source`.
    QByteArray tokenized(const QByteArray& source)
    {
        QTemporaryDir folder;
        const QString disk = folder.filePath("t.dsk");
        const QString listing = folder.filePath("p.bas");
        const QString raw = folder.filePath("p.raw");
        putFile(listing, source);
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a QByteArray, so the checks run inside a void lambda. A failure ends only
        // the lambda: the test is marked as failed, but the last line still reads the raw file.
        [&] {
            QVERIFY(
                runImgtool(m_imgtool, imgtoolCreateArguments("coco_jvc_rsdos", disk, "SS35")).ok);
            const ImgtoolResult put = runImgtool(m_imgtool,
                {"put", "coco_jvc_rsdos", disk, listing, "P.BAS", "--filter=cocobas",
                    "--ftype=basic", "--ascii=binary"});
            QVERIFY2(put.ok, qPrintable(put.failure));
            QVERIFY(runImgtool(m_imgtool, imgtoolGetArguments("coco_jvc_rsdos", disk, "P.BAS", raw))
                        .ok);
        }();
        return fileBytes(raw);
    }

    // A program as Disk BASIC saves it, from $2601: each line's link is the
    // address of the next line.
    static QByteArray saved(const QList<QPair<int, QByteArray>>& lines)
    {
        QByteArray body;
        int address = 0x2601;
        for (const auto& [number, tokens] : lines) {
            // A line takes 2 bytes of link, 2 of number, its tokens and a zero. A one-token line
            // at 0x2601 is 6 bytes long, so its link is 0x2607.
            const int next = address + 4 + int(tokens.size()) + 1;
            body += char(next >> 8);
            body += char(next & 0xFF);
            body += char(number >> 8);
            body += char(number & 0xFF);
            body += tokens + '\0';
            address = next;
        }
        // A link of zero ends the program.
        body += QByteArray(2, '\0');
        // The header is 0xFF and the length of the body, high byte first, 3 bytes in all.
        return QByteArray(1, char(0xFF)) + char(body.size() >> 8) + char(body.size() & 0xFF) + body;
    }

    static QByteArray program(const QStringList& lines)
    {
        QByteArray text;
        for (const QString& line : lines)
            text += line.toLatin1() + "\r\n";
        return text;
    }

private slots:
    // The path stays empty if imgtool is not found, which the tests that need it take as their
    // sign to skip.
    void initTestCase() { m_imgtool = QStandardPaths::findExecutable("imgtool"); }

    void everyKeywordIsItsOwnToken()
    {
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
        QStringList lines;
        QList<int> tokens;
        int number = 10;
        // The loop ends at the first token without a keyword, so the tables must have no gaps. The
        // line number runs on into the second loop, which keeps the program's lines in ascending
        // order.
        for (int token = 0x80; !basicStatementKeyword(token).isEmpty(); ++token, number += 10) {
            lines << QString::number(number) + ' ' + basicStatementKeyword(token);
            tokens << token;
        }
        for (int token = 0x80; !basicFunctionKeyword(token).isEmpty(); ++token, number += 10) {
            lines << QString::number(number) + " A=" + basicFunctionKeyword(token) + "(1)";
            // The prefix 0xFF00 marks a function token, so that the check below can tell it from
            // the one-byte tokens, which lie below 0x100.
            tokens << (0xFF00 | token);
        }
        QCOMPARE(tokens.first(), 0x80);
        // Statements run from 0x80 to 0xF8 and functions from 0x80 to 0xAC: 121 and 45 lines. A
        // hole in either table would end its loop early and show here.
        QCOMPARE(lines.size(), (0xF8 - 0x80 + 1) + (0xAC - 0x80 + 1));

        const QByteArray file = tokenized(program(lines));
        QCOMPARE(quint8(file[0]), quint8(0xFF));
        // imgtool's tokens are the lister's: each line holds its one token.
        qsizetype at = 3;
        for (int k = 0; k < tokens.size(); ++k) {
            const int token = tokens[k];
            const QByteArray body = file.mid(at + 4, file.indexOf('\0', at + 4) - at - 4);
            if (token < 0x100)
                QCOMPARE(quint8(body[0]), quint8(token));
            else
                QVERIFY2(body.contains(QByteArray("\xB3\xFF") + char(token & 0xFF)),
                    qPrintable(lines[k]));
            at += 4 + body.size() + 1;
        }

        const BasicListing listing = detokenizeBasic(file);
        QVERIFY2(listing.faults.isEmpty(), qPrintable(listing.faults.join('\n')));
        QCOMPARE(listing.text, program(lines));
    }

    void programsListAsTheirSource_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Color BASIC") << QStringList{"10 CLS:PRINT \"HELLO, WORLD\"",
            "20 FOR I=1 TO 10 STEP 2:PRINT I;:NEXT I", "30 IF I>5 THEN 40 ELSE 20",
            "40 A$=INKEY$:IF A$=\"\" THEN 40", "50 SOUND 100,2:GOSUB 100:GOTO 10",
            "100 PRINT CHR$(65);MID$(\"ABC\",2,1);LEFT$(A$,1):RETURN"};
        // Keywords inside quotes must pass through as plain letters, and so must the text after an
        // apostrophe.
        QTest::newRow("strings keep keywords as text")
            << QStringList{"10 PRINT \"FOR TO GOSUB PRINT\";\"IF\"", "20 A=1'A COMMENT"};
        QTest::newRow("Extended and Disk") << QStringList{"10 PMODE 4,1:PCLS:SCREEN 1,1",
            "20 LINE(0,0)-(255,191),PSET:CIRCLE(128,96),50", "30 DEF FNA(X)=X*X+SQR(X)",
            "40 OPEN \"O\",#1,\"DATA/DAT\":WRITE #1,A$:CLOSE #1",
            "50 X=LOF(1)+FREE(0):PRINT USING \"##.##\";TIMER/60", "60 DIR:DSKINI 0:DRIVE 1"};
        QTest::newRow("Super Extended") << QStringList{"10 WIDTH 80:PALETTE 0,63:HSCREEN 2",
            "20 HCOLOR 3:HLINE(0,0)-(319,191),PSET:HCIRCLE(160,96),40",
            "30 ON ERR GOTO 100:LOCATE 10,5:HPRINT(1,1),\"HI\"", "40 A=LPEEK(&H7000)+HPOINT(1,1)",
            "100 PRINT ERNO;ERLIN:END"};
        // The lowest and the highest line number, with a REM both with and without text.
        QTest::newRow("line numbers to 63999") << QStringList{"0 REM FIRST", "9 REM", "63999 END"};
    }

    void programsListAsTheirSource()
    {
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
        QFETCH(QStringList, lines);
        const BasicListing listing = detokenizeBasic(tokenized(program(lines)));
        QVERIFY2(listing.faults.isEmpty(), qPrintable(listing.faults.join('\n')));
        QCOMPARE(listing.text, program(lines));
    }

    // A program as Disk BASIC itself keeps it: the colon it puts before ELSE
    // and the apostrophe is not listed.
    void colonBeforeElseAndApostropheIsNotListed()
    {
        // Here 0x84 is ELSE and 0x83 the apostrophe, each with the colon stored before it. The
        // listing must drop those colons and keep the space before ELSE.
        const QByteArray file = saved({{10, "\x85 A \xA7 1 :\x84 2"}, {20, ":\x83X"}});
        const BasicListing listing = detokenizeBasic(file);
        QVERIFY2(listing.faults.isEmpty(), qPrintable(listing.faults.join('\n')));
        QCOMPARE(listing.text, QByteArray("10 IF A THEN 1 ELSE 2\r\n20 'X\r\n"));
    }

    void faultsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("text");
        const QByteArray good = saved({{10, "\x87"}, {20, "\x8A"}, {30, "\x87"}});
        const QByteArray text("10 PRINT\r\n20 END\r\n30 PRINT\r\n");
        QTest::newRow("a good program") << good << "" << text;
        QByteArray badLink = good;
        badLink[3 + 6 + 1] = 0x30;
        QTest::newRow("a link that misses the next line")
            << badLink << "the link of line 10 does not lead to the next line" << text;
        QByteArray order = good;
        // The low byte of the second line's number: 0x14, which is 20, becomes 5.
        order[3 + 6 + 3] = 0x05;
        QTest::newRow("line numbers out of order")
            << order << "line 5 follows line 10" << QByteArray("10 PRINT\r\n5 END\r\n30 PRINT\r\n");
        // Keeps the second line's link, number and token but cuts its closing zero; what was read
        // of the line is still listed.
        QTest::newRow("cut off inside a line")
            << good.left(3 + 6 + 5) << "line 20 has no end" << QByteArray("10 PRINT\r\n20 END\r\n");
        // Drops only the two zero bytes at the end, so every line is complete.
        QTest::newRow("no zero link")
            << good.left(good.size() - 2) << "the program has no end (a zero link)" << text;
        // 0xFA lies beyond the last statement token, 0xF8; the listing shows a question mark in
        // its place.
        QTest::newRow("unknown token")
            << saved({{10, "\x87"}, {20, "\xFA"}}) << "line 20 holds the unknown token $FA"
            << QByteArray("10 PRINT\r\n20 ?\r\n");
        QTest::newRow("unknown function token")
            << saved({{10, "\x87"}, {20, "A\xB3\xFF\xC0"}})
            << "line 20 holds the unknown function token $FF $C0"
            << QByteArray("10 PRINT\r\n20 A=?\r\n");
        // A program that starts directly with its first link is accepted without a fault.
        QTest::newRow("without the header") << good.mid(3) << "" << text;
    }

    void faultsAreNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        QFETCH(QByteArray, text);
        const BasicListing listing = detokenizeBasic(file);
        QCOMPARE(listing.text, text);
        // An empty fault means that none may be reported. Otherwise the named one must be among
        // them, and further faults may stand beside it.
        if (fault.isEmpty())
            QVERIFY2(listing.faults.isEmpty(), qPrintable(listing.faults.join('\n')));
        else
            QVERIFY2(listing.faults.contains(fault), qPrintable(listing.faults.join('\n')));
    }
};

QTEST_GUILESS_MAIN(BasicDetokenizerTest)
#include "test_basicdetokenizer.moc"
