/*
 * Runs imgtool on one disk image and shows the directory it reports, with commands to view,
 * extract, add, delete and rename files and to make blank disks. Each command is first built as a
 * list of steps, which m_job then works through, either at once (runHere) or behind the window
 * (startInBackground). Commands that touch the open image end with rereadStep(), which refills the
 * table and records the file's stamp. A shared flag, passed around as "all", gathers whether every
 * part succeeded. A watcher on the image starts a new read when another program has changed it.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <app/disks/diskview.h>
#include <core/disks/imgtoolrunner.h>
#include <core/files/safesave.h>
#include <core/host/host.h>
#include <core/project/leftpanelcontents.h>
#include <core/text/keyvaluetokens.h>

namespace {
// The order is shared by the header labels in the constructor and the cells array in fill(); a new
// column has to go into the same place in all three. ColumnCount stays last because it sizes the
// table.
enum Column { NameColumn, TypeColumn, AsciiColumn, SizeColumn, UnitsColumn, ColumnCount };

// What the add command asks once for all the files it puts.
struct KindChoice {
    const char* label;
    DiskFileKind kind;
};
// The number is the type index and the flag tells ASCII from bytes. askFileKind() finds the chosen
// row again by its label, so no two labels may be the same.
constexpr KindChoice kKindChoices[] = {
    {"BASIC program (ASCII listing)", {0, true}},
    {"BASIC program (tokenized)", {0, false}},
    {"data (ASCII)", {1, true}},
    {"data (bytes)", {1, false}},
    {"machine code", {2, false}},
    {"text (ASCII source)", {3, true}},
};

// The readout is single-byte text, as the files it names are.
QByteArray readoutBytes(const QString& text)
{
    return fileBytesOfText(text);
}
} // namespace

DiskView::DiskView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Disk type:"), this));
    m_type = new QComboBox(this);
    m_type->addItems(cocoDiskTypes());
    m_type->setToolTip(QStringLiteral("How the image is read; choose another when the "
                                      "extension does not tell (an OS-9 disk named .dsk)."));
    bar->addWidget(m_type);
    m_write = new QCheckBox(QStringLiteral("Allow changes"), this);
    m_write->setToolTip(QStringLiteral("A disk from outside the project opens read-only."));
    bar->addWidget(m_write);
    bar->addStretch(1);
    column->addLayout(bar);
    // What a command in the background is doing, and its stop: a row of its
    // own, there only while imgtool works.
    auto* working = new QHBoxLayout;
    m_progress = new QLabel(this);
    // A long command line must not widen the window: it is cut instead.
    m_progress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progress->hide();
    working->addWidget(m_progress, 1);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setToolTip(QStringLiteral("Stop imgtool; the directory is read again."));
    m_stop->hide();
    working->addWidget(m_stop);
    column->addLayout(working);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"),
        QStringLiteral("ASCII"), QStringLiteral("Size"), QStringLiteral("Granules")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->setAcceptDrops(true);
    m_table->viewport()->setAcceptDrops(true);
    // Drags over the rows are delivered to the viewport, not to the table itself, so eventFilter()
    // has to sit there to see them before the table's own handling.
    m_table->viewport()->installEventFilter(this);
    column->addWidget(m_table, 1);
    // Below the files, where a narrow window still shows it whole.
    m_free = new QLabel(this);
    m_free->setWordWrap(true);
    column->addWidget(m_free);

    struct ActionRow {
        Action which;
        const char* label;
        QKeySequence key;
        void (DiskView::*run)();
    };
    // Rows without a function are connected further down, because their commands need arguments or
    // a lambda. The table owns the actions, and m_actions finds each by its enum value, so
    // updateActions() does not depend on the order here.
    const ActionRow rows[] = {
        {Action::View, "View", QKeySequence(Qt::Key_Return), nullptr},
        {Action::ViewBytes, "View in Hex Editor", QKeySequence(), nullptr},
        {Action::Reread, "Read Directory Again", QKeySequence(Qt::Key_F5), nullptr},
        {Action::Extract, "Extract...", QKeySequence(Qt::CTRL | Qt::Key_E), &DiskView::askExtract},
        {Action::Add, "Add Files...", QKeySequence(Qt::Key_Insert), nullptr},
        {Action::Delete, "Delete", QKeySequence(QKeySequence::Delete), &DiskView::askDelete},
        {Action::Rename, "Rename...", QKeySequence(Qt::Key_F2), &DiskView::askRename},
        {Action::NewDisk, "New Blank Disk...", QKeySequence(), &DiskView::askNewDisk},
    };
    for (const ActionRow& row : rows) {
        auto* action = new QAction(QLatin1String(row.label), m_table);
        action->setShortcut(row.key);
        // Return, Delete and Insert are common keys, so they act only while the table has the
        // focus and stay free for the rest of the program.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_table->addAction(action);
        m_actions[int(row.which)] = action;
        if (row.run)
            connect(action, &QAction::triggered, this, row.run);
    }
    connect(action(Action::Reread), &QAction::triggered, this,
        [this] { startInBackground({rereadStep()}); });
    const auto view = [this](const QStringList& names, bool asBytes) {
        Steps steps;
        // One flag serves all the selected files. It is shared because the steps run after this
        // lambda has returned, when a local variable would be gone.
        const auto all = std::make_shared<bool>(true);
        for (const QString& name : names)
            steps << viewSteps(name, asBytes, all);
        startInBackground(steps);
    };
    connect(action(Action::View), &QAction::triggered, this,
        [this, view] { view(selectedNames(), false); });
    connect(action(Action::ViewBytes), &QAction::triggered, this,
        [this, view] { view(selectedNames(), true); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this,
        [this, view](int row, int) { view({m_table->item(row, NameColumn)->text()}, false); });
    connect(action(Action::Add), &QAction::triggered, this, [this] { askAdd({}); });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &DiskView::updateActions);

    connect(m_type, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        // Nothing is read before an image has been opened, and picking the type already in use
        // starts no second run.
        if (type == m_diskType || m_path.isEmpty())
            return;
        m_diskType = type;
        startInBackground({rereadStep()});
    });
    connect(m_write, &QCheckBox::toggled, this, [this](bool on) { setWritable(on); });

    // A build replaces the image by renaming a new one over it, which ends
    // the watch on the old file: the path is watched again after each change.
    m_watcher = new QFileSystemWatcher(this);
    // Each change restarts the timer, so a burst of writes leads to one read. Changes at 0, 50 and
    // 120 ms give a single timeout at 320 ms, once the file has been quiet for 200 ms.
    m_rereadSoon = new QTimer(this);
    m_rereadSoon->setSingleShot(true);
    m_rereadSoon->setInterval(200);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_rereadSoon, qOverload<>(&QTimer::start));
    connect(m_rereadSoon, &QTimer::timeout, this, &DiskView::rereadIfChanged);

    m_job = new ImgtoolJob(this);
    connect(m_job, &ImgtoolJob::stepStarted, this, [this](const QStringList& arguments) {
        const QString shown = shownCommand(QStringLiteral("imgtool"), arguments);
        if (m_host)
            m_host->print(readoutBytes(QStringLiteral("\r") + shown + QStringLiteral("\r")));
        m_progress->setText(shown);
    });
    connect(m_job, &ImgtoolJob::output, this, [this](const QByteArray& chunk) {
        // The last line imgtool wrote says how far it got.
        const QString line = QString::fromLocal8Bit(chunk).trimmed().section(u'\n', -1).trimmed();
        if (!line.isEmpty())
            m_progress->setText(line);
    });
    // showBusy() goes through updateActions(), which asks the job whether it still runs. The
    // commands therefore come back only if the job already counts as idle when it sends finished.
    // Listeners to commandFinished are told after the controls have been given back.
    connect(m_job, &ImgtoolJob::finished, this, [this] {
        showBusy(false);
        emit commandFinished();
    });
    connect(m_stop, &QPushButton::clicked, m_job, &ImgtoolJob::stop);
}

// An empty imgtool path keeps the program name held so far. Both host and dialogOwner may be null:
// failed() then reports nothing, and the dialogs take the view itself as their parent.
void DiskView::setServices(Host* host, const QString& imgtool, QWidget* dialogOwner)
{
    m_host = host;
    if (!imgtool.isEmpty())
        m_imgtool = imgtool;
    m_job->setProgram(m_imgtool);
    m_owner = dialogOwner;
}

// The path and type are set before anything else, as the steps built at the end take their
// arguments from them. The two controls are updated with their signals blocked; otherwise the type
// box could start a read of its own, ahead of the one meant here.
void DiskView::openImage(const QString& path, const QString& diskType, bool writable)
{
    m_path = path;
    m_diskType = diskType;
    {
        const QSignalBlocker blocker(m_type);
        // setCurrentText() on a box that cannot be edited only selects an item that exists, so a
        // type missing from the list is added first.
        if (m_type->findText(diskType) < 0)
            m_type->addItem(diskType);
        m_type->setCurrentText(diskType);
    }
    {
        const QSignalBlocker blocker(m_write);
        m_write->setChecked(writable);
    }
    setWritable(writable);
    watch();
    // A disk opens at once; its directory follows when imgtool has read it.
    startInBackground({rereadStep()});
}

// Reads the directory before it returns, where a choice in the type box reads in the background.
// Blocking the box's signal keeps that second path from starting too.
void DiskView::setDiskType(const QString& diskType)
{
    m_diskType = diskType;
    const QSignalBlocker blocker(m_type);
    m_type->setCurrentText(diskType);
    reread();
}

// Serves both the check box and callers in code. The blocker keeps setChecked() from calling back
// into this method through the toggled signal.
void DiskView::setWritable(bool writable)
{
    m_writable = writable;
    {
        const QSignalBlocker blocker(m_write);
        m_write->setChecked(writable);
    }
    updateActions();
}

// Has to be called whenever one of its three inputs changes: the selection, the write permission
// or the state of the job. A disabled action ignores its shortcut as well, so this also blocks the
// keys.
void DiskView::updateActions()
{
    const bool idle = !m_job->isRunning();
    const QStringList names = selectedNames();
    const bool any = !names.isEmpty();
    action(Action::View)->setEnabled(idle && any);
    action(Action::ViewBytes)->setEnabled(idle && any);
    action(Action::Extract)->setEnabled(idle && any);
    action(Action::Add)->setEnabled(idle && m_writable);
    action(Action::Delete)->setEnabled(idle && any && m_writable);
    action(Action::Rename)->setEnabled(idle && names.size() == 1 && m_writable);
    action(Action::Reread)->setEnabled(idle);
    action(Action::NewDisk)->setEnabled(idle);
}

// The type box and the check box are locked during a run because the arguments of the waiting
// steps were built from the type and path in force at the start.
void DiskView::showBusy(bool busy)
{
    m_progress->setVisible(busy);
    m_stop->setVisible(busy);
    m_type->setEnabled(!busy);
    m_write->setEnabled(!busy);
    updateActions();
}

// True means the caller must give up, and the user has been told why by then. It stands at the
// head of the public commands because they share the one job with the background runs.
bool DiskView::refusedWhileBusy()
{
    if (!m_job->isRunning())
        return false;
    failed(QStringLiteral("Not done."),
        QStringLiteral("imgtool is still at work on this disk; wait for it, or stop it."));
    return true;
}

void DiskView::rereadIfChanged()
{
    // The view's own command reads the directory when it is done.
    if (m_job->isRunning()) {
        // The check is put off by another 200 ms for as long as the job runs. When it comes
        // through, a directory read at the end of the view's own command has already stored the
        // new stamp, so the comparison below finds nothing to do.
        m_rereadSoon->start();
        return;
    }
    // Watched again before the stamps are compared, so that a change made after the comparison
    // still raises a signal.
    watch();
    if (fileStampOf(m_path) != m_readStamp)
        startInBackground({rereadStep()});
}

void DiskView::watch()
{
    // Qt prints a warning when it is asked to remove an empty list of paths, hence the test.
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (QFileInfo::exists(m_path))
        m_watcher->addPath(m_path);
}

// The result says whether the directory could be read as the current disk type, not merely whether
// imgtool ran. The flag passed along is a dummy, since rereadStep() reports through m_directory.
bool DiskView::reread()
{
    if (refusedWhileBusy())
        return false;
    runHere({rereadStep()}, std::make_shared<bool>(true));
    return m_directory.valid;
}

// Builds the step that brings the table up to date. The stamp lives in shared memory because one
// lambda writes it before the run and the other reads it afterwards, both long after this method
// has returned.
ImgtoolJob::Step DiskView::rereadStep()
{
    // The stamp is taken before imgtool reads: a change while it reads is
    // then seen as one.
    auto stamp = std::make_shared<FileStamp>();
    ImgtoolJob::Step step;
    step.arguments = imgtoolDirArguments(m_diskType, m_path);
    step.always = true;
    step.before = [this, stamp] { *stamp = fileStampOf(m_path); };
    // A failed run is not sorted out here: diskDirectoryOfRun() turns it into a directory marked
    // invalid, whose fault fill() shows in place of the free space.
    step.after = [this, stamp](const ImgtoolResult& result) {
        // fill() throws the rows away, so the selection is remembered by name. With A and B
        // selected and A deleted, B alone is selected again.
        const QStringList selected = selectedNames();
        m_readStamp = *stamp;
        m_directory = diskDirectoryOfRun(result);
        fill();
        for (const QString& name : selected)
            selectName(name);
        emit directoryRead();
        return true;
    };
    return step;
}

// Wraps one imgtool command with the common handling of failure. "after" runs only when the
// command succeeded, and the wrapper's return value tells the job whether to carry on. A failure
// clears the shared flag, which nothing here sets back, so one bad file among several still shows
// in the final result.
ImgtoolJob::Step DiskView::step(const QStringList& arguments, const std::shared_ptr<bool>& all,
    const std::function<bool(const ImgtoolResult&)>& after, bool goOnAfterFailure)
{
    ImgtoolJob::Step made;
    made.arguments = arguments;
    made.after = [this, all, after, goOnAfterFailure](const ImgtoolResult& result) {
        if (!result.ok) {
            *all = false;
            // A run the user stopped counts as not done but brings up no message. It also ends the
            // sequence, even where a plain failure would let the next file have its turn.
            if (!result.stopped)
                failed(QStringLiteral("imgtool could not do it:"), result.failure);
            return goOnAfterFailure && !result.stopped;
        }
        return after ? after(result) : true;
    };
    return made;
}

// The flag has to be the one the steps were built with. A job can run to its end although a file
// was skipped or could not be written, and only the flag tells that.
bool DiskView::runHere(const Steps& steps, const std::shared_ptr<bool>& all)
{
    const bool completed = m_job->runHere(steps);
    return completed && *all;
}

// An empty list is what viewSteps() and renameSteps() return when they refuse, so there is nothing
// to start. The argument has been built by the time the busy test is made; building steps
// therefore must not touch the image.
void DiskView::startInBackground(const Steps& steps)
{
    if (refusedWhileBusy() || steps.isEmpty())
        return;
    m_job->start(steps);
    // Asked again after the start: if the job is already over, no finished signal will follow to
    // hide the progress row, and it would stay on screen.
    if (m_job->isRunning())
        showBusy(true);
}

// Rebuilds the table and the line below it from m_directory alone, so it can be called at any time
// without running imgtool. The unit column and the ASCII column depend on whether the disk type is
// a Disk BASIC one.
void DiskView::fill()
{
    const bool rsdos = isRsdosFormat(m_diskType);
    m_table->horizontalHeaderItem(UnitsColumn)
        ->setText(rsdos ? QStringLiteral("Granules") : QStringLiteral("Sectors"));
    m_table->setColumnHidden(AsciiColumn, !rsdos);
    m_table->setRowCount(0);
    // An invalid directory leaves the table empty, and no free space is worked out from it.
    if (!m_directory.valid) {
        m_free->setText(QStringLiteral("Not readable as ") + m_diskType + QStringLiteral(": ") +
            m_directory.fault);
        return;
    }
    m_table->setRowCount(int(m_directory.entries.size()));
    for (int row = 0; row < m_directory.entries.size(); ++row) {
        const DiskDirectoryEntry& entry = m_directory.entries[row];
        const bool folder = entry.type == DiskFileType::Folder;
        // A type without a name of its own is shown by the attributes imgtool printed, so the
        // column still tells something about the entry.
        const QString type =
            entry.type == DiskFileType::Other ? entry.attributes : diskFileTypeName(entry.type);
        const QString units = folder
            ? QString()
            : QString::number(rsdos ? granulesOf(entry.size) : sectorsOf(entry.size));
        const QString cells[ColumnCount] = {entry.name, type,
            rsdos ? (entry.ascii ? QStringLiteral("yes") : QStringLiteral("no")) : QString(),
            folder ? QStringLiteral("<folder>") : QString::number(entry.size), units};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == SizeColumn || c == UnitsColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    const qint64 free = m_directory.freeBytes;
    QString text = QStringLiteral("%1 file(s), ").arg(m_directory.entries.size());
    // A negative count stands for unknown and must be caught before the divisions. These round
    // down, so a rest too small for a whole granule or sector is not counted as one.
    if (free < 0)
        text += QStringLiteral("free space unknown");
    else if (rsdos)
        text += QStringLiteral("%1 bytes free (%2 granules)").arg(free).arg(free / kGranuleBytes);
    else
        text += QStringLiteral("%1 bytes free (%2 sectors)").arg(free).arg(free / kSectorBytes);
    if (!m_writable)
        text += QStringLiteral(" - read-only");
    m_free->setText(text);
}

QStringList DiskView::selectedNames() const
{
    QStringList names;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows(NameColumn))
        names << index.data().toString();
    return names;
}

// Adds the row to the selection without clearing it, which lets rereadStep() restore several names
// one by one. A name no longer on the disk is passed over.
void DiskView::selectName(const QString& name)
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, NameColumn)->text() == name)
            m_table->selectionModel()->select(m_table->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Every failure goes both to the readout, where it remains to be read later, and to a message box
// that waits for the user. Without a host neither happens, and callers have only the return value.
void DiskView::failed(const QString& what, const QString& message)
{
    if (m_host) {
        m_host->print(readoutBytes(QStringLiteral("\r") + message + QStringLiteral("\r")));
        m_host->message(QStringLiteral("Disk"), what + QStringLiteral("\r\r") + message,
            Host::Icon::Exclamation);
    }
}

bool DiskView::mayWrite()
{
    if (m_writable)
        return true;
    failed(QStringLiteral("This disk is open read-only."),
        QStringLiteral("It lies outside the project; tick \"Allow changes\" to change it."));
    return false;
}

// Asked of names already on the disk as well as of new ones, because either kind ends up as an
// argument to imgtool.
bool DiskView::mayName(const QString& name)
{
    const QString fault = imgtoolNameFault(name);
    if (fault.isEmpty())
        return true;
    failed(QStringLiteral("Not done."), fault);
    return false;
}

// For names about to be written. The stricter Disk BASIC rule comes second and only for that
// format; both checks report their own fault, so callers just skip the name.
bool DiskView::fitsOnDisk(const QString& name)
{
    if (!mayName(name))
        return false;
    if (!isRsdosFormat(m_diskType))
        return true;
    const QString fault = diskBasicNameFault(name);
    if (fault.isEmpty())
        return true;
    failed(QStringLiteral("Not a Disk BASIC file name."), fault);
    return false;
}

// An empty file gives an empty array, while nullopt means it could not be read at all. The scratch
// folder is removed on return, so the bytes are taken into memory before that.
std::optional<QByteArray> DiskView::readFile(const QString& name)
{
    if (refusedWhileBusy() || !mayName(name))
        return std::nullopt;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString read = scratch.filePath(QStringLiteral("read"));
    const auto all = std::make_shared<bool>(true);
    if (!runHere({step(imgtoolGetArguments(m_diskType, m_path, name, read), all)}, all))
        return std::nullopt;
    QFile file(read);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Prepares the reading of one file for a window. Type and ASCII flag come from the last directory
// read, since the copy imgtool makes holds only the bytes. A folder or a refused name clears the
// flag and gives no steps, which leaves the other files of a selection unaffected.
DiskView::Steps DiskView::viewSteps(
    const QString& name, bool asBytes, const std::shared_ptr<bool>& all)
{
    DiskFileContents contents;
    for (const DiskDirectoryEntry& entry : m_directory.entries)
        if (entry.name == name) {
            if (entry.type == DiskFileType::Folder) {
                *all = false;
                return {};
            }
            contents.type = entry.type;
            contents.ascii = entry.ascii;
        }
    if (!mayName(name)) {
        *all = false;
        return {};
    }
    // A scratch folder of its own, never beside the image; it lasts as long
    // as the step that reads into it.
    const auto scratch = std::make_shared<QTemporaryDir>();
    if (!scratch->isValid()) {
        *all = false;
        return {};
    }
    contents.name = name;
    contents.image = m_path;
    const QString read = scratch->filePath(QStringLiteral("read"));
    // The lambda is mutable because it fills its own copy of contents once the file is there. It
    // returns true even if the copy cannot be opened: the flag records the loss, and the job goes
    // on to the next file.
    return {step(imgtoolGetArguments(m_diskType, m_path, name, read), all,
        [this, scratch, read, contents, asBytes, all](const ImgtoolResult&) mutable {
            QFile file(read);
            if (!file.open(QIODevice::ReadOnly)) {
                *all = false;
                return true;
            }
            contents.bytes = file.readAll();
            emit fileViewRequested(contents, asBytes);
            return true;
        })};
}

// Waits for the result, unlike the View command. A folder yields no steps and so returns false
// without running imgtool.
bool DiskView::viewFile(const QString& name, bool asBytes)
{
    if (refusedWhileBusy())
        return false;
    const auto all = std::make_shared<bool>(true);
    const Steps steps = viewSteps(name, asBytes, all);
    return !steps.isEmpty() && runHere(steps, all);
}

// Builds one step for each name that passes, all sharing one scratch folder. The lambdas hold that
// folder, so it lasts until the last step has been dropped.
DiskView::Steps DiskView::extractSteps(
    const QStringList& names, const QString& folder, const std::shared_ptr<bool>& all)
{
    const auto scratch = std::make_shared<QTemporaryDir>();
    *all = *all && scratch->isValid();
    Steps steps;
    for (const QString& name : names) {
        // Read into a folder of its own first, so that the file in its place
        // is only replaced whole, as every file the program writes is.
        if (!mayName(name)) {
            *all = false;
            continue;
        }
        // Numbered by the steps added so far, so no two copies share a file. With three names of
        // which the second is refused, the copies are extracted0 and extracted1.
        const QString read = scratch->filePath(QStringLiteral("extracted%1").arg(steps.size()));
        const QString target = QDir(folder).filePath(name);
        steps << step(imgtoolGetArguments(m_diskType, m_path, name, read), all,
            [this, scratch, read, target, all](const ImgtoolResult&) {
                QFile file(read);
                if (!file.open(QIODevice::ReadOnly)) {
                    *all = false;
                    return true;
                }
                // Answering No leaves the file on the computer alone and counts as not everything
                // done, yet the remaining names are still extracted.
                if (QFileInfo::exists(target) && m_host &&
                    m_host->message(QStringLiteral("Extract"),
                        QDir::toNativeSeparators(target) +
                            QStringLiteral(
                                "\ralready exists.\r\rReplace it with the file from the disk?"),
                        Host::Icon::Question, Host::Buttons::YesNo) != Host::Answer::Yes) {
                    *all = false;
                    return true;
                }
                QString reason;
                if (!saveFileSafely(target, file.readAll(), &reason)) {
                    failed(QStringLiteral("Could not write ") + QDir::toNativeSeparators(target),
                        reason);
                    *all = false;
                }
                return true;
            });
    }
    return steps << rereadStep();
}

bool DiskView::extract(const QStringList& names, const QString& folder)
{
    if (refusedWhileBusy())
        return false;
    const auto all = std::make_shared<bool>(true);
    return runHere(extractSteps(names, folder, all), all);
}

// One kind applies to all the paths. A refused name is left out and flagged while the others are
// still added, and the single directory read comes after the last of them.
DiskView::Steps DiskView::addSteps(
    const QStringList& paths, const DiskFileKind& kind, const std::shared_ptr<bool>& all)
{
    Steps steps;
    for (const QString& path : paths) {
        QString name = QFileInfo(path).fileName();
        // Disk BASIC upper-cases every name it is given, so a lower-case one
        // on its disk could never be loaded.
        if (isRsdosFormat(m_diskType))
            name = name.toUpper();
        if (!fitsOnDisk(name)) {
            *all = false;
            continue;
        }
        steps << step(imgtoolPutArguments(m_diskType, m_path, path, name, kind), all);
    }
    return steps << rereadStep();
}

// The waiting form, which asks nothing: the kind comes from the caller. askAdd() uses the same
// addSteps() after its dialogs, but in the background.
bool DiskView::addFiles(const QStringList& paths, const DiskFileKind& kind)
{
    if (refusedWhileBusy() || !mayWrite())
        return false;
    const auto all = std::make_shared<bool>(true);
    return runHere(addSteps(paths, kind, all), all);
}

// Each name gets a command of its own, so a refused one is flagged and passed over without holding
// up the rest.
DiskView::Steps DiskView::deleteSteps(const QStringList& names, const std::shared_ptr<bool>& all)
{
    Steps steps;
    for (const QString& name : names) {
        if (mayName(name))
            steps << step(imgtoolDeleteArguments(m_diskType, m_path, name), all);
        else
            *all = false;
    }
    return steps << rereadStep();
}

bool DiskView::deleteFiles(const QStringList& names)
{
    if (refusedWhileBusy() || !mayWrite())
        return false;
    const auto all = std::make_shared<bool>(true);
    return runHere(deleteSteps(names, all), all);
}

// The flag starts out false so that every early return counts as a failure, and it turns true only
// when the checks are passed and the scratch folder exists. From there on a failing step clears
// it.
DiskView::Steps DiskView::renameSteps(
    const QString& oldName, const QString& newName, const std::shared_ptr<bool>& all)
{
    const QString name = isRsdosFormat(m_diskType) ? newName.toUpper() : newName;
    *all = false;
    if (!mayName(oldName) || !fitsOnDisk(name))
        return {};
    for (const DiskDirectoryEntry& entry : m_directory.entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0 && entry.name != oldName) {
            failed(QStringLiteral("Not renamed."),
                QStringLiteral("The disk already holds a file named ") + entry.name +
                    QStringLiteral("."));
            return {};
        }
    DiskFileKind kind;
    // The copy put back should keep the old type and ASCII flag. The cast relies on the enum
    // values up to Text being the same numbers as the type indexes in kKindChoices; for later
    // types, kind keeps its default.
    for (const DiskDirectoryEntry& entry : m_directory.entries)
        if (entry.name == oldName && entry.type <= DiskFileType::Text)
            kind = {int(entry.type), entry.ascii};
    const auto scratch = std::make_shared<QTemporaryDir>();
    if (!scratch->isValid())
        return {};
    *all = true;
    const QString copy = scratch->filePath(QStringLiteral("renamed"));
    // imgtool has no rename: the file is copied out, put back under its new
    // name, and only once that worked is the old one deleted.
    Steps steps;
    // The false at the end matters: a failed step must end the sequence, or the old file would be
    // deleted without a new one in its place. The lambda does no work of its own; it holds the
    // scratch folder until the copy has been put back.
    for (const QStringList& arguments :
        imgtoolRenameSteps(m_diskType, m_path, oldName, name, copy, kind))
        steps << step(
            arguments, all, [scratch](const ImgtoolResult&) { return true; }, false);
    return steps << rereadStep();
}

bool DiskView::renameFile(const QString& oldName, const QString& newName)
{
    if (refusedWhileBusy() || !mayWrite())
        return false;
    const auto all = std::make_shared<bool>(true);
    const Steps steps = renameSteps(oldName, newName, all);
    return !steps.isEmpty() && runHere(steps, all);
}

// Makes an image beside the open one and leaves the view on its own disk. That is why it neither
// asks mayWrite() nor reads the directory again.
bool DiskView::createBlankDisk(const QString& path, const QString& diskType, const QString& format)
{
    if (refusedWhileBusy())
        return false;
    if (QFileInfo::exists(path)) {
        failed(QStringLiteral("No disk made."),
            QDir::toNativeSeparators(path) + QStringLiteral(" already exists."));
        return false;
    }
    const auto all = std::make_shared<bool>(true);
    return runHere({step(imgtoolCreateArguments(diskType, path, format), all)}, all);
}

// Needs at least one path, as the guess is taken from the first. Formats other than Disk BASIC
// take that guess without a question. False means the user cancelled, and nothing may be added
// then.
bool DiskView::askFileKind(const QStringList& paths, DiskFileKind& kind)
{
    kind = guessDiskFileKind(paths.first());
    if (!isRsdosFormat(m_diskType))
        return true;
    QStringList labels;
    // A guess that matches no row leaves the first one preselected.
    int guessed = 0;
    for (int i = 0; i < int(std::size(kKindChoices)); ++i) {
        labels << QLatin1String(kKindChoices[i].label);
        if (kKindChoices[i].kind.typeIndex == kind.typeIndex &&
            kKindChoices[i].kind.ascii == kind.ascii)
            guessed = i;
    }
    bool chosen = false;
    const QString label =
        QInputDialog::getItem(m_owner ? m_owner : this, QStringLiteral("Add to Disk"),
            QStringLiteral("File type on the disk for %1 file(s):").arg(paths.size()), labels,
            guessed, false, &chosen);
    if (!chosen)
        return false;
    kind = kKindChoices[labels.indexOf(label)].kind;
    return true;
}

void DiskView::askExtract()
{
    const QStringList names = selectedNames();
    if (names.isEmpty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(m_owner ? m_owner : this,
        QStringLiteral("Extract to Folder"), QFileInfo(m_path).absolutePath());
    if (!folder.isEmpty())
        startInBackground(extractSteps(names, folder, std::make_shared<bool>(true)));
}

// An empty list means that nothing was dropped and the file dialog has to ask. A cancelled dialog
// also gives an empty list, which must be caught before askFileKind() takes the first path.
void DiskView::askAdd(const QStringList& dropped)
{
    if (!mayWrite())
        return;
    const QStringList paths = dropped.isEmpty()
        ? QFileDialog::getOpenFileNames(m_owner ? m_owner : this,
              QStringLiteral("Add Files to Disk"), QFileInfo(m_path).absolutePath())
        : dropped;
    DiskFileKind kind;
    if (!paths.isEmpty() && askFileKind(paths, kind))
        startInBackground(addSteps(paths, kind, std::make_shared<bool>(true)));
}

// Without a host the question cannot be put, so nothing is deleted.
void DiskView::askDelete()
{
    const QStringList names = selectedNames();
    if (names.isEmpty() || !mayWrite() || !m_host)
        return;
    if (m_host->message(QStringLiteral("Delete"),
            QStringLiteral("Delete from the disk:\r") + names.join(QStringLiteral(", ")) +
                QStringLiteral("?"),
            Host::Icon::Question, Host::Buttons::YesNo) == Host::Answer::Yes)
        startInBackground(deleteSteps(names, std::make_shared<bool>(true)));
}

void DiskView::askRename()
{
    const QStringList names = selectedNames();
    if (names.size() != 1 || !mayWrite())
        return;
    bool chosen = false;
    const QString name = QInputDialog::getText(m_owner ? m_owner : this, QStringLiteral("Rename"),
        QStringLiteral("New name for ") + names.first() + QStringLiteral(":"), QLineEdit::Normal,
        names.first(), &chosen);
    // An empty or unchanged name is taken as a cancel, with no message.
    if (chosen && !name.isEmpty() && name != names.first())
        startInBackground(renameSteps(names.first(), name, std::make_shared<bool>(true)));
}

void DiskView::askNewDisk()
{
    QWidget* owner = m_owner ? m_owner : this;
    bool chosen = false;
    const QString type = QInputDialog::getItem(owner, QStringLiteral("New Blank Disk"),
        QStringLiteral("Disk type:"), cocoDiskTypes(), 0, false, &chosen);
    if (!chosen)
        return;
    const QStringList formats = diskFormatNames();
    const QString format = QInputDialog::getItem(owner, QStringLiteral("New Blank Disk"),
        QStringLiteral("Sides and tracks:"), formats, 0, false, &chosen);
    if (!chosen)
        return;
    const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("New Blank Disk"),
        QFileInfo(m_path).absolutePath(), QStringLiteral("Disk images (*.dsk *.os9 *.vdk *.dmk)"));
    if (path.isEmpty())
        return;
    // The save dialog may already have let the user agree to replace the file, but an existing
    // image is still refused, as in createBlankDisk().
    if (QFileInfo::exists(path)) {
        failed(QStringLiteral("No disk made."),
            QDir::toNativeSeparators(path) + QStringLiteral(" already exists."));
        return;
    }
    startInBackground(
        {step(imgtoolCreateArguments(type, path, format), std::make_shared<bool>(true))});
}

bool DiskView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so the one cast serves
            // either. A drag that is not accepted here passes on to the base class at the end.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls() && m_writable && !m_job->isRunning()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList paths;
            // Links to the web and folders are dropped from the list: a file, a folder and a web
            // link dropped together leave one path.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                    paths << url.toLocalFile();
            drop->acceptProposedAction();
            if (!paths.isEmpty())
                askAdd(paths);
            // The drop is consumed even when no path was left, so that the table does not try to
            // take the data into its cells.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
