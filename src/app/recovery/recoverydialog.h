#pragma once
#include <QDialog>
#include <core/recovery/recoverystore.h>
#include <functional>

class QPushButton;
class QTreeWidget;

// Offers the documents a run that did not end properly left unsaved: one row
// per document (its canonical path in full, when its changes were kept and
// what Restore makes of it), every row selected at first. Restore and
// Discard act on the selected rows, which then leave the list; the dialog
// closes when none is left. Closing it earlier keeps the rest for the next
// start.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    // What Restore and Discard do with one file; false leaves its row in the list.
    using Action = std::function<bool(const LeftBehindFile&)>;

    RecoveryDialog(
        QList<LeftBehindFile> files, Action restore, Action discard, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* discardButton() const { return m_discard; }
    // The files whose rows are still listed.
    QList<LeftBehindFile> remaining() const { return m_files; }
    // What Restore makes of a row's document, as its third column says.
    static QString restoredAs(const RecoveredPlace& place);

private:
    void act(const Action& action);
    void updateButtons();

    QList<LeftBehindFile> m_files;
    Action m_restoreAction;
    Action m_discardAction;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_discard = nullptr;
};
