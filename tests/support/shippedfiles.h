#pragma once
#include <QDir>
#include <QFile>
#include <QString>

#include "testfiles.h"

// Copies what the build lays beside the program into a test's own program
// folder, so that a test never writes into the build tree.

// Copies the files of one shipped folder (relative to the program folder); returns the copy's path.
inline QString copyShippedFolder(const QString& home, const QString& folder)
{
    const QString target = home + "/" + folder;
    QDir().mkpath(target);
    const QDir source(QStringLiteral(ZEPHRA_PROGRAM_DIR) + "/" + folder);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), target + "/" + name);
    return target;
}

// The bundled example project; returns its folder.
inline QString copyExample(const QString& home)
{
    return copyShippedFolder(home, QStringLiteral("Projects/Example"));
}

// The greeting files.
inline void copyHelpInto(const QString& home)
{
    copyShippedFolder(home, QStringLiteral("Help"));
}

// The shipped assembler profiles.
inline void copyAssemblers(const QString& home)
{
    const QDir source(QStringLiteral(ZEPHRA_PROGRAM_DIR) + "/Assemblers");
    for (const QString& profile : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyShippedFolder(home, QStringLiteral("Assemblers/") + profile);
}

// The catalogue of emulated systems, which every installed program folder holds.
inline void copyCatalogue(const QString& home)
{
    QFile::copy(QStringLiteral(ZEPHRA_PROGRAM_DIR) + "/messbios.txt", home + "/messbios.txt");
}

// The shipped ZASM09 profile with its program, which must be runnable; returns the folder.
inline QString copyZasm09(const QString& home)
{
    const QString folder = copyShippedFolder(home, QStringLiteral("Assemblers/ZASM09"));
    QFile::setPermissions(
        folder + "/zasm09", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// A settings file for a run with no one watching: no greetings and no
// emulator started after a build.
inline void putQuietSettings(const QString& home)
{
    putFile(home + "/zephra.ini", "load_greetings\t\"0\"\r\nmess_auto_launch\t\"0\"\r\n");
}

// The same, with `imager` as the disk imager.
inline void putQuietSettings(const QString& home, const QString& imager)
{
    putFile(home + "/zephra.ini",
        "mess_imgtool_pathname\t\"" + imager.toLocal8Bit() +
            "\"\r\nload_greetings\t\"0\"\r\nmess_auto_launch\t\"0\"\r\n");
}
