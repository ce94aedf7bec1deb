// The whole way through the real programs: zasm09 assembles a known source
// into a Disk BASIC binary, the disassembler imports that file, marks it as
// code, rescans and exports it, and zasm09 assembles the export into the
// same file again. Data among the code is decoded as whatever it looks like,
// and must come back all the same; so must images of random bytes, taken
// apart as code wherever they decode.
#include "assembletext.h"
#include <core/disasm/decbfile.h>
#include <core/disasm/disassembly.h>
#include <core/disasm/disassemblyfiles.h>

#include "shippedfiles.h"
#include "testfiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char* const kProgram6809 = R"(* a greeting and a table, with code around them
screen  equ $0400
        org $0e00
start   ldx #screen
        leay message,pcr
loop    lda ,y+
        beq done
        sta ,x+
        bra loop
done    jsr wait
        lbra start
message fcc "HELLO, WORLD"
        fcb 0
table   fdb start,loop,done
wait    pshs a,b,x
        ldd #$1000
        std <$40
        ldx >$0012
again   leax -1,x
        bne again
        cmpx [table,pcr]
        ldu [$fffe]
        ldb 200,u
        lda -300,s
        tfr x,y
        exg a,b
        puls a,b,x,pc
        org $2000
second  lbsr wait
        orcc #$50
        andcc #$af
        rts
        end start
)";

const char* const kProgram6309 = R"(        org $3000
start   ldq #$12345678
        addr x,y
        tfm x+,y+
        oim #$80,<$40
        aim #$01,5,x
        eim #$0f,$1234
        band a,1,2,<$40
        ldw 100,w
        lda e,x
        divd #3
        muld #$0100
        pshsw
        rts
        end start
)";

const QString kAssembler = QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09");

// Runs zasm09 in the folder; the Disk BASIC binary it wrote, or nothing.
QByteArray assemble(const QString& folder, const QString& source, bool is6309, QString* output)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QStringList arguments{"--decb", "-o", "out.bin", source};
    if (is6309)
        arguments.prepend("--6309");
    process.start(kAssembler, arguments);
    process.waitForFinished(30000);
    *output =
        QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    if (process.exitCode() != 0)
        return {};
    return fileBytes(folder + "/out.bin");
}

// The source lines around the first lines named, for a failure's message.
QString sourceAround(const QByteArray& source, const QList<int>& lines)
{
    const QList<QByteArray> all = source.split('\n');
    QString text;
    for (int line : lines.mid(0, 3))
        for (int at = qMax(1, line - 2); at <= line + 1 && at <= all.size(); ++at)
            text += QStringLiteral("%1: %2\n").arg(at).arg(QString::fromLatin1(all[at - 1]));
    return text;
}

// The rows before and at an address, as the export writes them.
QString linesAtAddress(const Disassembly& disassembly, quint32 address)
{
    QString text;
    const qsizetype row = disassembly.rowOfAddress(address);
    for (qsizetype at = qMax<qsizetype>(0, row - 3); at <= row + 1 && at < disassembly.rowCount();
         ++at)
        text += QStringLiteral("$%1 %2 %3 %4\n")
                    .arg(disassembly.rowAddress(at), 4, 16, QChar('0'))
                    .arg(disassembly.label(at), disassembly.opcode(at), disassembly.operand(at));
    return text;
}

// The first line of the assembler's listing whose bytes are not those of the
// image at its address: the line the assembler encoded otherwise.
QString firstChangedLine(
    const QByteArray& source, bool is6309, const QByteArray& image, quint32 origin)
{
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", source.toStdString());
    zasm::AssemblyOptions options;
    options.cpu6309 = is6309;
    options.listing = true;
    zasm::Assembler assembler(files, options);
    assembler.assemble("main.asm");
    const QList<QByteArray> lines = QByteArray::fromStdString(assembler.listingText()).split('\n');
    for (const QByteArray& line : lines) {
        // The address, then up to five bytes in hex ("+" after them when there are more).
        bool ok = false;
        const quint32 address = line.left(4).toUInt(&ok, 16);
        QByteArray hex = line.mid(5, 11).trimmed();
        if (hex.endsWith('+'))
            hex.chop(1);
        const QByteArray bytes = QByteArray::fromHex(hex);
        if (!ok || bytes.isEmpty() || address < origin)
            continue;
        if (image.mid(address - origin, bytes.size()) != bytes)
            return QStringLiteral("assembled otherwise (the image holds %1):\n%2")
                .arg(QString::fromLatin1(image.mid(address - origin, bytes.size()).toHex()),
                    QString::fromLatin1(line));
    }
    return {};
}

} // namespace

class DisassemblerRoundTripTest : public QObject {
    Q_OBJECT
private slots:
    void throughTheFiles_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("is6309");
        QTest::addColumn<QString>("line"); // one line the export holds
        QTest::newRow("6809 with data among the code")
            << QByteArray(kProgram6809) << false << "\tbra\tL0E06\r\n";
        QTest::newRow("6309") << QByteArray(kProgram6309) << true << "\ttfm\tx+,y+\r\n";
    }
    void throughTheFiles()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, is6309);
        QFETCH(QString, line);
        QTemporaryDir dir;
        putFile(dir.filePath("known.asm"), source);
        QString output;
        const QByteArray first = assemble(dir.path(), "known.asm", is6309, &output);
        QVERIFY2(!first.isEmpty(), qPrintable(output));

        Disassembly disassembly;
        disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
        QString message;
        QVERIFY2(
            importDecbFile(dir.filePath("out.bin"), disassembly, &message), qPrintable(message));
        disassembly.setAllCode(true);
        disassembly.rescan();
        const QString exported = disassembly.exportSource(&message);
        QVERIFY2(!exported.isNull(), qPrintable(message));
        putFile(dir.filePath("exported.asm"), exported.toUtf8());
        QFile::remove(dir.filePath("out.bin"));

        const QByteArray second = assemble(dir.path(), "exported.asm", is6309, &output);
        QVERIFY2(!second.isEmpty(), qPrintable(output + "\n" + exported));
        // The records, their bytes and the exec address come back.
        QCOMPARE(second.toHex(' '), first.toHex(' '));
        QVERIFY2(exported.contains(line), qPrintable(exported));
    }

    // Images whose lines the assembler could encode otherwise, were the
    // export not to say which encoding each one has.
    void knownImagesComeBack_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<quint32>("origin");
        QTest::addColumn<bool>("is6309");
        QTest::addColumn<QString>("line"); // one line the export holds
        // Sized direct while its label is not known yet, the jsr would take
        // the branch after it out of reach on that pass, and it would grow long.
        QTest::newRow("jsr to a later label, then a branch of +127")
            << QByteArray::fromHex("bd1010247f") + QByteArray(0x80, '\x12') << 0x1000u << false
            << "\tjsr\t>L1010\n";
        QTest::newRow("jmp to a later label in the direct page") << QByteArray::fromHex("7e0010") +
                QByteArray(0x20, '\x12') << 0x0000u << false << "\tjmp\t>L0010\n";
        QTest::newRow("extended address in the direct page")
            << QByteArray::fromHex("b60040") << 0x2000u << false << "\tlda\t>$0040\n";
        QTest::newRow("branch round the start of the address space")
            << QByteArray::fromHex("2fdb") << 0x0000u << false << "\tble\t-$0023\n";
        QTest::newRow("branch round the end of the address space")
            << QByteArray::fromHex("12122402") << 0xFFFCu << false << "\tbcc\t$10002\n";
        QTest::newRow("8-bit PC-relative offset round the start")
            << QByteArray::fromHex("a68c80") << 0x0000u << false << "\tlda\t<-$007D,pcr\n";
        QTest::newRow("16-bit offset that would fit in 8 bits")
            << QByteArray::fromHex("a6890010") << 0x3000u << false << "\tlda\t>16,x\n";
        QTest::newRow("8-bit offset that would fit in 5 bits")
            << QByteArray::fromHex("a68805") << 0x3000u << false << "\tlda\t<5,x\n";
        QTest::newRow("undefined opcodes stay data")
            << QByteArray::fromHex("0112") << 0x3000u << false << "\tfcb\t1\n";
        QTest::newRow("6309 opcodes are data for the 6809")
            << QByteArray::fromHex("10861234") << 0x3000u << false << "\tfcb\t16\n";
        QTest::newRow("6309 immediate 32 bits")
            << QByteArray::fromHex("cd12345678") << 0x3000u << true << "\tldq\t#$12345678\n";
    }
    void knownImagesComeBack()
    {
        QFETCH(QByteArray, image);
        QFETCH(quint32, origin);
        QFETCH(bool, is6309);
        QFETCH(QString, line);
        Disassembly disassembly;
        disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
        disassembly.setRaw(image, origin);
        disassembly.setAllCode(true);
        disassembly.rescan();
        QString message;
        const QString exported = disassembly.exportSource(&message, "\n");
        QVERIFY2(exported.contains(line), qPrintable(exported));
        const Assembled back = assembleText(exported.toLatin1(), is6309);
        QVERIFY2(back.errors.isEmpty(), qPrintable(back.errors.join('\n') + "\n" + exported));
        QCOMPARE(back.bytes.toHex(' '), image.toHex(' '));
    }

    // Random bytes marked as code: every line the export writes says how it
    // is encoded, wherever the assembler could choose another size, so the
    // assembler gives back the image byte for byte.
    void randomImagesComeBack_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("size");
        QTest::addColumn<quint32>("origin");
        QTest::addColumn<bool>("is6309");
        // Whole images marked as code, or records with gaps between them,
        // code and data in runs, entry points and labels of the user's own.
        QTest::addColumn<bool>("mixed");
        for (const bool is6309 : {false, true}) {
            const char* cpu = is6309 ? "6309" : "6809";
            QTest::addRow("%s, 16 bytes at $C000", cpu) << 1u << 16 << 0xC000u << is6309 << false;
            QTest::addRow("%s, 512 bytes at $FE00, ending at $FFFF", cpu)
                << 2u << 0x200 << 0xFE00u << is6309 << false;
            QTest::addRow("%s, 4 KB in the direct page and on", cpu)
                << 3u << 4096 << 0x0000u << is6309 << false;
            QTest::addRow("%s, 60 KB from $0000", cpu)
                << 4u << 60 * 1024 << 0x0000u << is6309 << false;
            QTest::addRow("%s, 60 KB from $1000", cpu)
                << 5u << 60 * 1024 << 0x1000u << is6309 << false;
            QTest::addRow("%s, 8 KB in records, code and data", cpu)
                << 6u << 8192 << 0x0000u << is6309 << true;
            QTest::addRow("%s, 60 KB in records, code and data", cpu)
                << 7u << 60 * 1024 << 0x0100u << is6309 << true;
        }
    }
    // The example project's programs, built by the bundled zasm09, traced
    // from their exec addresses: code, text, tables and bytes come back the
    // same from the export.
    void exampleProgramsComeBack_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("line"); // one line the export holds
        QTest::newRow("hello") << "hello.asm"
                               << "\tfcn\t\"PRESS ANY KEY\"\n";
        QTest::newRow("bars") << "bars.asm"
                              << "L0F26\tfcb\t143,159,175,191";
    }
    void exampleProgramsComeBack()
    {
        QFETCH(QString, source);
        QFETCH(QString, line);
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        QString output;
        const QByteArray built = assemble(folder, source, false, &output);
        QVERIFY2(!built.isEmpty(), qPrintable(output));
        putFile(folder + "/built.bin", built);

        // Nothing marked: what is code, only the trace from the exec address says.
        QString message;
        const std::optional<DecbImage> image = parseDecbFile(built, &message);
        QVERIFY2(image, qPrintable(message));
        Disassembly disassembly;
        disassembly.setSegments(image->segments);
        disassembly.addEntryPoint(image->exec);
        disassembly.trace();
        const QString exported = disassembly.exportSource(&message, "\n");
        QVERIFY2(!exported.isNull(), qPrintable(message));
        QVERIFY2(exported.contains(line) && exported.contains("\tjsr\t[POLCAT]\n"),
            qPrintable(exported));

        // Built again by zasm09 into the same Disk BASIC file, exec address and all.
        putFile(folder + "/exported.asm", exported.toLatin1());
        const QByteArray again = assemble(folder, "exported.asm", false, &output);
        QVERIFY2(!again.isEmpty(), qPrintable(output + "\n" + exported));
        QCOMPARE(again.toHex(' '), built.toHex(' '));
    }

    // A ROM with every form of data in it: strings of each ending, a jump
    // table, bytes, and the processor's vectors, traced from the vectors.
    void romImageComesBack()
    {
        const QByteArray source = R"(        org $E000
reset   lds #$7F00
        ldx #table
        jsr [,x]
        leay title,pcr
        bsr print
        jsr [$A000]
        sta $FF22
        bra reset
print   lda ,y+
        beq done
        jsr [$A002]
        bra print
done    rts
one     rts
two     lda #1
        rts
irq     rti
table   fdb print,done,reset
title   fcn "ZEPHRA ROM TEST"
tail    fcs "THE END"
quoted  fcc "SAY "
        fcb 34
        fcc "HI"
        fcb 34,0
bytes   fcb 1,2,3,4,5,6,7,8,9,10,11,12
        fill $5A,$FFF2-*
        fdb irq,irq,irq,irq,irq,irq,reset
)";
        const Assembled first = assembleText(source);
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join('\n')));
        QCOMPARE(first.bytes.size(), 0x2000);

        Disassembly disassembly;
        disassembly.setRaw(first.bytes, 0xE000);
        disassembly.trace();
        QString message;
        const QString exported = disassembly.exportSource(&message, "\n");
        for (const char* expected : {"\tfcn\t\"ZEPHRA ROM TEST\"\n", "\tfcs\t\"THE END\"\n",
                 "\tfdb\tLE", "\tfcc\t\"SAY \"\n", "POLCAT\tequ\t$A000\n", "\tsta\tPIA1BD\n",
                 "\tfcb\t34,72,73,34,0,1,2,3\n", "LE000\tlds\t#$7F00\n"})
            QVERIFY2(exported.contains(expected), qPrintable(expected + QString("\n") + exported));
        const Assembled back = assembleText(exported.toLatin1());
        QVERIFY2(back.errors.isEmpty(),
            qPrintable(back.errors.mid(0, 5).join('\n') + "\n" +
                sourceAround(exported.toLatin1(), back.mainLines)));
        QCOMPARE(back.bytes.toHex(' '), first.bytes.toHex(' '));
    }

    // Traced from their entry points, with the CoCo's addresses named by
    // equ lines, images come back the same.
    void tracedImagesComeBack_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("size");
        QTest::addColumn<quint32>("origin");
        QTest::addColumn<bool>("is6309");
        QTest::newRow("16 KB cartridge from $C000") << 11u << 0x4000 << 0xC000u << false;
        QTest::newRow("8 KB holding the vectors") << 12u << 0x2000 << 0xE000u << false;
        QTest::newRow("6309, 16 KB holding the vectors") << 13u << 0x4000 << 0xC000u << true;
    }
    void tracedImagesComeBack()
    {
        QFETCH(quint32, seed);
        QFETCH(int, size);
        QFETCH(quint32, origin);
        QFETCH(bool, is6309);
        QRandomGenerator random(seed);
        QByteArray image(size, Qt::Uninitialized);
        for (char& byte : image)
            byte = char(random.bounded(256));
        // Calls through the ROM's vectors and stores to the hardware, so
        // that the names are there to be written.
        image.replace(0, 12, QByteArray::fromHex("ad9fa000ad9fa002b7ff2012"));
        Disassembly disassembly;
        disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
        disassembly.setRaw(image, origin);
        disassembly.addEntryPoint(origin);
        disassembly.trace();
        QString message;
        const QString exported = disassembly.exportSource(&message, "\n");
        QVERIFY2(exported.contains("POLCAT\tequ\t$A000\n") &&
                exported.contains("\tjsr\t[CHROUT]\n") && exported.contains("\tsta\tPIA1AD\n"),
            qPrintable(exported.left(400)));
        const Assembled back = assembleText(exported.toLatin1(), is6309);
        QVERIFY2(back.errors.isEmpty(),
            qPrintable(back.errors.mid(0, 5).join('\n') + "\n" +
                sourceAround(exported.toLatin1(), back.mainLines)));
        if (back.bytes != image) {
            const QString changed = firstChangedLine(exported.toLatin1(), is6309, image, origin);
            QFAIL(qPrintable(changed.isEmpty() ? QStringLiteral("the bytes differ") : changed));
        }
    }

    void randomImagesComeBack()
    {
        QFETCH(quint32, seed);
        QFETCH(int, size);
        QFETCH(quint32, origin);
        QFETCH(bool, is6309);
        QFETCH(bool, mixed);
        QRandomGenerator random(seed);
        QByteArray image(size, Qt::Uninitialized);
        for (char& byte : image)
            byte = char(random.bounded(256));

        Disassembly disassembly;
        disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
        if (!mixed) {
            disassembly.setRaw(image, origin);
            disassembly.setAllCode(true);
        } else {
            // Three records with gaps between them, which the assembler fills with zeros.
            const int gap = 256;
            const int piece = (size - 2 * gap) / 3;
            QList<ImageSegment> segments;
            for (int k = 0; k < 3; ++k) {
                const int at = k * (piece + gap);
                segments.append({origin + quint32(at), image.mid(at, piece)});
                if (k < 2)
                    image.replace(at + piece, gap, QByteArray(gap, '\0'));
            }
            image.truncate(3 * piece + 2 * gap);
            disassembly.setSegments(segments);
            for (qsizetype row = 0; row < disassembly.rowCount();) {
                const qsizetype run = 1 + random.bounded(200);
                disassembly.setCode(row, row + run - 1, random.bounded(4) != 0);
                row += run;
            }
            for (int k = 0; k < 8; ++k) {
                const qsizetype row = random.bounded(int(disassembly.rowCount()));
                disassembly.addEntryPoint(disassembly.rowAddress(row));
                QVERIFY(disassembly.setLabel(row, QStringLiteral("user%1").arg(k)));
            }
        }
        disassembly.rescan();
        QString message;
        const QString exported = disassembly.exportSource(&message, "\n");
        QVERIFY2(!exported.isNull(), qPrintable(message));

        const Assembled back = assembleText(exported.toLatin1(), is6309);
        // The first byte that differs tells more than the errors that follow from it.
        if (back.bytes != image) {
            const QString changed = firstChangedLine(exported.toLatin1(), is6309, image, origin);
            if (!changed.isEmpty())
                QFAIL(qPrintable(changed));
            qsizetype at = 0;
            while (at < image.size() && at < back.bytes.size() && image[at] == back.bytes[at])
                ++at;
            QFAIL(qPrintable(QStringLiteral("the bytes differ from $%1 on (of %2 bytes, %3 came "
                                            "back):\n%4")
                                 .arg(origin + at, 4, 16, QChar('0'))
                                 .arg(image.size())
                                 .arg(back.bytes.size())
                                 .arg(linesAtAddress(disassembly, origin + quint32(at)))));
        }
        QVERIFY2(back.errors.isEmpty(),
            qPrintable(back.errors.mid(0, 5).join('\n') + "\n" +
                sourceAround(exported.toLatin1(), back.mainLines)));
    }
};

QTEST_GUILESS_MAIN(DisassemblerRoundTripTest)
#include "test_disassemblerroundtrip.moc"
