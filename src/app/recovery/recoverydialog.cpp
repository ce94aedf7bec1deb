/*
 * Lists documents left over from an earlier run and passes the selected ones, one at a time, to a
 * restore or discard callback. Row n of the list and entry n of m_files stand for the same
 * document; the constructor fills them in step and act removes from both together. Sorting the
 * list or changing just one of them would hand the wrong file to a callback. The dialog accepts
 * itself once no document is left.
 */
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <app/recovery/recoverydialog.h>
#include <app/shell/framewindow.h>

RecoveryDialog::RecoveryDialog(
    QList<LeftBehindFile> files, Action restore, Action discard, QWidget* parent)
    : QDialog(parent), m_files(std::move(files)), m_restoreAction(std::move(restore)),
      m_discardAction(std::move(discard))
{
    setWindowTitle(tr("Recovered Documents"));
    setAppIcons(this);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("Zephra IDE did not end properly last time. These documents had "
                               "changes that were not saved.\n"
                               "Restore opens them with those changes, for you to look at and "
                               "save; Discard throws the changes away.\n"
                               "What you close this window on is offered again at the next start."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr("Document"), tr("Changed"), tr("Restored as")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformRowHeights(true);
    const QLocale locale;
    for (const LeftBehindFile& file : std::as_const(m_files)) {
        auto* row = new QTreeWidgetItem(m_list);
        row->setText(0, file.place.path);
        row->setToolTip(0, file.place.path);
        // A record without a valid time gets an empty cell.
        row->setText(1,
            file.record.changed.isValid()
                ? locale.toString(file.record.changed.toLocalTime(), QLocale::ShortFormat)
                : QString());
        row->setText(2, restoredAs(file.place));
        // Everything starts selected, so one press of Restore handles the whole list.
        row->setSelected(true);
    }
    // A path is shown whole, never cut short: where a document goes back to
    // is what the user decides on.
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    m_discard = buttons->addButton(tr("&Discard"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(QDialogButtonBox::Close);
    m_restore->setDefault(true);
    layout->addWidget(buttons);
    // Wired to the buttons themselves, since the box's accepted signal would not cover Discard,
    // and a press must not close the dialog while documents remain.
    connect(m_restore, &QPushButton::clicked, this, [this] { act(m_restoreAction); });
    connect(m_discard, &QPushButton::clicked, this, [this] { act(m_discardAction); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RecoveryDialog::updateButtons);
    m_list->setFocus();
    resize(800, 320);
    // The rows were selected before the signal was connected, so the first state is set by hand.
    updateButtons();
}

// Elsewhere leaves the switch, and isLink then picks between its two reasons.
QString RecoveryDialog::restoredAs(const RecoveredPlace& place)
{
    switch (place.kind) {
    case RecoveredPlace::Kind::File: return tr("its file");
    case RecoveredPlace::Kind::Untitled: return tr("a document not saved yet");
    case RecoveredPlace::Kind::Elsewhere: break;
    }
    return place.isLink ? tr("a new untitled document (the path is a link)")
                        : tr("a new untitled document (outside the program and project folders)");
}

// Runs the callback on each selected row. A row goes only if the callback returns true; a refused
// one stays listed and can be tried again.
void RecoveryDialog::act(const Action& action)
{
    // In list order, oldest first, so restored documents get their tabs in it.
    QList<int> done;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected() && action && action(m_files.at(row)))
            done.prepend(row);
    // The rows were prepended, so they come highest first and a removal never shifts one still to
    // come. With rows 0 and 2 done the list is 2, 0; removing 0 first would turn row 2 into row 1.
    for (const int row : std::as_const(done)) {
        m_files.removeAt(row);
        delete m_list->topLevelItem(row);
    }
    if (m_files.isEmpty())
        accept();
    updateButtons();
}

// Both actions need at least one selected row.
void RecoveryDialog::updateButtons()
{
    const bool chosen = !m_list->selectedItems().isEmpty();
    m_restore->setEnabled(chosen);
    m_discard->setEnabled(chosen);
}
