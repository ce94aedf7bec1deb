/*
 * Presents a Disassembly as a six-column Qt table and turns edits in the grid into changes of it.
 * Cell text is worked out on each request, so nothing shown is cached here. Changes that can move
 * rows are wrapped in a model reset, while narrower ones send dataChanged for the cells concerned.
 * Ticking a Code box runs from setData() through setCode(), and on to trace() once the disassembly
 * has been traced.
 */
#include <core/disasm/disassemblymodel.h>

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Indexed by the Column enum, so the two must keep the same order. The last number is the length
// setData() cuts an edited text to.
const DisassemblyModel::ColumnInfo kColumns[] = {
    {"CODE", 50, kCentre, kCentre, 8},
    {"ADDRESS", 68, kCentre, kRight, 5},
    {"LABEL", 120, kLeft, kLeft, 32},
    {"OPCODE", 90, kLeft, kLeft, 16},
    {"OPERAND", 120, kLeft, kLeft, 32},
    {"COMMENT", 160, kLeft, kLeft, 32},
};

} // namespace

const DisassemblyModel::ColumnInfo& DisassemblyModel::columnInfo(int column)
{
    // No range check: column must be from 0 to ColumnCount - 1.
    return kColumns[column];
}

DisassemblyModel::DisassemblyModel(QObject* parent) : QAbstractTableModel(parent) { }

// Leaves the modify flag as it was, so a caller that loads fresh content sets it separately.
void DisassemblyModel::setDisassembly(Disassembly disassembly)
{
    beginResetModel();
    m_disassembly = std::move(disassembly);
    endResetModel();
}

void DisassemblyModel::setCpu(cpu::Cpu cpu)
{
    m_disassembly.setCpu(cpu);
}

void DisassemblyModel::setShowsDecimal(bool decimal)
{
    if (m_decimal == decimal)
        return;
    m_decimal = decimal;
    // The range runs from Address to Operand because those two follow m_decimal. An empty table
    // has no last row to name, hence the check.
    if (rowCount() > 0)
        emit dataChanged(index(0, Address), index(rowCount() - 1, Operand), {Qt::DisplayRole});
}

void DisassemblyModel::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void DisassemblyModel::setCode(int firstRow, int lastRow, bool code)
{
    if (rowCount() == 0)
        return;
    m_disassembly.setCode(firstRow, lastRow, code);
    // trace() resets the model and sets the modify flag itself, so nothing is left to announce
    // here.
    if (m_disassembly.isTraced()) {
        trace();
        return;
    }
    setModified(true);
    // The rows may come in either order, but dataChanged needs the top one first: 9 and 4 give 4
    // to 9.
    emit dataChanged(index(std::min(firstRow, lastRow), Code),
        index(std::max(firstRow, lastRow), Code), {Qt::CheckStateRole});
}

void DisassemblyModel::rescan()
{
    beginResetModel();
    m_disassembly.rescan();
    endResetModel();
    setModified(true);
}

void DisassemblyModel::setEntryPoint(int row, bool entry)
{
    if (row < 0 || row >= rowCount())
        return;
    // Entry points are kept by address, since the trace that follows may renumber the rows.
    const quint32 address = m_disassembly.rowAddress(row);
    if (entry)
        m_disassembly.addEntryPoint(address);
    else
        m_disassembly.removeEntryPoint(address);
    trace();
}

void DisassemblyModel::trace()
{
    beginResetModel();
    m_disassembly.trace();
    endResetModel();
    // Set once the reset has ended, so a directly connected slot already reads the new rows.
    setModified(true);
}

int DisassemblyModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_disassembly.rowCount());
}

int DisassemblyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DisassemblyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const qsizetype row = index.row();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumns[index.column()].cellAlignment);
    if (index.column() == Code) {
        if (role == Qt::CheckStateRole)
            return m_disassembly.rowIsCode(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Address: {
        const quint32 address = m_disassembly.rowAddress(row);
        if (m_decimal)
            return QString::number(address);
        // Padded to four digits but never cut: 3584 gives $0E00, 65536 gives $10000.
        return QLatin1Char('$') + QString::number(address, 16).toUpper().rightJustified(4, '0');
    }
    case Label: return m_disassembly.label(row);
    case Opcode: return m_disassembly.opcode(row);
    case Operand: return m_disassembly.gridOperand(row, !m_decimal);
    case Comment: return m_disassembly.comment(row);
    default: return {};
    }
}

QVariant DisassemblyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kColumns[section].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumns[section].headerAlignment);
    return {};
}

Qt::ItemFlags DisassemblyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Code)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == Label || index.column() == Comment)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DisassemblyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row();
    if (index.column() == Code && role == Qt::CheckStateRole) {
        // This may reset the model, after which index is stale, so only the copied row number is
        // used.
        setCode(row, row, value.toInt() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // A cell holds one line: the saved form and the exported source are line by line.
    QString text = value.toString();
    // Done before trimming, so a line break at the end vanishes, while one inside a label becomes
    // a space and gets the label refused below.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed().left(kColumns[index.column()].maxText);
    if (index.column() == Label) {
        // A label is one word, or the source would not assemble.
        if (text.contains(' '))
            return false;
        // A label the disassembly turns down ends the edit with the modify flag untouched.
        if (!m_disassembly.setLabel(row, text))
            return false;
        // Operands naming this address change with it.
        emit dataChanged(this->index(0, Label), this->index(rowCount() - 1, Operand));
    } else if (index.column() == Comment) {
        m_disassembly.setComment(row, text);
        emit dataChanged(index, index);
    } else {
        return false;
    }
    setModified(true);
    return true;
}
