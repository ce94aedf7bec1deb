#pragma once
#include <QByteArray>
#include <QString>
#include <stdexcept>

// The program's own small files: the settings file, the assembler profiles,
// project files, the system catalogue and the emulator's per-system file.
// Each is a few kilobytes of text. Whatever stands under such a name is read
// only when it is a regular file of a sane size: a device (a link to
// /dev/zero), a pipe or a huge file would otherwise be read until the memory
// runs out, or for ever. Each is written only in its own folder: a link under
// its name that leads out of that folder (dangling or not) is left alone, so
// that a write never creates or replaces a file elsewhere.

// Far above any real one of these files.
constexpr qint64 kOwnFileLimit = 4 * 1024 * 1024;

struct OwnFileRead {
    enum class Outcome {
        Read, // `bytes` holds the whole file
        Missing, // nothing under the name, or a link that leads nowhere
        NotAFile, // a folder, a device, a pipe
        TooLarge, // over kOwnFileLimit
        Unreadable, // the system refused (permissions, a read error)
    };
    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    // Why it was not read, as a message says it ("it is not a regular file").
    QString reason;

    bool read() const { return outcome == Outcome::Read; }
    // What no reader passes over in silence: a missing or unreadable file
    // may be a setting's ordinary state, these never are.
    bool mustBeSaid() const { return outcome == Outcome::NotAFile || outcome == Outcome::TooLarge; }
};

OwnFileRead readOwnFile(const QString& path);

// A file that readOwnFileOrThrow could not read.
class OwnFileFault : public std::runtime_error {
public:
    explicit OwnFileFault(const QString& text) : std::runtime_error(text.toStdString()) { }
};

// readOwnFile for readers that report failures as faults: the bytes, or an
// OwnFileFault naming the file and the reason.
QByteArray readOwnFileOrThrow(const QString& path);

// Writes `bytes` through the safe save, unless `path` is a link that leads
// out of its folder; then nothing is written, the link stays as it was and
// `reason` says so. False, with the reason, on any failure.
bool saveOwnFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
