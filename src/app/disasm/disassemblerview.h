#pragma once
// The "dasm" window's grid: a table over a DisassemblyModel with the marking,
// rescan, export and import commands of its context menu.

#include <core/disasm/disassemblymodel.h>
#include <core/host/host.h>

#include <QTableView>

#include <functional>
#include <optional>

class FileDialogs;
class QMenu;

class DisassemblerView : public QTableView {
    Q_OBJECT
public:
    // The commands of the grid's own context menu that have no menu-bar id.
    // They travel as window commands like the others, above every menu id.
    enum Command {
        StartData = 30001,
        MarkData,
        EndData,
        StartCode,
        MarkCode,
        EndCode,
        Rescan,
        ExportHolmac,
        ImportMultirecord,
        Toggle6309,
        ToggleDecimal,
        MarkEntry,
        UnmarkEntry,
        Trace,
    };

    explicit DisassemblerView(QWidget* parent = nullptr);

    DisassemblyModel& model() { return m_model; }
    const DisassemblyModel& model() const { return m_model; }

    // What the import and export commands ask and tell the user through.
    void setServices(Host* host, FileDialogs* dialogs, QWidget* dialogOwner);

    // The context menu in its order; each action's data() is its command.
    QMenu* makeContextMenu(QWidget* parent);

    // Carries out one command; false for one the grid does not answer.
    bool perform(int command);

    void importRawFile();
    void importMultirecordFile();
    void exportToHolmac();

    // The saved form. Until the grid changes, the bytes loaded are given back
    // as they were: a file that is no disassembly leaves the grid empty, and
    // saving it unchanged does not destroy what it held.
    QByteArray savedForm() const;
    void loadSavedForm(const QByteArray& bytes);
    // What printing the window puts on paper: the rows as the export writes
    // them (as the grid shows them, tab by tab, where no source can hold them).
    QByteArray printedForm() const;
    // The file the export proposes: the document's name with "_dis.asm",
    // beside it, numbered on where such a file is there already, so that
    // a component's own source is never the one offered.
    QString proposedExportPath() const;
    bool isModified() const { return m_model.isModified(); }
    void setModified(bool modified);

private:
    enum class Mark { Code, Data };
    void startRange(Mark mark);
    void endRange(Mark mark);
    void markSelection(Mark mark);
    QPair<int, int> selectedRows() const;
    void afterImport();
    // Puts the bytes of a file into the grid, asking how where the file is a
    // Disk BASIC binary or has the size of a ROM.
    void placeImport(const QString& path, const QByteArray& bytes);
    Host::Answer ask(const QString& text, Host::Buttons buttons);
    // Runs a change of the rows and keeps the current row on its byte.
    void keepingCurrentAddress(const std::function<void()>& change);
    void showError(const QString& text);
    QString askForImportFile();
    QString documentPath() const;

    DisassemblyModel m_model;
    Host* m_host = nullptr;
    FileDialogs* m_dialogs = nullptr;
    QWidget* m_dialogOwner = nullptr;
    quint32 m_rangeStart[2] = {0, 0};
    bool m_rangeStarted[2] = {false, false};
    std::optional<QByteArray> m_loaded; // what was loaded, while the grid still shows it
    QAction* m_toggle6309 = nullptr;
    QAction* m_toggleDecimal = nullptr;
};
