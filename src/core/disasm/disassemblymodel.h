#pragma once
// The disassembler grid's table: six columns over a Disassembly. Cells are
// made when the view asks for them, so the model stays as small as the bytes.

#include <core/disasm/disassembly.h>

#include <QAbstractTableModel>

class DisassemblyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Code, Address, Label, Opcode, Operand, Comment, ColumnCount };

    // One row per column: what the grid shows in its header and how wide.
    struct ColumnInfo {
        const char* header;
        int width; // pixels
        Qt::Alignment headerAlignment;
        Qt::Alignment cellAlignment;
        int maxText; // the longest text a cell takes
    };
    static const ColumnInfo& columnInfo(int column);

    explicit DisassemblyModel(QObject* parent = nullptr);

    const Disassembly& disassembly() const { return m_disassembly; }
    // Replaces everything the grid shows.
    void setDisassembly(Disassembly disassembly);
    void setCpu(cpu::Cpu cpu);

    // Addresses and data byte values are shown in hex ("$0E00", "$41") unless
    // the decimal view is chosen; the saved form and the export are not
    // touched by it.
    bool showsDecimal() const { return m_decimal; }
    void setShowsDecimal(bool decimal);

    // Once traced, a change of the marks traces again.
    void setCode(int firstRow, int lastRow, bool code);
    void setEntryPoint(int row, bool entry);
    void rescan();
    void trace();

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The modify flag went on or off.
    void modifiedChanged(bool modified);

private:
    Disassembly m_disassembly;
    bool m_modified = false;
    bool m_decimal = false;
};
