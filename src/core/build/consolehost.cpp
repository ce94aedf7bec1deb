/*
 * Both print methods end in write(), which keeps in m_afterCr whether the last byte was a '\r', so
 * that a "\r\n" split between two calls still gives one line break.
 */
#include <core/build/consolehost.h>
#include <core/text/keyvaluetokens.h>

void ConsoleHost::print(const QByteArray& text)
{
    write(textFromFileBytes(text).toLocal8Bit());
}

void ConsoleHost::printOutput(const QByteArray& bytes)
{
    write(bytes);
}

void ConsoleHost::write(const QByteArray& text)
{
    QByteArray lines;
    lines.reserve(text.size());
    for (const char c : text) {
        // The '\r' has already put out the break: "a\r\nb" becomes "a\nb". Clearing the flag lets
        // a further '\n' through as an empty line.
        if (c == '\n' && m_afterCr) {
            m_afterCr = false;
            continue;
        }
        m_afterCr = c == '\r';
        lines += c == '\r' ? '\n' : c;
    }
    std::fwrite(lines.constData(), 1, size_t(lines.size()), m_out);
    std::fflush(m_out);
}

Host::Answer ConsoleHost::message(
    const QString& caption, const QString& text, Icon /*icon*/, Buttons buttons)
{
    QString shown = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray bytes = shown.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_err);
    std::fflush(m_err);
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}
