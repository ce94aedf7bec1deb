#pragma once
// Files and references the benchmark programs share: writing a fixture file,
// a program folder the program starts on without a question, the listing
// lines an assembler prints, and `cat` of a file into /dev/null.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>

#include <algorithm>

namespace benchfiles {

constexpr qint64 kMB = 1024 * 1024;

inline bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return true;
}

// A program folder as an installation has it: the settings file (greeting
// files off unless asked for) and the shipped catalogue of emulated systems,
// whose absence start-up would report in a message box that nobody answers.
inline bool makeProgramFolder(const QString& home, bool greetings = false)
{
    if (!QDir().mkpath(home))
        return false;
    const QString catalogue = home + QStringLiteral("/messbios.txt");
    QFile::remove(catalogue);
    return QFile::copy(QStringLiteral(ZEPHRA_SOURCE_DATA "/messbios.txt"), catalogue) &&
        writeFile(home + QStringLiteral("/zephra.ini"),
            greetings ? "load_greetings\t\"yes\"\r\n" : "load_greetings\t\"no\"\r\n");
}

// Listing lines as a big assembly prints them, at least `size` bytes.
inline QByteArray listingLines(qint64 size)
{
    const QByteArray line =
        "0123 8E0400     LDX  #$0400      ; Part_1 (main.asm line 42) assembled\r\n";
    QByteArray text;
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    return text;
}

// A file of `size` bytes of listing lines.
inline bool writeListing(const QString& path, qint64 size)
{
    const QByteArray block = listingLines(std::min(size, kMB));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = 0; written < size;) {
        const qint64 n = std::min<qint64>(block.size(), size - written);
        if (file.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

// `cat` of the file into /dev/null: the best of `runs` after one that brings
// the file into the page cache.
inline double catMs(const QString& path, int runs = 3)
{
    double best = 1e12;
    for (int run = 0; run <= runs; ++run) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        cat.start(QStringLiteral("cat"), {path});
        cat.waitForFinished(-1);
        if (run > 0)
            best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace benchfiles
