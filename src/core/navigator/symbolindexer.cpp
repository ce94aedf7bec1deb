// The assembler's headers come before any of Qt's, whose emit macro would
// otherwise rewrite the name of the assembler's Image::emit.
#include <assembler/commandline.h>
#include <assembler/sourcefiles.h>

#include <core/navigator/symbolindexer.h>

#include <core/shell/commandline.h>
#include <core/text/keyvaluetokens.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace {

// A big file's scan frees as much as its symbols hold, in blocks the C library
// keeps for later use; the copies of its text are as big again. Handed back,
// they leave the program's memory to what it holds.
void giveBackFreedMemory()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

} // namespace

SymbolIndexer::SymbolIndexer(QObject* parent) : QObject(parent)
{
    // One worker: indexing is cheap, and the editor keeps the other cores.
    m_pool.setMaxThreadCount(1);
}

SymbolIndexer::~SymbolIndexer()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void SymbolIndexer::scan(const QString& path, const QByteArray& text)
{
    m_open.insert(path);
    start(path, &text);
}

void SymbolIndexer::refreshNow(const QString& path, const QByteArray& text)
{
    m_open.insert(path);
    m_generation.insert(path, ++m_next);
    replace(path, std::make_shared<const SourceSymbols>(scanSourceSymbols(text, m_rules)));
    followIncludes(path);
    emit fileIndexed(path);
}

void SymbolIndexer::release(const QString& path)
{
    m_open.remove(path);
    bool included = false;
    for (const QString& file : m_index.files()) {
        const SourceSymbols* s = m_index.symbolsOf(file);
        for (const QByteArray& name : s->includes)
            if (file != path && resolveIncludedFile(file, name, m_search) == path)
                included = true;
    }
    if (included) {
        start(path, nullptr);
    } else {
        m_generation.remove(path);
        m_index.removeFile(path);
    }
}

void SymbolIndexer::start(const QString& path, const QByteArray* text)
{
    const quint64 generation = ++m_next;
    m_generation.insert(path, generation);
    ++m_pending;
    // A QByteArray shares its data: the copy is the snapshot, the editor types on.
    QByteArray snapshot = text ? *text : QByteArray();
    const bool fromDisk = !text;
    m_pool.start([this, path, generation, snapshot, fromDisk, rules = m_rules]() mutable {
        QByteArray bytes = std::exchange(snapshot, QByteArray());
        if (fromDisk) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        auto symbols = std::make_shared<const SourceSymbols>(scanSourceSymbols(bytes, rules));
        bytes = QByteArray();
        QMetaObject::invokeMethod(
            this,
            [this, path, generation, symbols = std::move(symbols)]() mutable {
                take(path, generation, std::move(symbols));
            },
            Qt::QueuedConnection);
        giveBackFreedMemory();
    });
}

void SymbolIndexer::take(
    const QString& path, quint64 generation, std::shared_ptr<const SourceSymbols> symbols)
{
    --m_pending;
    if (m_generation.value(path) != generation) {
        m_pool.start([dropped = std::move(symbols)] {}); // a newer snapshot is on its way
        return;
    }
    replace(path, std::move(symbols));
    followIncludes(path);
    emit fileIndexed(path);
}

void SymbolIndexer::replace(const QString& path, std::shared_ptr<const SourceSymbols> symbols)
{
    std::shared_ptr<const SourceSymbols> old = m_index.sharedSymbolsOf(path);
    m_index.setFile(path, std::move(symbols));
    // Readers told of the change (the outline) let go of the old ones while the worker
    // waits for this turn of the event loop to end.
    if (old)
        QMetaObject::invokeMethod(
            this,
            [this, old = std::move(old)]() mutable {
                m_pool.start([old = std::move(old)]() mutable {
                    old.reset();
                    giveBackFreedMemory();
                });
            },
            Qt::QueuedConnection);
}

void SymbolIndexer::followIncludes(const QString& path)
{
    const SourceSymbols* s = m_index.symbolsOf(path);
    const QList<QByteArray> includes = s ? s->includes : QList<QByteArray>();
    for (const QByteArray& name : includes) {
        const QString file = resolveIncludedFile(path, name, m_search);
        if (!file.isEmpty() && !m_open.contains(file) && !m_generation.contains(file))
            start(file, nullptr);
    }
}

void SymbolIndexer::waitForIdle()
{
    while (m_pending > 0) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
        if (m_pending > 0)
            QThread::yieldCurrentThread();
    }
}

void SymbolIndexer::setIncludeSearch(const IncludeSearch& search)
{
    if (search == m_search)
        return;
    m_search = search;
    for (const QString& file : m_index.files())
        followIncludes(file);
}

void SymbolIndexer::setSourceRules(const zasm::SourceRules& rules)
{
    if (rules == m_rules)
        return;
    m_rules = rules;
    // The files no window holds are read again here; those in windows are sent again by
    // whoever holds them, with their own text.
    for (const QString& file : m_index.files())
        if (!m_open.contains(file))
            start(file, nullptr);
}

zasm::SourceRules sourceRulesOf(const QStringList& customOptions)
{
    for (const QString& options : customOptions) {
        std::vector<std::string> arguments;
        for (const QString& word : splitCommandLine(options))
            arguments.push_back(word.toStdString());
        arguments.push_back("source.asm");
        const zasm::CommandLine line = zasm::parseCommandLine(arguments).line;
        if (line.dialect == zasm::Dialect::Zasm09 && line.pragmaLists.empty())
            continue;
        zasm::SourceRules rules;
        rules.dialect = line.dialect;
        rules.pragmas = zasm::defaultPragmas(line.dialect);
        for (const std::string& list : line.pragmaLists)
            zasm::applyPragmas(rules.pragmas, list);
        return rules;
    }
    return {};
}

IncludeSearch includeSearchOf(const QString& projectFolder, const QStringList& customOptions)
{
    IncludeSearch search;
    search.workingFolder = projectFolder;
    for (const QString& options : customOptions) {
        // Read as the assembler reads its command line; the source name only completes it.
        std::vector<std::string> arguments;
        for (const QString& word : splitCommandLine(options))
            arguments.push_back(word.toStdString());
        arguments.push_back("source.asm");
        for (const std::string& folder : zasm::parseCommandLine(arguments).line.includeFolders) {
            const QString name = QString::fromStdString(folder);
            if (!search.folders.contains(name))
                search.folders.push_back(name);
        }
    }
    return search;
}

QString resolveIncludedFile(
    const QString& includingFile, const QByteArray& name, const IncludeSearch& search)
{
    // The name is source text: single-byte, as the program's own files are read. The
    // search itself only looks at separators, so every path goes through it as UTF-8.
    std::vector<std::string> folders;
    for (const QString& folder : search.folders)
        folders.push_back(folder.toStdString());
    const std::vector<std::string> candidates = zasm::includeCandidates(
        includingFile.toStdString(), textFromFileBytes(name).toStdString(), folders);
    for (const std::string& candidate : candidates) {
        const QString path = QString::fromStdString(candidate);
        QFileInfo info(path);
        if (info.isRelative()) {
            // Relative to the folder the assembler runs in; with none known, not looked for.
            if (search.workingFolder.isEmpty())
                continue;
            info.setFile(QDir(search.workingFolder).filePath(path));
        }
        if (info.isFile())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}
