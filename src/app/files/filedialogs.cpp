#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <app/files/filedialogs.h>
#include <core/documents/documentpaths.h>

// Keeps the order of the filters, as the dialog starts with the first. The description "All files"
// with the pattern "*.*" becomes "All files (*)".
QStringList qtNameFilters(const QList<FileFilter>& filters)
{
    QStringList names;
    for (const FileFilter& filter : filters) {
        // On Windows "*.*" matches names without a dot as well; a
        // dialog elsewhere needs "*" for that.
        const QString pattern =
            filter.pattern == QLatin1String("*.*") ? QStringLiteral("*") : filter.pattern;
        // The dialog takes the patterns from the last parentheses and, with
        // the details hidden, shows what stands before them.
        names << filter.description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return names;
}

namespace {
// With no owner and no active window this is null, and the dialog opens without a parent.
QWidget* ownerOrActive(QWidget* owner)
{
    return owner ? owner : QApplication::activeWindow();
}

QString chosenPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}
} // namespace

void QtFileDialogs::configureOpenDialog(QFileDialog& dialog, const QString& title,
    const QString& initialPath, const QList<FileFilter>& filters, const QString& defaultSuffix)
{
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(qtNameFilters(filters));
    if (!initialPath.isEmpty()) {
        const QString path = QDir::fromNativeSeparators(initialPath);
        // A relative path sets no directory: absolutePath() would resolve it against the process's
        // working folder.
        if (!QDir::isRelativePath(path))
            dialog.setDirectory(QFileInfo(path).absolutePath());
        // For "/work/a.asm" the name is "a.asm"; for "/work/" it is empty and only the folder
        // counts.
        dialog.selectFile(QFileInfo(path).fileName());
    }
}

void QtFileDialogs::configureSaveDialog(
    QFileDialog& dialog, const QString& proposedPath, const QString& folder)
{
    // A caption with a folder of its own starts there; a bare name starts in `folder`.
    const QString path =
        QDir(QDir::fromNativeSeparators(folder)).filePath(QDir::fromNativeSeparators(proposedPath));
    // Qt asks before replacing a file unless told not to. That question must stay on, since
    // DocumentFiles::writeDocument skips its own for a path chosen here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(QFileInfo(path).absolutePath());
    dialog.selectFile(fileNameOfPath(path));
}

QString QtFileDialogs::getOpenFileName(QWidget* owner, const QString& title,
    const QString& initialPath, const QList<FileFilter>& filters, const QString& defaultSuffix)
{
    QFileDialog dialog(ownerOrActive(owner));
    configureOpenDialog(dialog, title, initialPath, filters, defaultSuffix);
    return chosenPath(dialog);
}

QString QtFileDialogs::getSaveFileName(
    QWidget* owner, const QString& proposedPath, const QString& folder)
{
    QFileDialog dialog(ownerOrActive(owner));
    configureSaveDialog(dialog, proposedPath, folder);
    return chosenPath(dialog);
}

QString AnsweredFileDialogs::getOpenFileName(QWidget* owner, const QString& title,
    const QString& initialPath, const QList<FileFilter>& filters, const QString& defaultSuffix)
{
    requests.append(
        {Request::Kind::Open, owner, title, initialPath, QString(), filters, defaultSuffix});
    return nextAnswer();
}

QString AnsweredFileDialogs::getSaveFileName(
    QWidget* owner, const QString& proposedPath, const QString& folder)
{
    // A save has no title, filters or suffix to record; the proposed path goes where an open keeps
    // its initial path.
    requests.append({Request::Kind::Save, owner, QString(), proposedPath, folder, {}, {}});
    return nextAnswer();
}
