/*
 * Splits an assembler's console output into lines and matches each against the profile's pattern,
 * passing the hits to a callback. The constructor decides once whether the pattern can be used;
 * unless it sets m_active, feed and finish do nothing. Between chunks, feed keeps the unfinished
 * line, the too-long mark and a pending CR, and it hands each finished line to endLine. finish has
 * to follow the last chunk, or a last line without a line end is never matched.
 */
#include <core/build/erroroutputscanner.h>
#include <core/documents/documentpaths.h>
#include <core/text/keyvaluetokens.h>

ErrorOutputScanner::ErrorOutputScanner(const QString& pattern, const QString& sourceFileName)
    : m_sourceFileName(sourceFileName)
{
    if (pattern.isEmpty())
        return;
    m_pattern.setPattern(pattern);
    if (!m_pattern.isValid()) {
        m_fault = m_pattern.errorString();
        return;
    }
    const QStringList groups = m_pattern.namedCaptureGroups();
    if (!groups.contains(QLatin1String("line"))) {
        m_fault = QStringLiteral("it has no group named line");
        return;
    }
    m_hasFileGroup = groups.contains(QLatin1String("file"));
    m_hasMessageGroup = groups.contains(QLatin1String("message"));
    m_pattern.optimize();
    m_active = true;
}

void ErrorOutputScanner::feed(const QByteArray& chunk, const std::function<void(const Hit&)>& found)
{
    if (!m_active)
        return;
    const char* p = chunk.constData();
    const char* end = p + chunk.size();
    while (p < end) {
        // CR LF is one line end, also when a chunk ends between the two.
        if (m_afterCr && *p == '\n') {
            m_afterCr = false;
            ++p;
            continue;
        }
        m_afterCr = false;
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        if (!m_lineTooLong) {
            // A line of 4096 bytes is still matched; one byte more drops what was gathered, and
            // the rest is skipped up to the line's end.
            if (m_line.size() + (stop - p) > kLongestLine) {
                m_lineTooLong = true;
                m_line.clear();
            } else {
                m_line.append(p, stop - p);
            }
        }
        if (stop == end)
            break;
        m_afterCr = *stop == '\r';
        endLine(found);
        p = stop + 1;
    }
}

void ErrorOutputScanner::finish(const std::function<void(const Hit&)>& found)
{
    if (m_active && (!m_line.isEmpty() || m_lineTooLong))
        endLine(found);
}

void ErrorOutputScanner::endLine(const std::function<void(const Hit&)>& found)
{
    // Counted before any early return, so that empty, overlong and unmatched lines still move the
    // numbers of later hits.
    const int outputLine = m_outputLine++;
    const bool tooLong = m_lineTooLong;
    m_lineTooLong = false;
    const QByteArray text = std::exchange(m_line, QByteArray());
    if (tooLong || text.isEmpty())
        return;
    const QRegularExpressionMatch match = m_pattern.match(textFromFileBytes(text));
    if (!match.hasMatch())
        return;
    bool ok = false;
    const qulonglong number = match.captured(QStringLiteral("line")).trimmed().toULongLong(&ok);
    if (!ok || number > 4294967295ull)
        return;
    Hit hit;
    if (m_hasFileGroup) {
        const QString file = match.captured(QStringLiteral("file")).trimmed();
        if (!file.isEmpty() &&
            fileNameOfPath(file).compare(m_sourceFileName, Qt::CaseInsensitive) != 0)
            hit.otherFile = file;
    }
    hit.outputLine = outputLine;
    hit.line = uint32_t(number == 0 ? 0 : number - 1);
    if (m_hasMessageGroup)
        hit.message = match.captured(QStringLiteral("message"));
    hit.text = text;
    found(hit);
}
