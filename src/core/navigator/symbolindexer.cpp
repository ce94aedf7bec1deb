#include "navigator/symbolindexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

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
    m_index.setFile(path, scanSourceSymbols(text));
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
            if (file != path && resolveIncludedFile(file, name) == path)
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
    const QByteArray snapshot = text ? *text : QByteArray();
    const bool fromDisk = !text;
    m_pool.start([this, path, generation, snapshot, fromDisk] {
        QByteArray bytes = snapshot;
        if (fromDisk) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        SourceSymbols symbols = scanSourceSymbols(bytes);
        QMetaObject::invokeMethod(
            this,
            [this, path, generation, symbols = std::move(symbols)]() mutable {
                take(path, generation, std::move(symbols));
            },
            Qt::QueuedConnection);
    });
}

void SymbolIndexer::take(const QString& path, quint64 generation, SourceSymbols symbols)
{
    --m_pending;
    if (m_generation.value(path) != generation)
        return; // a newer snapshot is on its way
    m_index.setFile(path, std::move(symbols));
    followIncludes(path);
    emit fileIndexed(path);
}

void SymbolIndexer::followIncludes(const QString& path)
{
    const SourceSymbols* s = m_index.symbolsOf(path);
    const QList<QByteArray> includes = s ? s->includes : QList<QByteArray>();
    for (const QByteArray& name : includes) {
        const QString file = resolveIncludedFile(path, name);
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

QString resolveIncludedFile(const QString& includingFile, const QByteArray& name)
{
    if (name.isEmpty())
        return {};
    const QString written = QString::fromLocal8Bit(name);
    QStringList tries = {written};
    if (written.contains(QLatin1Char('\\')))
        tries.push_back(QString(written).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QDir folder = QFileInfo(includingFile).absoluteDir();
    for (const QString& t : tries) {
        const QFileInfo beside(folder.filePath(t));
        if (beside.isFile())
            return QDir::cleanPath(beside.absoluteFilePath());
    }
    for (const QString& t : tries) {
        const QFileInfo asWritten(t);
        if (asWritten.isAbsolute() && asWritten.isFile())
            return QDir::cleanPath(asWritten.absoluteFilePath());
    }
    return {};
}
