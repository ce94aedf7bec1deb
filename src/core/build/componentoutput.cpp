#include <core/build/componentoutput.h>
#include <core/build/makeasmcommand.h>
#include <core/files/confinedpath.h>

bool isCopiedOutput(const QString& outputObject)
{
    return outputObject.compare(QLatin1String("copy"), Qt::CaseInsensitive) == 0 ||
        outputObject.compare(QLatin1String("Tokenized BASIC"), Qt::CaseInsensitive) == 0;
}

QString componentOutputName(
    const QString& storedName, const QString& sourceFileName, const QString& outputObject)
{
    if (outputObject.isEmpty())
        return QString();
    // A name the user cleared to blanks is no request for the default: the
    // build says that no name is known rather than guess one.
    if (!storedName.isEmpty())
        return trimBlanks(storedName);
    return isCopiedOutput(outputObject) ? sourceFileName
                                        : defaultOutputFilename(sourceFileName, outputObject);
}

QString componentOutputPath(const QString& outputName, QChar separator)
{
    return QLatin1String(kComponentOutputFolder) + separator +
        withSeparators(outputName, separator);
}
