#pragma once
// A program image taken apart into rows: one row per data byte or per decoded
// instruction, with the code marks, labels and comments the user gives it.
// Rows are not stored as texts: a row is a byte offset, and its texts are
// made when asked, so a 16 MB image costs little more than its bytes.

#include <core/disasm/instructiondecoder.h>
#include <cpu/instructiontable.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

struct ImageSegment {
    quint32 address = 0;
    QByteArray bytes;
};

class Disassembly {
public:
    static constexpr quint32 kRawOrigin = 0xC000;

    void clear();
    // One data row per byte from origin up; addresses keep counting past
    // $FFFF (such rows stay data: the processor cannot address them).
    void setRaw(const QByteArray& bytes, quint32 origin = kRawOrigin);
    // Segments in rising address order, not overlapping.
    void setSegments(const QList<ImageSegment>& segments);
    QList<ImageSegment> segments() const;

    cpu::Cpu cpu() const { return m_cpu; }
    void setCpu(cpu::Cpu cpu) { m_cpu = cpu; }

    qsizetype byteCount() const { return m_bytes.size(); }
    qsizetype rowCount() const;
    quint32 rowAddress(qsizetype row) const;
    int rowLength(qsizetype row) const;
    bool rowIsCode(qsizetype row) const;
    bool rowIsInstruction(qsizetype row) const;
    // The row that holds address, or -1.
    qsizetype rowOfAddress(quint32 address) const;

    QString label(qsizetype row) const;
    QString opcode(qsizetype row) const;
    QString operand(qsizetype row) const;
    QString comment(qsizetype row) const;
    // The operand as the grid shows it: a row of fcb values in hex ("$41,$42")
    // where hex is asked for, every other row as the export writes it.
    QString gridOperand(qsizetype row, bool hex) const;
    // An empty text takes the label or comment away. A name the user gave
    // another row is refused (false): the source would define it twice; a
    // generated label of that name gives way.
    bool setLabel(qsizetype row, const QString& text);
    void setComment(qsizetype row, const QString& text);

    // Marks every byte of the rows from first to last (either order) as code
    // or as data. Marks take effect at the next rescan (or trace); a byte
    // marked as data is never reached by the trace.
    void setCode(qsizetype firstRow, qsizetype lastRow, bool code);
    void setAllCode(bool code);
    // An address where a row must start: the decoder never runs an
    // instruction across it (the exec address of a program), and the trace
    // follows the program from it.
    void addEntryPoint(quint32 address);
    void removeEntryPoint(quint32 address);
    bool isEntryPoint(quint32 address) const { return m_entryPoints.contains(address); }

    // Follows the program from its entry points, from the processor's
    // vectors when the image holds $FFF0-$FFFF, through branches, jumps and
    // calls to addresses the instructions give and on past every instruction
    // that goes on; what is reached counts as code besides the rows marked
    // so. Then rescans.
    void trace();
    bool isTraced() const { return m_traced; }

    // Decodes the marked bytes into instruction rows and the others into
    // data rows: runs of text as fcc (fcn where a zero byte ends them, fcs
    // where the last character has its high bit set), words holding the
    // address of an instruction as fdb, the rest as fcb rows of up to eight
    // bytes; no data row runs across a label, a comment, an entry point or
    // an address an instruction names. Names branch, jump, PC-relative and
    // fdb targets and entry points that start a row "L" + four hex digits,
    // keeping the user's own labels.
    void rescan();
    bool isRescanned() const { return m_rescanned; }

    // The rows as assembler source that assembles back into the same bytes;
    // the end line names the entry point when there is exactly one.
    // A null text and the reason in error when the image cannot be written so
    // (addresses past $FFFF).
    QString exportSource(QString* error, const QString& lineEnd = QStringLiteral("\r\n")) const;

    // The saved form (".dsm"), and reading it back; on a bad file load leaves
    // this disassembly unchanged and says what is wrong.
    QByteArray save() const;
    bool load(const QByteArray& text, QString* error);

private:
    struct SegmentIndex {
        quint32 address;
        qsizetype offset;
        qsizetype size;
    };
    enum Flag : quint8 {
        kCode = 1, // marked as code by the user
        kInstruction = 2, // the first byte of an instruction row
        kTraced = 4, // reached by the trace
        kTraceStart = 8, // where the trace started an instruction
        kData = 16, // marked as data by the user
    };
    // The form of a data row, kept in the top bits of its first byte's flags.
    enum class DataForm : quint8 { Fcb, Fcc, Fcn, Fcs, Fdb };
    static constexpr int kFormShift = 5;
    static constexpr quint8 kFormMask = 0xE0;
    struct DataRow {
        DataForm form;
        int length;
    };
    DataForm dataForm(qsizetype offset) const { return DataForm(m_flags[offset] >> kFormShift); }
    // The data row that starts at offset, which the run reaches no further than end.
    DataRow dataRowAt(qsizetype offset, qsizetype end, const SegmentIndex& segment,
        const std::vector<bool>& breaks) const;
    void groupData(std::vector<quint32>& starts, std::vector<bool>& targets);
    bool isInstructionAt(quint32 address) const;
    static bool isCodeFlag(quint8 flags) { return (flags & (kCode | kTraced)) && !(flags & kData); }

    qsizetype rowOffset(qsizetype row) const;
    const SegmentIndex* segmentOfOffset(qsizetype offset) const;
    const SegmentIndex* segmentOfAddress(quint32 address) const;
    quint32 addressOfOffset(qsizetype offset) const;
    bool isRowStart(qsizetype offset) const;
    DecodedInstruction decodeAt(qsizetype offset) const;
    QString labelAtRowStart(quint32 address) const;
    // The name an operand gives an address: its label, or for an address
    // outside the image the CoCo's name of it; named collects the latter.
    QString nameOfAddress(quint16 address, QSet<quint16>* named) const;
    QString knownName(quint16 address, QSet<quint16>* named) const;
    QString operandOf(qsizetype row, QSet<quint16>* named) const;
    void refreshUserNames();
    void resetRows();

    QByteArray m_bytes;
    QList<SegmentIndex> m_segments;
    std::vector<quint8> m_flags;
    std::vector<quint32> m_rowStarts; // empty: one row per byte
    QHash<quint32, QString> m_labels;
    QSet<quint32> m_autoLabels;
    QHash<quint32, QString> m_comments;
    QSet<quint32> m_entryPoints;
    QSet<QString> m_userNames; // the labels the user gave, which CoCo names give way to
    cpu::Cpu m_cpu = cpu::Cpu::M6809;
    bool m_rescanned = false;
    bool m_traced = false;
};
