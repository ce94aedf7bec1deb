/*
 * Loads the machine list from a text file and hands out its columns as parallel lists. Each line
 * is cut into fields, and the first three make one entry; the overload with a panel then passes
 * both name lists on, in the same order, so that a position means the same machine in each.
 */
#include <QDir>
#include <core/emulator/systemcatalogue.h>
#include <core/files/ownfile.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/text/keyvaluetokens.h>

QStringList SystemCatalogue::systemNames() const
{
    QStringList names;
    for (const SystemEntry& e : m_entries)
        names << e.system_name;
    return names;
}

QStringList SystemCatalogue::displayNames() const
{
    QStringList names;
    for (const SystemEntry& e : m_entries)
        names << e.display_name;
    return names;
}

QStringList SystemCatalogue::splitFields(const QByteArray& line)
{
    // The file is single-byte text: every byte is one character.
    return splitQuotedTokens(QString::fromLatin1(line), u",", 3);
}

void SystemCatalogue::learnMESSSystem(const QString& programFolder, Host& host)
{
    // Cleared before the read: a second call replaces the list, and a failed read leaves it empty.
    m_entries.clear();
    const QString path = QDir(programFolder).filePath(QLatin1String(kFileName));
    const OwnFileRead file = readOwnFile(path);
    if (!file.read()) {
        // A folder or a device under the name is no catalogue either, and
        // is named, since it is not what a missing file would be.
        host.message(QStringLiteral("Error"),
            QStringLiteral("Error in LearnMESSSystem()") +
                (file.mustBeSaid() ? QStringLiteral("\r%1: %2.")
                                         .arg(QDir::toNativeSeparators(path), file.reason)
                                   : QString()),
            Host::Icon::Exclamation);
        return;
    }
    const QByteArray& bytes = file.bytes;
    for (const QByteArray& line : splitLines(bytes)) {
        // Skipped lines do not count towards the capacity.
        if (m_entries.size() == kCapacity)
            break;
        const QStringList fields = splitFields(line);
        // Commas in a row count as one, so "a,,b" has two fields and is skipped.
        if (fields.size() < 3)
            continue;
        m_entries.append({fields.at(0), fields.at(1), fields.at(2)});
    }
}

void SystemCatalogue::learnMESSSystem(
    const QString& programFolder, Host& host, LeftPanelModel& panel)
{
    // After a failed read the panel is still updated, with empty lists.
    learnMESSSystem(programFolder, host);
    panel.setSystemNames(systemNames());
    panel.setItems(LeftPanelId::System, displayNames());
}
