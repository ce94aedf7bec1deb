#pragma once
#include <assembler/localnames.h>
#include <core/navigator/symbolindex.h>

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

// Where the assembler looks for an included file besides the including file's
// folder: from the folder it runs in (the project folder, for a build), then
// in the include folders its command line names.
struct IncludeSearch {
    QString workingFolder; // empty: names as written are not looked for
    QStringList folders; // relative ones from the working folder
    bool operator==(const IncludeSearch&) const = default;
};

// The include search of a build of the project in `projectFolder` whose
// components give the assembler these custom options (-I DIR, -IDIR,
// --include=DIR); each folder once, in the order given.
IncludeSearch includeSearchOf(const QString& projectFolder, const QStringList& customOptions);

// The rules a build of those components reads sources with: the dialect the first component
// that names one gives (--compat=...), with the pragmas its options set (--pragma=...).
zasm::SourceRules sourceRulesOf(const QStringList& customOptions);

// Keeps a SymbolIndex up to date without holding up typing: each text is read
// from a snapshot on a worker thread, and the index takes the result on the
// owner's thread. Files that an open text names with include are read from
// disk the same way, unless an editor feeds them.
class SymbolIndexer : public QObject {
    Q_OBJECT

public:
    explicit SymbolIndexer(QObject* parent = nullptr);
    ~SymbolIndexer() override;

    const SymbolIndex& index() const { return m_index; }
    SymbolIndex& index() { return m_index; }

    // Reads this snapshot of an open document; a snapshot of the same file
    // asked for later wins over one still being read.
    void scan(const QString& path, const QByteArray& text);
    // Reads the text at once, on this thread, for a command that needs the
    // index as the text stands now; a scan still on its way is dropped.
    void refreshNow(const QString& path, const QByteArray& text);
    // The document is no longer open: its file is read from disk when still
    // included, else dropped from the index.
    void release(const QString& path);
    // Whether every scan asked for has reached the index.
    bool isIdle() const { return m_pending == 0; }
    // Blocks until the worker is done and the index has everything (tests, benchmarks).
    void waitForIdle();
    // Includes are looked for as the assembler looks for them; files a new
    // search finds are read.
    void setIncludeSearch(const IncludeSearch& search);
    // Every file is read again when the rules change.
    void setSourceRules(const zasm::SourceRules& rules);
    const zasm::SourceRules& sourceRules() const { return m_rules; }
    const IncludeSearch& includeSearch() const { return m_search; }

signals:
    void fileIndexed(const QString& path);

private:
    void start(const QString& path, const QByteArray* text);
    void take(
        const QString& path, quint64 generation, std::shared_ptr<const SourceSymbols> symbols);
    // Puts the file's new symbols in the index; the old ones are freed on the
    // worker, since freeing a big file's takes milliseconds.
    void replace(const QString& path, std::shared_ptr<const SourceSymbols> symbols);
    void followIncludes(const QString& path);

    SymbolIndex m_index;
    QThreadPool m_pool;
    QHash<QString, quint64> m_generation;
    QSet<QString> m_open; // files an editor feeds
    quint64 m_next = 0;
    int m_pending = 0;
    IncludeSearch m_search;
    zasm::SourceRules m_rules;
};

// The file an include line names, looked for in the assembler's own order:
// beside the including file, as written from the working folder, in each
// include folder, and a name written with Windows backslashes with slashes.
// Empty when no such file exists.
QString resolveIncludedFile(
    const QString& includingFile, const QByteArray& name, const IncludeSearch& search = {});
