#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <app/settings/folderbrowser.h>

bool NativeFolderBrowser::browseForFolder(
    const QString& hint, const QString& caption, QString& folder, QWidget* owner)
{
    // The native dialog has no room for a hint under its title, so the hint
    // joins the caption; it starts where the edit points when that exists.
    const QString start = QFileInfo(folder).isDir() ? folder : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, caption + QStringLiteral(" - ") + hint, start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return false;
    folder = QDir::toNativeSeparators(chosen);
    return true;
}
