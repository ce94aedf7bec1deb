#pragma once
#include "navigator/symbolindex.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>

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

signals:
    void fileIndexed(const QString& path);

private:
    void start(const QString& path, const QByteArray* text);
    void take(const QString& path, quint64 generation, SourceSymbols symbols);
    void followIncludes(const QString& path);

    SymbolIndex m_index;
    QThreadPool m_pool;
    QHash<QString, quint64> m_generation;
    QSet<QString> m_open; // files an editor feeds
    quint64 m_next = 0;
    int m_pending = 0;
};

// The file an include line names, seen from the including file: beside it, or
// as written; a name written with Windows backslashes is tried with slashes.
// Empty when no such file exists.
QString resolveIncludedFile(const QString& includingFile, const QByteArray& name);
