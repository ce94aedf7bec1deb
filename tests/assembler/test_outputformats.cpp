// Every output form, byte for byte.
#include "assembletext.h"
#include <assembler/os9crc.h>

#include <QTest>

// Assembles a source held in memory, turns the result into one output format and compares the
// bytes or the error. build() does this for all the tests: SourceFiles feeds the Assembler, and
// makeOutput() gets its image, exec address and modules. The formats that can be written out in a
// row go through the forms() table, while refusals and the OS-9 module, whose parity and CRC are
// checked by calculation, have tests of their own. Declaring the metatype lets the format be a
// column of that table.
Q_DECLARE_METATYPE(zasm::OutputFormat)

class OutputFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void romTooSmallIsRefused();
    void os9ModuleWithoutModIsRefused();
    void os9ModuleHeaderAndCrc();
};

namespace {

struct Output {
    QByteArray bytes;
    QString error;
};

// The default name "T" shows up in the output: it is the one data byte, $54, of the S-record
// header expected in forms_data().
Output build(const QByteArray& source, zasm::OutputFormat format, uint32_t romSize = 0,
    const std::string& name = "T")
{
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", source.toStdString());
    zasm::Assembler assembler(files, {});
    // A source that does not assemble gets a message of its own, so it cannot pass for a refusal
    // by makeOutput().
    if (!assembler.assemble("main.asm"))
        return {{}, "the source did not assemble"};
    zasm::OutputRequest request;
    request.format = format;
    request.romSize = romSize;
    request.headerName = name;
    const auto out =
        zasm::makeOutput(assembler.image(), assembler.execAddress(), assembler.modules(), request);
    // This QByteArray constructor copies the bytes, so they outlive the local result.
    return {
        QByteArray(reinterpret_cast<const char*>(out.bytes.data()), qsizetype(out.bytes.size())),
        QString::fromStdString(out.error)};
}

} // namespace

void OutputFormatsTest::forms_data()
{
    using F = zasm::OutputFormat;
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<F>("format");
    QTest::addColumn<int>("romSize");
    QTest::addColumn<QByteArray>("expected");

    // Leaves $1002 and $1003 unused to show what each format does with a gap, and names $1001 as
    // exec so that it differs from the first address.
    const QByteArray twoOrigins = " org $1000\n fcb 1,2\n org $1004\n fcb 3\n end $1001\n";
    QTest::newRow("Disk BASIC: a record per origin, postamble with exec")
        << twoOrigins << F::DiskBasic << 0
        << QByteArray::fromHex("00 0002 1000 0102  00 0001 1004 03  ff 0000 1001");
    QTest::newRow("Disk BASIC without end: exec is the first address")
        << QByteArray(" org $0e00\n rts\n") << F::DiskBasic << 0
        << QByteArray::fromHex("00 0001 0e00 39  ff 0000 0e00");
    // From $1000 to $1004 are 5 bytes, hence length 0005 with two zeros in the gap.
    QTest::newRow("Disk BASIC, one origin: the gap filled with zeros")
        << twoOrigins << F::DiskBasicOneOrigin << 0
        << QByteArray::fromHex("00 0005 1000 0102000003  ff 0000 1001");
    QTest::newRow("raw: lowest to highest address")
        << twoOrigins << F::Raw << 0 << QByteArray::fromHex("0102000003");
    // Address order counts, not source order: 01 at $1000, a zero for the gap at $1001, then 02 at
    // $1002.
    QTest::newRow("raw: a later origin below the first")
        << QByteArray(" org $1002\n fcb 2\n org $1000\n fcb 1\n") << F::Raw << 0
        << QByteArray::fromHex("010002");
    // A checksum is the complement of the low byte of the sum of length, address and data:
    // 06+10+00+01+02+03 is $1C, which gives E3.
    QTest::newRow("S-records: header, data, exec; checksums")
        << QByteArray(" org $1000\n fcb 1,2,3\n end $1000\n") << F::SRecord << 0
        << QByteArray("S004000054A7\r\nS1061000010203E3\r\nS9031000EC\r\n");
    // The record every description of the format shows, with its checksum $61.
    QTest::newRow("S-records: the textbook record")
        << QByteArray(" org $7af0\n fcb $0a,$0a,$0d\n fzb 13\n fcb 1\n") << F::SRecord << 0
        << QByteArray("S004000054A7\r\nS1137AF00A0A0D0000000000000000000000000061\r\n"
                      "S1047B00017F\r\nS9037AF092\r\n");
    // The gap is filled with $FF as well, not with the zeros of the raw form. Three bytes are
    // spelled out, which leaves 4096 - 3 = 4093 of padding.
    QTest::newRow("4k ROM padded with $FF")
        << QByteArray(" org $c000\n fcb 1\n org $c002\n fcb 2\n") << F::Rom << 4096
        << (QByteArray::fromHex("01ff02") + QByteArray(4093, char(0xff)));
    // The 8k boundary below $C010 is $C000, so 16 bytes of padding come first; with the one data
    // byte that leaves 8192 - 17 at the end.
    QTest::newRow("8k ROM starts at its boundary below the first address")
        << QByteArray(" org $c010\n fcb 1\n") << F::Rom << 8192
        << (QByteArray(16, char(0xff)) + char(1) + QByteArray(8192 - 17, char(0xff)));
}

void OutputFormatsTest::forms()
{
    QFETCH(QByteArray, source);
    QFETCH(zasm::OutputFormat, format);
    QFETCH(int, romSize);
    QFETCH(QByteArray, expected);
    const Output out = build(source, format, uint32_t(romSize));
    QCOMPARE(out.error, QString());
    // S-records are text already and compare as they are; the binary forms go through hex so that
    // a difference can be read.
    if (format == zasm::OutputFormat::SRecord)
        QCOMPARE(out.bytes, expected);
    else
        QCOMPARE(out.bytes.toHex(' '), expected.toHex(' '));
}

void OutputFormatsTest::romTooSmallIsRefused()
{
    // 4097 bytes from $C000 end at $D000, one address past the last one of a 4k ROM, $CFFF.
    const Output out = build(" org $c000\n fzb 4097\n", zasm::OutputFormat::Rom, 4096);
    QCOMPARE(out.error, "the program ($C000-$D000) does not fit into a 4k ROM from $C000");
}

void OutputFormatsTest::os9ModuleWithoutModIsRefused()
{
    const Output out = build(" nop\n", zasm::OutputFormat::Os9Module);
    QCOMPARE(out.error, "there is no OS-9 module in the source: frame it with mod and emod");
}

// A program module: header with its parity, name, code and the CRC that OS-9 checks.
void OutputFormatsTest::os9ModuleHeaderAndCrc()
{
    const QByteArray source = " mod eom,name,$11,$81,start,$100\n"
                              "name fcs /Hi/\n"
                              "start clrb\n"
                              " os9 $06\n"
                              " emod\n"
                              "eom equ *\n";
    const Output out = build(source, zasm::OutputFormat::Os9Module);
    QCOMPARE(out.error, QString());
    // 87 CD, size $16, name at $0D, type/language $11, attributes/revision $81, parity,
    // exec $0F, storage $0100, "Hi" with bit 7 on its last letter, clrb, os9 F$Exit, CRC.
    const QByteArray head = QByteArray::fromHex("87cd 0016 000d 11 81");
    // The header check byte is the complement of the XOR of the 8 bytes before it. Here the XOR
    // comes to $C1, so byte 8 must be $3E.
    uint8_t parity = 0;
    for (char c : head)
        parity ^= uint8_t(c);
    // 13 bytes of header, 2 of name, 1 for clrb, 3 for os9 and 3 of CRC make 22, or $16, the size
    // the header also gives.
    QCOMPARE(out.bytes.size(), 0x16);
    QCOMPARE(out.bytes.left(8).toHex(' '), head.toHex(' '));
    QCOMPARE(quint8(out.bytes[8]), quint8(~parity));
    QCOMPARE(out.bytes.mid(9, 10).toHex(' '),
        QByteArray::fromHex("000f 0100 48e9 5f 103f06").toHex(' '));
    // OS-9 accepts a module whose CRC, run over the whole module including its own three CRC
    // bytes, leaves the fixed remainder $800FE3.
    const auto* bytes = reinterpret_cast<const uint8_t*>(out.bytes.constData());
    QCOMPARE(zasm::os9Crc(bytes, size_t(out.bytes.size())), 0x800FE3u);
    // And a single changed byte is caught.
    QByteArray damaged = out.bytes;
    // Byte 12 is the low half of the storage size. It lies outside the 8 bytes the header parity
    // covers, so only the CRC can notice the change.
    damaged[12] = char(damaged[12] ^ 1);
    QVERIFY(zasm::os9Crc(reinterpret_cast<const uint8_t*>(damaged.constData()),
                size_t(damaged.size())) != 0x800FE3u);
}

// No application object is created: these tests run in this process and need no event loop.
QTEST_APPLESS_MAIN(OutputFormatsTest)
#include "test_outputformats.moc"
