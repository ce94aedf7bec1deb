#pragma once
// Assembles sources held in memory, for the assembler's tests.
#include <assembler/assembler.h>
#include <assembler/outputformats.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

struct Assembled {
    QByteArray bytes; // from the lowest to the highest address, gaps $00
    QStringList errors; // "file:line: message"
    QStringList warnings; // the same form, for what is told but does not stop the output
    QList<int> mainLines; // the main-file line of each error
    int passes = 0;
    QString listing; // when the options ask for one
};

inline Assembled assembleWith(const QByteArray& source, zasm::AssemblyOptions options,
    const QMap<QString, QByteArray>& otherFiles = {});

inline Assembled assembleText(const QByteArray& source, bool cpu6309 = false,
    const QMap<QString, QByteArray>& otherFiles = {})
{
    zasm::AssemblyOptions options;
    options.cpu6309 = cpu6309;
    return assembleWith(source, options, otherFiles);
}

// The same in another dialect: the dialect's pragmas, then those of the list (which may name
// the processor, as the command line's may).
inline Assembled assembleIn(zasm::Dialect dialect, const QByteArray& source, bool cpu6309 = false,
    const char* pragmaList = "", const QMap<QString, QByteArray>& otherFiles = {})
{
    zasm::AssemblyOptions options;
    options.cpu6309 = cpu6309;
    options.dialect = dialect;
    options.pragmas = zasm::defaultPragmas(dialect);
    zasm::applyPragmas(options.pragmas, options.cpu6309, pragmaList);
    return assembleWith(source, options, otherFiles);
}

inline Assembled assembleWith(const QByteArray& source, zasm::AssemblyOptions options,
    const QMap<QString, QByteArray>& otherFiles)
{
    zasm::SourceFiles files;
    files.addMemoryFile("main.asm", source.toStdString());
    for (auto it = otherFiles.begin(); it != otherFiles.end(); ++it)
        files.addMemoryFile(it.key().toStdString(), it.value().toStdString());
    zasm::Assembler assembler(files, options);
    assembler.assemble("main.asm");
    Assembled result;
    zasm::OutputRequest raw;
    raw.format = zasm::OutputFormat::Raw;
    const auto out = zasm::makeOutput(assembler.image(), assembler.execAddress(), {}, raw);
    result.bytes = QByteArray(
        reinterpret_cast<const char*>(out.bytes.data()), static_cast<qsizetype>(out.bytes.size()));
    for (const zasm::Diagnostic& d : assembler.diagnostics()) {
        const QString text = QString::fromStdString(d.file) + ":" + QString::number(d.line) + ": " +
            QString::fromStdString(d.message);
        if (d.warning) {
            result.warnings << text;
            continue;
        }
        result.errors << text;
        result.mainLines << d.mainLine;
    }
    result.passes = assembler.passes();
    result.listing = QString::fromStdString(assembler.listingText());
    return result;
}
