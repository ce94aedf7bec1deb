// Assembling, disassembling the bytes and assembling the disassembler's source again gives
// the same bytes, for a program that touches every addressing mode.
#include "assembletext.h"

#include <core/disasm/disassembly.h>

#include <QTest>

class RoundTripTest : public QObject {
    Q_OBJECT

private slots:
    void assembleDisassembleAssemble_data();
    void assembleDisassembleAssemble();
};

namespace {

// The indexed offsets sit at the edges of the 6809's forms: -16 and 15 end the 5-bit range, 16,
// -128 and 127 need 8 bits, 128 and -129 need 16. A < or > before an operand fixes its size
// whatever its value, as in >$0012, which would fit in one byte. The disassembler's source must
// keep such choices, or the second assembly gives shorter code.
const char* const kEveryMode6809 = R"(
 org $2000
start nop
 sex
 swi2
 swi3
 lda #$12
 ldd #$1234
 ldy #-2
 cmpu #1
 lda $20
 lda <$21
 sty $40
 lda $1234
 lda >$0012
 jmp $c000
 lda ,x
 lda ,y
 lda ,u
 lda ,s
 lda 0,x
 lda <<0,x
 lda 5,x
 lda -16,y
 lda 15,u
 lda 16,s
 lda -128,x
 lda 127,x
 lda 128,x
 lda -129,x
 lda <5,x
 lda >5,x
 lda >100,y
 lda a,x
 lda b,y
 lda d,u
 lda ,x+
 lda ,x++
 lda ,-y
 lda ,--s
 lda [,x]
 lda [,x++]
 lda [,--u]
 lda [5,x]
 lda [-300,y]
 lda [a,s]
 lda [d,x]
 lda [$1234]
 leax start,pcr
 leax $4000,pcr
 lda [start,pcr]
 lda >start,pcr
 jsr [$a000]
 bra start
 bne back
back beq back
 lbra start
 lbsr start
 lbne start
 bsr fwd
fwd brn fwd
 tfr a,b
 exg x,y
 tfr cc,dp
 pshs cc,a,b,dp,x,y,u,pc
 puls d,x
 pshu s,y
 pulu a
 andcc #$af
 cwai #$ef
 rts
)";

// In "aim #$fe,,x" the first comma ends the mask and the second opens an indexed operand without
// an offset.
const char* const kEveryMode6309 = R"(
 org $4000
start sexw
 pshsw
 clrw
 come
 ldq #$12345678
 ldw #$1234
 lde #1
 ldf 5,x
 stq $2000
 muld $10
 divd #3
 divq #300
 ldmd #1
 bitmd #$80
 addr a,b
 cmpr x,y
 tfr w,x
 tfr a,x
 tfr 0,e
 oim #$40,$10
 aim #$fe,,x
 eim #1,$2000
 tim #$80,5,y
 band a,1,2,$40
 stbt cc,7,0,$10
 tfm x+,y+
 tfm u-,s-
 tfm x+,d
 tfm x,y+
 lda e,x
 lda f,y
 lda w,u
 lda ,w
 lda 10,w
 lda ,w++
 lda ,--w
 lda [,w]
 lda [5,w]
 lda [,w++]
 lda [e,s]
 rts
)";

// Holds its own zasm::Image, so a result outlives the assembler that made it. Errors are kept as
// text for QCOMPARE to print.
struct Image {
    zasm::Image image;
    QStringList errors;
};

Image assemble(const QByteArray& source, bool cpu6309)
{
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", source.toStdString());
    zasm::AssemblyOptions options;
    options.cpu6309 = cpu6309;
    zasm::Assembler assembler(files, options);
    assembler.assemble("main.asm");
    Image result{assembler.image(), {}};
    for (const zasm::Diagnostic& d : assembler.diagnostics())
        result.errors << QString::number(d.line) + ": " + QString::fromStdString(d.message);
    return result;
}

// Turns the assembler's segments into the type the disassembler takes, in the same order; the
// QByteArray constructor copies the bytes.
QList<ImageSegment> segmentsOf(const zasm::Image& image)
{
    QList<ImageSegment> segments;
    for (const zasm::Image::Segment& s : image.segments())
        segments.append({s.start,
            QByteArray(reinterpret_cast<const char*>(s.bytes.data()), qsizetype(s.bytes.size()))});
    return segments;
}

} // namespace

void RoundTripTest::assembleDisassembleAssemble_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("cpu6309");
    QTest::newRow("6809") << QByteArray(kEveryMode6809) << false;
    QTest::newRow("6309") << QByteArray(kEveryMode6309) << true;
}

void RoundTripTest::assembleDisassembleAssemble()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, cpu6309);
    const Image first = assemble(source, cpu6309);
    QCOMPARE(first.errors, QStringList());

    // Processor, bytes and the all-code setting are in place before rescan(), and the export comes
    // after it.
    Disassembly disassembly;
    disassembly.setCpu(cpu6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
    disassembly.setSegments(segmentsOf(first.image));
    disassembly.setAllCode(true);
    disassembly.rescan();
    QString error;
    const QString exported = disassembly.exportSource(&error, "\n");
    QCOMPARE(error, QString());

    const Image second = assemble(exported.toLatin1(), cpu6309);
    // The message carries the exported source, because the line numbers in the errors refer to
    // that text.
    QVERIFY2(second.errors.isEmpty(), qPrintable(second.errors.join("\n") + "\n" + exported));
    const QList<ImageSegment> a = segmentsOf(first.image);
    const QList<ImageSegment> b = segmentsOf(second.image);
    // A failed QCOMPARE leaves the function, so the loop below indexes b only when it has as many
    // segments as a.
    QCOMPARE(b.size(), a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].address, a[i].address);
        QVERIFY2(b[i].bytes == a[i].bytes,
            qPrintable(a[i].bytes.toHex(' ') + "\n" + b[i].bytes.toHex(' ') + "\n" + exported));
    }
}

// No application object is created; the test runs without one.
QTEST_APPLESS_MAIN(RoundTripTest)
#include "test_roundtrip.moc"
