/*
 * Shows a disassembly as a table and carries out the commands given on it. They arrive as numbers
 * at perform(), which marks, rescans and traces through the model, imports binaries and exports
 * source. Changes that can renumber rows run inside keepingCurrentAddress(), because an address
 * outlasts a row number. An import fills a Disassembly of its own and swaps it in at the end, so a
 * cancelled or failed one leaves the grid's contents alone. The bytes last loaded are kept, and
 * savedForm() returns them as they were until something is modified.
 */
#include <app/disasm/disassemblerview.h>

#include <app/disasm/centredcheckdelegate.h>
#include <app/files/filedialogs.h>
#include <core/disasm/decbfile.h>
#include <core/disasm/disassemblyfiles.h>
#include <core/host/host.h>
#include <core/shell/commandids.h>
#include <core/text/keyvaluetokens.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>

namespace {

// makeContextMenu() stores the number as its action's data and perform() switches on the same
// numbers, so a new entry needs a case there as well.
struct MenuEntry {
    int command; // 0: a separator
    const char* text;
};

using V = DisassemblerView;

// The two imports are separate entries: the multirecord one reads the Disk
// BASIC records, the raw one (Cmd::ImportBinaryToDisassembler) the bytes as they are.
constexpr MenuEntry kContextMenu[] = {
    {V::StartData, "Start Data"},
    {V::MarkData, "Mark as Data"},
    {V::EndData, "End Data"},
    {0, nullptr},
    {V::StartCode, "Start Code"},
    {V::MarkCode, "Mark as Code"},
    {V::EndCode, "End Code"},
    {0, nullptr},
    {V::MarkEntry, "Mark as Entry"},
    {V::UnmarkEntry, "Unmark Entry"},
    {V::Trace, "Trace from Entries"},
    {0, nullptr},
    {V::Rescan, "Rescan"},
    {V::ExportHolmac, "Export to HOLMAC"},
    {0, nullptr},
    {V::ImportMultirecord, "Import New CoCo Multirecord File"},
    {Cmd::ImportBinaryToDisassembler, "Import New CoCo ROM/Raw File"},
    {0, nullptr},
    {V::Toggle6309, "6309 Instructions"},
    {V::ToggleDecimal, "Decimal Numbers"},
};

constexpr QRgb kBackground = 0xF1E3DC; // a Win32 COLORREF: blue F1, green E3, red DC

// The type is only a 32-bit container here, as a QRgb proper has red in the third byte and a
// COLORREF has it in the lowest: 0xF1E3DC becomes red 220, green 227, blue 241.
QColor fromColorRef(QRgb colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

} // namespace

DisassemblerView::DisassemblerView(QWidget* parent) : QTableView(parent)
{
    // The model comes first, because the header has no columns to size until it is set.
    setModel(&m_model);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, fromColorRef(kBackground));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    verticalHeader()->hide();
    // A low minimum allows rows of 16 pixels whatever the style asks for. Their fixed height also
    // spares Qt measuring the contents of rows, of which a large image has very many.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(16);
    horizontalHeader()->setFixedHeight(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < DisassemblyModel::ColumnCount; ++column)
        setColumnWidth(column, DisassemblyModel::columnInfo(column).width);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setItemDelegateForColumn(DisassemblyModel::Code, new CentredCheckDelegate(this));
    // The window owns the context menu; right clicks go to it.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QString DisassemblerView::documentPath() const
{
    // The document window around the grid carries the file's path as its caption.
    return parentWidget() ? parentWidget()->windowTitle() : QString();
}

// Each pointer may be null. Without a host, errors are not shown and questions count as answered
// No; without dialogs no file can be chosen; without an owner the view's own window is the parent
// of the dialogs.
void DisassemblerView::setServices(Host* host, FileDialogs* dialogs, QWidget* dialogOwner)
{
    m_host = host;
    m_dialogs = dialogs;
    m_dialogOwner = dialogOwner;
}

// The two toggle actions are remembered so that perform() and loadSavedForm() can keep their check
// marks right. A later menu replaces them, so only the newest menu follows the model.
QMenu* DisassemblerView::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const MenuEntry& entry : kContextMenu) {
        if (!entry.command) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.command);
        if (entry.command == Toggle6309) {
            action->setCheckable(true);
            action->setChecked(m_model.disassembly().cpu() == cpu::Cpu::H6309);
            m_toggle6309 = action;
        }
        if (entry.command == ToggleDecimal) {
            action->setCheckable(true);
            action->setChecked(m_model.showsDecimal());
            m_toggleDecimal = action;
        }
    }
    return menu;
}

// True means the command is one of the view's, even if it found nothing to do or the user
// cancelled it; false leaves it to the caller.
bool DisassemblerView::perform(int command)
{
    switch (command) {
    case StartData: startRange(Mark::Data); return true;
    case MarkData: markSelection(Mark::Data); return true;
    case EndData: endRange(Mark::Data); return true;
    case StartCode: startRange(Mark::Code); return true;
    case MarkCode: markSelection(Mark::Code); return true;
    case EndCode: endRange(Mark::Code); return true;
    case Rescan: keepingCurrentAddress([this] { m_model.rescan(); }); return true;
    case Trace: keepingCurrentAddress([this] { m_model.trace(); }); return true;
    case MarkEntry:
    case UnmarkEntry: {
        // Entry points go by the current row alone, whatever else is selected. In an empty grid
        // the row is -1 and nothing happens.
        const int row = currentIndex().row();
        if (row >= 0)
            keepingCurrentAddress([&] { m_model.setEntryPoint(row, command == MarkEntry); });
        return true;
    }
    // Two numbers lead to the same export: the context menu's own and the program-wide command's.
    case ExportHolmac:
    case Cmd::ExportDisassemblerToHolmac: exportToHolmac(); return true;
    case ImportMultirecord: importMultirecordFile(); return true;
    case Cmd::ImportBinaryToDisassembler: importRawFile(); return true;
    case Toggle6309: {
        // This is the state after the toggle: a grid on the 6309 gives false and goes to the 6809.
        const bool is6309 = m_model.disassembly().cpu() != cpu::Cpu::H6309;
        m_model.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
        m_model.setModified(true);
        if (m_toggle6309)
            m_toggle6309->setChecked(is6309);
        // The other processor reads the same bytes as different instructions, so an earlier
        // analysis has to be repeated. A trace is tested before a rescan, and a grid that has had
        // neither is not analysed now.
        if (m_model.disassembly().isTraced())
            m_model.trace();
        else if (m_model.disassembly().isRescanned())
            m_model.rescan();
        return true;
    }
    case ToggleDecimal:
        // Only how the grid shows its numbers: nothing to save.
        m_model.setShowsDecimal(!m_model.showsDecimal());
        if (m_toggleDecimal)
            m_toggleDecimal->setChecked(m_model.showsDecimal());
        return true;
    case Cmd::SelectAll: selectAll(); return true;
    case Cmd::Copy: {
        // Without a selection this is the current row; without that either it is -1, and the
        // clipboard keeps what it had.
        const auto [first, last] = selectedRows();
        if (first < 0)
            return true;
        QString text;
        for (int row = first; row <= last; ++row) {
            QStringList cells;
            for (int column = DisassemblyModel::Address; column < DisassemblyModel::ColumnCount;
                 ++column)
                cells << m_model.index(row, column).data().toString();
            text += cells.join('\t') + '\n';
        }
        QApplication::clipboard()->setText(text);
        return true;
    }
    default: return false;
    }
}

QPair<int, int> DisassemblerView::selectedRows() const
{
    // The selection's ranges, not its rows one by one: Select All over a
    // 16 MB image is one range.
    const QItemSelection selection =
        selectionModel() ? selectionModel()->selection() : QItemSelection();
    // The current row stands in for a missing selection. With no current row the result is {-1,
    // -1}, which callers recognise by a negative first row.
    if (selection.isEmpty()) {
        const int row = currentIndex().row();
        return {row, row};
    }
    // Several ranges become the one that spans them: rows 2 to 4 and 9 to 10 give {2, 10}, rows 5
    // to 8 included.
    int first = selection.first().top();
    int last = selection.first().bottom();
    for (const QItemSelectionRange& range : selection) {
        first = std::min(first, range.top());
        last = std::max(last, range.bottom());
    }
    return {first, last};
}

// Runs a change that may merge or split rows and then looks the current row up again by its
// address. The row numbers a caller captures for the change must be those valid before it.
void DisassemblerView::keepingCurrentAddress(const std::function<void()>& change)
{
    const int row = currentIndex().row();
    const int column = std::max(0, currentIndex().column());
    // The 0 is only a filler. It could be a real address, so the lookup below tests the row again
    // instead of the address.
    const quint32 address = row >= 0 ? m_model.disassembly().rowAddress(row) : 0;
    change();
    // The current row stays on the byte it was on, wherever rows merged.
    const qsizetype again = row >= 0 ? m_model.disassembly().rowOfAddress(address) : -1;
    // An address that is no longer found gives a negative row, and the view's current cell is then
    // left alone.
    if (again >= 0)
        setCurrentIndex(m_model.index(int(again), column));
}

// Data is simply the absence of code for the model, so one call with a flag serves both marks.
void DisassemblerView::markSelection(Mark mark)
{
    const auto [first, last] = selectedRows();
    if (first >= 0)
        keepingCurrentAddress([&] { m_model.setCode(first, last, mark == Mark::Code); });
}

// Only notes where the range begins; the model changes at the matching End. The start is kept as
// an address, since marks made in between can renumber the rows. Data and code have separate
// starts, so one does not disturb the other.
void DisassemblerView::startRange(Mark mark)
{
    const int row = currentIndex().row();
    if (row < 0)
        return;
    m_rangeStart[int(mark)] = m_model.disassembly().rowAddress(row);
    m_rangeStarted[int(mark)] = true;
}

void DisassemblerView::endRange(Mark mark)
{
    const int row = currentIndex().row();
    if (row < 0)
        return;
    // Without a start the range is the current row alone.
    qsizetype first = row;
    if (m_rangeStarted[int(mark)]) {
        // The start can be missing from the image by now, for instance after an import at another
        // address, and then the current row is marked alone.
        first = m_model.disassembly().rowOfAddress(m_rangeStart[int(mark)]);
        if (first < 0)
            first = row;
    }
    keepingCurrentAddress([&] { m_model.setCode(int(first), row, mark == Mark::Code); });
    // A start serves one range: a second End without a new Start marks just its own row.
    m_rangeStarted[int(mark)] = false;
}

// An empty path stands for a cancelled choice and for missing dialogs alike, and both imports take
// it as nothing to do.
QString DisassemblerView::askForImportFile()
{
    if (!m_dialogs)
        return {};
    return m_dialogs->getOpenFileName(m_dialogOwner ? m_dialogOwner : window(),
        QStringLiteral("Import Binary File into Disassembler"), QString(),
        openFilters(DocumentKind::Hex));
}

void DisassemblerView::importRawFile()
{
    const QString path = askForImportFile();
    if (!path.isEmpty()) {
        QByteArray bytes;
        QString message;
        if (readWholeFile(path, &bytes, &message))
            placeImport(path, bytes);
        else
            showError(message);
    }
    afterImport();
}

// Chooses where the bytes go, asking where there is a choice. The Disk BASIC form is tested before
// the size, so a file that matches both is offered by its records. Each Cancel returns before the
// model is touched.
void DisassemblerView::placeImport(const QString& path, const QByteArray& bytes)
{
    Disassembly imported;
    // A new Disassembly starts with its default processor, so the one chosen for the present grid
    // is carried over.
    imported.setCpu(m_model.disassembly().cpu());
    const QString name = QDir::toNativeSeparators(path);
    // A file LOADM would load is offered as that: its records where they
    // load, its exec address where the program starts.
    if (const auto image = parseDecbFile(bytes, nullptr)) {
        // The exec address is padded to four digits, so 0xE00 appears as $0E00.
        const Host::Answer answer =
            ask(QStringLiteral("\"%1\" is a Disk BASIC binary file. Load its records at their own "
                               "addresses, with the exec address $%2 as the entry point?\r\r"
                               "No loads the file's bytes as they are at $C000.")
                    .arg(name, QString::number(image->exec, 16).toUpper().rightJustified(4, '0')),
                Host::Buttons::YesNoCancel);
        if (answer == Host::Answer::Cancel)
            return;
        // Anything else means the raw bytes, in which the record headers become part of the image.
        if (answer == Host::Answer::Yes)
            placeDecbImage(*image, imported);
        else
            placeRawImage(bytes, Disassembly::kRawOrigin, imported);
    } else if (hasRomSize(bytes.size())) {
        // A ROM runs where the CoCo maps it: a cartridge at $C000, Color
        // BASIC at $A000, Extended BASIC at $8000.
        quint32 origin = Disassembly::kRawOrigin;
        // Two questions choose among three origins: Yes keeps $C000, No and then Yes gives $A000,
        // No twice gives $8000.
        Host::Answer answer = ask(QStringLiteral("\"%1\" is the size of a ROM (%2 KB). Load it "
                                                 "at $C000, where a cartridge sits?\r\r"
                                                 "No offers $A000 and $8000.")
                                      .arg(name)
                                      .arg(bytes.size() / 1024),
            Host::Buttons::YesNoCancel);
        if (answer == Host::Answer::Cancel)
            return;
        if (answer == Host::Answer::No) {
            answer = ask(QStringLiteral("Load \"%1\" at $A000, where Color BASIC sits?\r\r"
                                        "No loads it at $8000, where Extended BASIC sits.")
                             .arg(name),
                Host::Buttons::YesNoCancel);
            if (answer == Host::Answer::Cancel)
                return;
            origin = answer == Host::Answer::Yes ? 0xA000 : 0x8000;
        }
        placeRawImage(bytes, origin, imported);
    } else {
        placeRawImage(bytes, Disassembly::kRawOrigin, imported);
    }
    // Reached only when no question was cancelled. The grid now differs from the document's file,
    // hence the modified mark.
    m_model.setDisassembly(std::move(imported));
    m_model.setModified(true);
}

Host::Answer DisassemblerView::ask(const QString& text, Host::Buttons buttons)
{
    // Unasked, a file is loaded as it always was: raw at $C000.
    if (!m_host)
        return Host::Answer::No;
    return m_host->message(QStringLiteral("Import Binary File into Disassembler"), text,
        Host::Icon::Question, buttons);
}

// Takes Disk BASIC records without asking anything. A file it cannot read as such is reported and
// the grid's contents stay, where the raw import would accept the bytes as they are.
void DisassemblerView::importMultirecordFile()
{
    const QString path = askForImportFile();
    if (!path.isEmpty()) {
        Disassembly imported;
        imported.setCpu(m_model.disassembly().cpu());
        QString message;
        if (::importDecbFile(path, imported, &message)) {
            m_model.setDisassembly(std::move(imported));
            m_model.setModified(true);
        } else {
            showError(message);
        }
    }
    afterImport();
}

void DisassemblerView::afterImport()
{
    // Cancelled or not, the first cell is current and the grid has the keys.
    if (m_model.rowCount() > 0)
        setCurrentIndex(m_model.index(0, 0));
    scrollToTop();
    setFocus();
}

void DisassemblerView::showError(const QString& text)
{
    if (m_host)
        m_host->message(QStringLiteral("Error"), text, Host::Icon::Exclamation);
}

// The source is made before the file dialog opens, so a disassembly that cannot be exported is
// reported before a name is asked for.
void DisassemblerView::exportToHolmac()
{
    QString error;
    const QString source = m_model.disassembly().exportSource(&error);
    // A null string is the sign of failure; an empty one that is not null would still be written.
    if (source.isNull()) {
        showError(error);
        return;
    }
    if (!m_dialogs)
        return;
    const QFileInfo proposed(proposedExportPath());
    // The proposal is split into name and folder. A bare name, as for an unsaved document, passes
    // an empty folder.
    const QString path = m_dialogs->getSaveFileName(m_dialogOwner ? m_dialogOwner : window(),
        proposed.fileName(), proposed.isAbsolute() ? proposed.absolutePath() : QString());
    if (path.isEmpty())
        return;
    QString message;
    if (!writeExportedSource(path, source, &message))
        showError(message);
}

QString DisassemblerView::proposedExportPath() const
{
    const QFileInfo document(documentPath());
    // A document not saved yet has no folder: the dialog starts where it likes.
    if (!document.isAbsolute() || document.completeBaseName().isEmpty())
        return QStringLiteral("untitled_dis.asm");
    // Only the last extension is dropped: a document called game.v2.txt gives game.v2 as the base.
    const QString base = document.completeBaseName();
    const QDir folder = document.absoluteDir();
    QString name = base + QStringLiteral("_dis.asm");
    // Looks for the first free name, so as not to propose overwriting an earlier export: if
    // game_dis.asm and game_dis2.asm exist, the result is game_dis3.asm.
    for (int number = 2; QFileInfo::exists(folder.filePath(name)); ++number)
        name = base + QStringLiteral("_dis%1.asm").arg(number);
    return folder.filePath(name);
}

// Prints the source as it would be exported. When that cannot be made, the grid's rows are printed
// instead, with tabs between the cells as in Copy but with CR LF at the ends.
QByteArray DisassemblerView::printedForm() const
{
    const QString source = m_model.disassembly().exportSource(nullptr);
    if (!source.isNull())
        return fileBytesOfText(source);
    QString text;
    for (int row = 0; row < m_model.rowCount(); ++row) {
        QStringList cells;
        for (int column = DisassemblyModel::Address; column < DisassemblyModel::ColumnCount;
             ++column)
            cells << m_model.index(row, column).data().toString();
        text += cells.join('\t') + QStringLiteral("\r\n");
    }
    return fileBytesOfText(text);
}

QByteArray DisassemblerView::savedForm() const
{
    // An untouched document gives back the very bytes it was loaded from, so saving it does not
    // rewrite the file in another form.
    if (m_loaded && !m_model.isModified())
        return *m_loaded;
    return m_model.disassembly().save();
}

// The model's old flag is read before it is overwritten. Clearing it after a change means a save
// has taken place, so the loaded bytes are out of date; clearing it when nothing had changed keeps
// them.
void DisassemblerView::setModified(bool modified)
{
    // Once saved, the grid's own form is what the file holds.
    if (!modified && m_model.isModified())
        m_loaded.reset();
    m_model.setModified(modified);
}

void DisassemblerView::loadSavedForm(const QByteArray& bytes)
{
    Disassembly loaded;
    QString error;
    // No bytes at all means an empty grid, not an error, so load() is not even tried on them.
    if (bytes.isEmpty() || loaded.load(bytes, &error)) {
        m_model.setDisassembly(std::move(loaded));
    } else {
        m_model.setDisassembly(Disassembly());
        showError(QStringLiteral("%1 is no disassembly, so the grid starts empty: %2.")
                      .arg(QDir::toNativeSeparators(documentPath()), error));
    }
    // The new contents may use another processor than the last, so the menu's check mark is set
    // from them.
    if (m_toggle6309)
        m_toggle6309->setChecked(m_model.disassembly().cpu() == cpu::Cpu::H6309);
    m_model.setModified(false);
    // Kept even when the bytes could not be read as a disassembly, so that saving the untouched
    // empty grid writes the original contents back instead of losing them.
    m_loaded = bytes;
    afterImport();
}
