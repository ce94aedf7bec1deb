/*
 * Rewrites line ends in one pass, a CR taking a directly following LF with it, so that a pair
 * gives one line end, not two.
 */
#include <core/text/lineends.h>

QByteArray withCrLfLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.append("\r\n", 2);
            if (i + 1 < n && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n", 2);
        } else {
            out.append(c);
        }
    }
    return out;
}
