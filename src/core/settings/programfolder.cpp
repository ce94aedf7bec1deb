/*
 * Decides which folder the program works in and fills a new per-user one from the installed
 * content. The choice depends only on its arguments and on what lies on disk; programFolderAtStart
 * supplies the real environment, makes the per-user folder and then seeds it. The same test for
 * shipped content serves to recognise a portable copy, to find installed content and to tell
 * whether seeding is still needed.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <core/files/safesave.h>
#include <core/settings/programfolder.h>

namespace {

QString clean(const QString& folder)
{
    // A relative folder is resolved against the current directory, so the result no longer depends
    // on it.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Where an installed program's shipped content lies: PREFIX/share/zephra
// beside PREFIX/bin, found from the executable so that any prefix (and a
// staged DESTDIR tree) works alike.
QString installedContent(const QString& executableFolder)
{
    return clean(executableFolder + QLatin1String("/../share/zephra"));
}

} // namespace

bool holdsShippedContent(const QString& folder)
{
    const QDir dir(folder);
    // Either one is enough, and the kind counts: a folder called messbios.txt does not qualify.
    return QFileInfo(dir.filePath(QStringLiteral("messbios.txt"))).isFile() ||
        QFileInfo(dir.filePath(QStringLiteral("Assemblers"))).isDir();
}

ProgramFolderChoice chooseProgramFolder(const QString& home, const QString& executableFolder,
    const QString& xdgDataHome, const QString& userHome)
{
    // The order is the precedence: a named folder wins even when content lies beside the
    // executable.
    if (!home.isEmpty())
        return {clean(home), QString()};
    if (holdsShippedContent(executableFolder))
        return {clean(executableFolder), QString()};
    const QString dataHome =
        QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : userHome + QLatin1String("/.local/share");
    const QString content = installedContent(executableFolder);
    // If the installed content is not found either, the per-user folder is still chosen, with
    // nothing to seed it from.
    return {clean(dataHome + QLatin1String("/zephra")),
        holdsShippedContent(content) ? content : QString(), true};
}

bool seedProgramFolder(const QString& folder, const QString& from, QString* fault)
{
    if (from.isEmpty() || holdsShippedContent(folder))
        return true;
    const QDir source(from);
    QDirIterator files(
        from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = folder + u'/' + source.relativeFilePath(path);
        // exists() follows links and is false for a dangling one, so the link test is needed to
        // leave such a link in place.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            if (fault)
                *fault = QStringLiteral("cannot read '%1': %2").arg(path, in.errorString());
            return false;
        }
        QString reason;
        // When mkpath fails, the save is not tried and the reason stays empty, which the message
        // below turns into "no folder".
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
            !saveFileSafely(target, in.readAll(), &reason)) {
            if (fault)
                *fault = QStringLiteral("cannot write '%1': %2")
                             .arg(target, reason.isEmpty() ? QStringLiteral("no folder") : reason);
            return false;
        }
    }
    // Empty folders of the content (an example project's output folders)
    // are made too.
    QDirIterator folders(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QDir().mkpath(folder + u'/' + source.relativeFilePath(folders.next()));
    return true;
}

QString programFolderAtStart(const QString& home, QString* fault)
{
    const ProgramFolderChoice choice =
        chooseProgramFolder(home, QCoreApplication::applicationDirPath(),
            qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    // Only the per-user folder is created here; a folder named by the user is not.
    if (choice.perUser)
        QDir().mkpath(choice.folder);
    // The result is not checked because the folder is used either way; the caller learns of a
    // failure through the fault text.
    seedProgramFolder(choice.folder, choice.seedFrom, fault);
    return QDir::toNativeSeparators(choice.folder);
}
