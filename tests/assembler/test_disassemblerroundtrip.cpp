// The whole way through the real programs: zasm09 assembles a known source
// into a Disk BASIC binary, the disassembler imports that file, marks it as
// code, rescans and exports it, and zasm09 assembles the export into the
// same file again. Data among the code is decoded as whatever it looks like,
// and must come back all the same.
#include "disasm/disassembly.h"
#include "disasm/disassemblyfiles.h"

#include "testfiles.h"

#include <QProcess>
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
};

QTEST_GUILESS_MAIN(DisassemblerRoundTripTest)
#include "test_disassemblerroundtrip.moc"
