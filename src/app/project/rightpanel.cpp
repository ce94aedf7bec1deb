/*
 * Builds a fixed-width column of command buttons, a tree of open documents and a file browser, and
 * turns what the user does there into signals. The constructor makes and wires every widget and
 * files most of them in m_controls under their ids, where control() finds them. The document tree
 * is filled from outside through refreshLoadedFiles, which stores a window id in each entry for
 * the click handler to read back. The browser reads the disk through its own model and can be
 * moved to another folder by showInFileBrowser.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <app/project/filebrowsermodel.h>
#include <app/project/rightpanel.h>
#include <app/shell/toolbaricons.h>
#include <core/shell/commandids.h>
#include <core/shell/toolbartable.h>

namespace {

// First part of the key that tooltipText looks up; the control id is the second.
constexpr int kOwner = 55;
constexpr int kPanelWidth = 168;

// The up and down arrows of the stepping buttons.
QIcon arrowIcon(bool up)
{
    // Both arrows are 12 wide and 8 high in the 16 by 16 square: the upward one runs from y 3 to
    // 11, the downward one from y 5 to 13. The rest stays transparent, so the button's own
    // background shows through.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    QPolygonF arrow;
    if (up)
        arrow << QPointF(8, 3) << QPointF(14, 11) << QPointF(2, 11);
    else
        arrow << QPointF(2, 5) << QPointF(14, 5) << QPointF(8, 13);
    p.drawPolygon(arrow);
    return QIcon(pixmap);
}

// A control without an entry in the tooltip table shows its caption instead. With an empty caption
// as well, as for the arrow buttons, it gets no tooltip.
QString tipFor(int id, const QString& caption)
{
    const QString tip = tooltipText(kOwner, id);
    return tip.isEmpty() ? caption : tooltipForDisplay(tip);
}

} // namespace

RightPanel::RightPanel(const QString& programFolder, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rightPanel"));
    setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    // Makes a tool button, wires it and registers it. The id and the command are separate numbers:
    // the id picks the tooltip and the entry in m_controls, the command is what a click emits. The
    // click handler copies the command, because the parameter is gone by the time a click comes.
    const auto button = [this](int id, const QString& text, const QIcon& icon, int command,
                            QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setIcon(icon);
        b->setToolButtonStyle(
            text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        b->setToolTip(tipFor(id, text));
        // Reached with Tab after Alt+R; a click leaves the keyboard where it was.
        b->setFocusPolicy(Qt::TabFocus);
        connect(
            b, &QToolButton::clicked, this, [this, command] { emit commandTriggered(command); });
        m_controls.insert(id, b);
        return b;
    };

    auto* build = new QGroupBox(QStringLiteral(" Build "), this);
    auto* buildRow = new QHBoxLayout(build);
    QToolButton* go = button(Go, QStringLiteral("Go!"), toolbarIcon(16), Cmd::BuildAll, build);
    go->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buildRow->addWidget(go);
    column->addWidget(build);

    auto* marks = new QGroupBox(QStringLiteral("Editor Bookmarks"), this);
    auto* markGrid = new QGridLayout(marks);
    markGrid->addWidget(
        button(PreviousBookmark, {}, arrowIcon(true), Cmd::PreviousBookmark, marks), 0, 0);
    // This one is a QPushButton, which the helper above does not make, so its focus policy,
    // tooltip, signal and registration are repeated by hand.
    auto* mark = new QPushButton(QStringLiteral("mark"), marks);
    mark->setFocusPolicy(Qt::TabFocus);
    mark->setToolTip(tipFor(Mark, mark->text()));
    connect(
        mark, &QPushButton::clicked, this, [this] { emit commandTriggered(Cmd::ToggleBookmark); });
    m_controls.insert(Mark, mark);
    markGrid->addWidget(mark, 0, 1);
    markGrid->addWidget(button(NextBookmark, {}, arrowIcon(false), Cmd::NextBookmark, marks), 0, 2);
    // A label is no control: like the group boxes it shows no tooltip.
    auto* errors = new QLabel(QStringLiteral("Errors"), marks);
    errors->setAlignment(Qt::AlignCenter);
    markGrid->addWidget(
        button(PreviousError, {}, arrowIcon(true), Cmd::PreviousError, marks), 1, 0);
    markGrid->addWidget(errors, 1, 1);
    markGrid->addWidget(button(NextError, {}, arrowIcon(false), Cmd::NextErrorLine, marks), 1, 2);
    column->addWidget(marks);

    auto* loaded = new QGroupBox(QStringLiteral(" Loaded Files"), this);
    auto* loadedColumn = new QVBoxLayout(loaded);
    m_tree = new QTreeWidget(loaded);
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(8);
    m_tree->setRootIsDecorated(true);
    m_tree->setToolTip(tipFor(LoadedFiles, {}));
    QPalette treeColours = m_tree->palette();
    treeColours.setColor(QPalette::Base, QColor(204, 204, 221));
    m_tree->setPalette(treeColours);
    // Only a mouse click activates a document; keyboard and program
    // selections leave the windows alone.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The window id was stored by refreshLoadedFiles. The group headings have nothing under
        // UserRole and read as 0.
        const DocumentId window = item->data(0, Qt::UserRole).toInt();
        if (window != kNoDocument)
            emit documentClicked(window);
    });
    loadedColumn->addWidget(m_tree);
    m_controls.insert(LoadedFiles, m_tree);
    column->addWidget(loaded, 1);

    auto* browserBox = new QGroupBox(QStringLiteral("File Browser"), this);
    auto* browserColumn = new QVBoxLayout(browserBox);
    m_files = new FileBrowserModel(this);
    // Two steps belong together: the model is pointed at the folder, then the view is rooted at
    // that folder's index. showInFileBrowser repeats both when it moves the browser.
    m_files->setRootPath(programFolder);
    m_browser = new QTreeView(browserBox);
    m_browser->setModel(m_files);
    m_browser->setRootIndex(m_files->index(programFolder));
    m_browser->setHeaderHidden(true);
    // Column 0 holds the name; the other columns are hidden.
    for (int c = 1; c < m_files->columnCount(); ++c)
        m_browser->hideColumn(c);
    m_browser->setIndentation(10);
    // The names keep their whole width: a name longer than the panel is
    // scrolled to, not cut off.
    m_browser->header()->setStretchLastSection(false);
    m_browser->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_browser->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse events of an item view arrive at its viewport, so a filter on the view itself would
    // miss the presses that eventFilter looks for.
    m_browser->viewport()->installEventFilter(this);
    connect(m_browser, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // The model speaks in "/"; the program's paths use the native separator.
        if (!m_files->isDir(index))
            emit fileDoubleClicked(QDir::toNativeSeparators(m_files->filePath(index)));
    });
    m_browser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_browser, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position is in viewport coordinates, which is why indexAt takes it as it is and the
        // viewport maps it to the screen below. The entry under the pointer is used, not the
        // current one, since a right press does not select. Folders and empty space get no menu.
        const QModelIndex index = m_browser->indexAt(at);
        if (!index.isValid() || m_files->isDir(index))
            return;
        QMenu* menu = makeFileMenu(QDir::toNativeSeparators(m_files->filePath(index)), m_browser);
        // popup returns at once, so the menu has to delete itself when it closes. Otherwise each
        // right-click would leave another menu behind as a child of the browser.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_browser->viewport()->mapToGlobal(at));
    });
    // Files are dragged from here onto a disk image's window to be put on the disk.
    m_browser->setDragEnabled(true);
    m_browser->setDragDropMode(QAbstractItemView::DragOnly);
    browserColumn->addWidget(m_browser, 1);
    m_controls.insert(Browser, m_browser);
    auto* boxes = new QHBoxLayout;
    m_add = new QCheckBox(QStringLiteral("Add"), browserBox);
    m_add->setToolTip(tipFor(Add, m_add->text()));
    m_source = new QCheckBox(QStringLiteral("Source"), browserBox);
    m_source->setToolTip(tipFor(Source, m_source->text()));
    boxes->addWidget(m_add);
    boxes->addWidget(m_source);
    browserColumn->addLayout(boxes);
    m_controls.insert(Add, m_add);
    m_controls.insert(Source, m_source);
    column->addWidget(browserBox, 1);
}

QWidget* RightPanel::control(int id) const
{
    return m_controls.value(id);
}

// The actions copy the path, as they fire after this call has returned. The menu belongs to the
// given parent unless the caller arranges for it to go sooner.
QMenu* RightPanel::makeFileMenu(const QString& path, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    connect(menu->addAction(QStringLiteral("Open")), &QAction::triggered, this,
        [this, path] { emit fileDoubleClicked(path); });
    connect(menu->addAction(QStringLiteral("Open in Hex Editor")), &QAction::triggered, this,
        [this, path] { emit fileOpenInHexEditor(path); });
    return menu;
}

// Returns false before touching the browser if the path is not an existing file. The folder is
// then compared with the current root: with root /prog, a file in /prog/src gives "src" and the
// root stays, while one in /home gives "../home" and the root moves to the file's folder. On
// Windows a folder on another drive has no relative path and comes back absolute, which also moves
// it.
bool RightPanel::showInFileBrowser(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QString root = m_files->filePath(m_browser->rootIndex());
    const QString folder = file.absolutePath();
    const QString inRoot = QDir(root).relativeFilePath(folder);
    if (inRoot.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(inRoot)) {
        m_files->setRootPath(folder);
        m_browser->setRootIndex(m_files->index(folder));
    }
    // Looked up only after the root may have moved.
    const QModelIndex index = m_files->index(file.absoluteFilePath());
    if (!index.isValid())
        return false;
    // Opens the folders above the file, up to the top of the model.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_browser->expand(parent);
    m_browser->setCurrentIndex(index);
    m_browser->scrollTo(index);
    m_browser->setFocus(Qt::OtherFocusReason);
    return true;
}

// Clearing deletes every item, so pointers to old entries must not be kept across a call. The
// selection is lost too, and the three groups come back expanded even if the user had folded them.
void RightPanel::refreshLoadedFiles(const QList<LoadedFileItem>& items)
{
    m_tree->clear();
    auto* source = new QTreeWidgetItem(m_tree, {QStringLiteral("Source")});
    auto* hex = new QTreeWidgetItem(m_tree, {QStringLiteral("Hex")});
    auto* text = new QTreeWidgetItem(m_tree, {QStringLiteral("Text")});
    for (const LoadedFileItem& file : items) {
        QTreeWidgetItem* item = nullptr;
        // A new value of Group needs its own case here, because item is null until one of these
        // sets it and is used right after.
        switch (file.group) {
        case LoadedFileItem::Group::Source: item = new QTreeWidgetItem(source, {file.text}); break;
        case LoadedFileItem::Group::Hex: item = new QTreeWidgetItem(hex, {file.text}); break;
        case LoadedFileItem::Group::Text: item = new QTreeWidgetItem(text, {file.text}); break;
        case LoadedFileItem::Group::Root: item = new QTreeWidgetItem(m_tree, {file.text}); break;
        }
        item->setData(0, Qt::UserRole, file.window);
    }
    source->setExpanded(true);
    hex->setExpanded(true);
    text->setExpanded(true);
}

// Beeps at a right press in the browser and swallows it, so the view neither selects nor starts
// anything from it. The context menu request is a separate event and still reaches the view.
bool RightPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_browser->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        QApplication::beep();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
