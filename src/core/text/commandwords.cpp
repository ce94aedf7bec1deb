/*
 * Splits a command line into words in a single pass, using one flag for an open quote and one for
 * a started word.
 */
#include <core/text/commandwords.h>

QStringList splitCommandWords(const QString& commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true; // "" is an empty word of its own
        } else if (!quoted && (c == u' ' || c == u'\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote runs to the end, blanks included.
    if (inWord)
        words << word;
    return words;
}
