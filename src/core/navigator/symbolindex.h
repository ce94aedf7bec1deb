#pragma once
#include <core/navigator/sourcesymbols.h>

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// Where a name stands in a file.
struct SymbolLocation {
    QString file;
    int line = 0;
    int column = 0;
    int length = 0;
    QByteArray lineText; // filled for definitions
    bool operator==(const SymbolLocation&) const = default;
};

// The symbols of every file of the project that has been read: the open
// components, the files they include, and the values the last build gave.
// Names match as the assembler matches them, case and all.
class SymbolIndex {
public:
    void setFile(const QString& path, SourceSymbols symbols);
    // The file's symbols as read; they are never changed once read, so a
    // reader (the outline) may keep them while the index moves on.
    void setFile(const QString& path, std::shared_ptr<const SourceSymbols> symbols);
    void removeFile(const QString& path);
    bool hasFile(const QString& path) const { return m_files.contains(path); }
    QStringList files() const { return m_files.keys(); }
    const SourceSymbols* symbolsOf(const QString& path) const;
    std::shared_ptr<const SourceSymbols> sharedSymbolsOf(const QString& path) const
    {
        return m_files.value(path);
    }

    // The key of the name (defined or used) at that place of the file; empty when none.
    QByteArray keyAt(const QString& path, int line, int column) const;
    // Every definition of the key, the file of `preferred` first.
    QList<SymbolLocation> definitions(const QByteArray& key, const QString& preferred = {}) const;
    // Every place the key is written, definitions included, by file and line.
    QList<SymbolLocation> references(const QByteArray& key) const;
    // The labels and equ/set names of a file, in source order (local labels included).
    QList<SymbolDefinition> outline(const QString& path) const;
    // The names completion offers: every label and equ/set name known, local
    // labels only as written in `path` under `scope`; in completion's order
    // (completionBefore), without repeats.
    QList<QByteArray> names(const QString& path = {}, const QByteArray& scope = {}) const;
    // The first `limit` of those that begin with `prefix` without regard to
    // case. Each file's names are kept in that order, so this costs what its
    // answer costs, not a walk of the whole index.
    QList<QByteArray> namesStartingWith(const QByteArray& prefix, int limit,
        const QString& path = {}, const QByteArray& scope = {}) const;
    // The label a local name on that line of the file is read under.
    QByteArray scopeAt(const QString& path, int line) const;

    // Values from a build's symbol listing; every earlier value goes.
    void setValues(const QHash<QByteArray, qint64>& values);
    // The values one component's build gave, by the component's file: each
    // component is assembled on its own, and two may give a name two values.
    void setComponentValues(const QString& component, const QHash<QByteArray, qint64>& values);
    void clearValues() { m_values.clear(); }
    // The value of a key: from the build of the component `file` is first,
    // else from the first other component that has it.
    std::optional<qint64> value(const QByteArray& key, const QString& file = {}) const;
    // Every value known, those of the component `file` over the others'.
    QHash<QByteArray, qint64> valuesFor(const QString& file) const;

private:
    // Where the key is defined in every file, and where it is used too with `withUses`.
    QList<SymbolLocation> locations(const QByteArray& key, bool withUses) const;
    QHash<QString, std::shared_ptr<const SourceSymbols>> m_files;
    QMap<QString, QHash<QByteArray, qint64>> m_values; // by component
};

// The values of a symbol listing as the bundled assembler writes it: a name,
// blanks, a $hex value, and the decimal value in parentheses when it does not
// fit 16 bits. Lines that are no such entry are passed over.
QHash<QByteArray, qint64> parseSymbolListing(const QByteArray& text);
