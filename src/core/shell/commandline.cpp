/*
 * Splits command lines into arguments and reads the start options from an argument list.
 * takeArgument and skipBlanks move one shared position along; skipBlanks has to run first, since
 * takeArgument stops at an unquoted blank without passing it.
 */
#include <core/shell/commandline.h>

namespace {

// Reads one argument starting at position i; returns it and moves i past it.
// `sawQuote` tells an empty quoted argument from no argument at all.
QString takeArgument(const QString& line, qsizetype& i, bool* sawQuote = nullptr)
{
    QString argument;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            // A quote toggles grouping anywhere in an argument, so a"b c"d gives ab cd; a quote
            // left open groups up to the end of the line.
            quoted = !quoted;
            if (sawQuote)
                *sawQuote = true;
            continue;
        }
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
            break;
        argument += c;
    }
    return argument;
}

void skipBlanks(const QString& line, qsizetype& i)
{
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
}

} // namespace

QString firstCommandLineArgument(const QString& commandLine)
{
    qsizetype i = 0;
    skipBlanks(commandLine, i);
    takeArgument(commandLine, i); // the program's own name
    skipBlanks(commandLine, i);
    return takeArgument(commandLine, i);
}

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    qsizetype i = 0;
    for (;;) {
        skipBlanks(commandLine, i);
        if (i >= commandLine.size())
            return arguments;
        bool sawQuote = false;
        const QString argument = takeArgument(commandLine, i, &sawQuote);
        // Keeps "" as an empty argument: its text is empty, but sawQuote is true.
        if (!argument.isEmpty() || sawQuote)
            arguments << argument;
    }
}

StartOptions parseStartOptions(const QStringList& arguments, const QString& homeFromEnvironment)
{
    StartOptions options;
    options.home = homeFromEnvironment;
    bool projectTaken = false;
    // Starts at 1 because element 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--home") && i + 1 < arguments.size()) {
            options.home = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home=", so --home=/x gives /x. A later --home replaces an
            // earlier one as well as the environment's value.
            options.home = argument.mid(7);
        } else if (!projectTaken) {
            options.projectFile = argument;
            projectTaken = true;
        }
    }
    return options;
}
