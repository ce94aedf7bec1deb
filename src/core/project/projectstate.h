#pragma once
#include <QString>
#include <QStringList>

// The open project and the project-wide disk values the left panel moves.
// An empty name means no project is open.
struct ProjectState {
    QString name;
    QString folder;
    QString image_format = QStringLiteral("ss35");
    QString image_type = QStringLiteral("coco_jvc_rsdos");
    int imager_index = 0;
    QString current_disk_name = QStringLiteral("[none]");
    // The name the project file was read from. A file named name + ".zph"
    // in other letter case is written back under that very name: on a
    // case-sensitive file system another spelling would be a second file.
    QString file_name;
    // The project file did not read to its end (a bad value, not a project
    // file): writing it now would replace it with only what was read, so
    // the user is asked first. `file_kept` is the answer No: the file stays
    // as it is until the project is opened again.
    bool read_incomplete = false;
    bool file_kept = false;
    // Run in Emulator: what is typed into the emulated machine to run the
    // component ("{name}" stands for its file on the disk; empty: the command
    // of its kind) and how many seconds after the start (empty: the default).
    QString run_command;
    QString run_delay;

    bool isOpen() const { return !name.isEmpty(); }
};

// The project name a project file gives: its file name without the
// extension, so that "v1.2.zph" is written back as itself and not beside it
// as "v1.zph"; empty when the name holds no period.
inline QString projectNameOfFile(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.left(dot);
}
