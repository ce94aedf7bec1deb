#include <QDir>
#include <core/files/ownfile.h>
#include <core/files/safesave.h>
#include <core/host/host.h>
#include <core/settings/fontstring.h>
#include <core/settings/inifile.h>
#include <core/settings/settingfolder.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>

// Lines are not cut at any length: a value of full capacity after a long key
// makes a line longer than 512 characters, and cutting it would lose what the
// program wrote itself or leave the rest of the line to be read as a line of
// its own. Instead each value is held to its setting's capacity: a longer
// value is not taken and the setting keeps what it had, because a cut path
// or system name would silently name something else.

QString settingsFilePath(const QString& programFolder)
{
    // Without a program folder the name alone would resolve against some
    // other folder (or the file system root); there is then no settings file.
    if (programFolder.isEmpty())
        return {};
    QString path = programFolder;
    if (!path.endsWith(u'/') && !path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path + QStringLiteral("zephra.ini");
}

namespace {

void takeText(QString& target, const QString& value, int capacity)
{
    if (value.size() <= capacity - 1)
        target = value;
}

void takeNumber(uint32_t& target, const QString& value)
{
    if (const auto number = parseUnsigned32(value))
        target = *number;
}

void applyRow(Settings& settings, const SettingRow& row, const QString& value)
{
    switch (row.kind) {
    case SettingKind::Switch:
    case SettingKind::Choice: settings.*row.flag = isYes(value); break;
    case SettingKind::Text: takeText(settings.*row.text, value, row.capacity); break;
    case SettingKind::Number: takeNumber(settings.*row.number, value); break;
    }
}

void applyLine(ProgramState& state, Host& host, const QString& key, const QString& value)
{
    Settings& settings = state.settings;
    if (const SettingRow* row = findSettingRow(key)) {
        applyRow(settings, *row, value);
    } else if (sameKey(key, QLatin1String(kBackupTimerKey))) {
        takeNumber(settings.backup_timer, value);
    } else if (sameKey(key, QLatin1String(kDefaultSystemKey))) {
        takeText(settings.mess_defaultsys, value, kDefaultSystemCapacity);
    } else if (const int role = findFontKey(key); role >= 0) {
        bool ok = false;
        settings.fonts[role] = iniStringToFont(value, &ok);
        if (!ok)
            host.problem(QStringLiteral("Problem while translating font .ini string"));
    }
}

} // namespace

void readIni(ProgramState& state, Host& host)
{
    const QString path = settingsFilePath(state.tools.program_folder);
    if (path.isEmpty())
        return;
    // A missing or unreadable file is a fresh program folder or a locked
    // one: the defaults stand without a word. A folder, a device or a huge
    // file under the name is no settings file, though it holds the place of
    // one: that is said.
    const OwnFileRead file = readOwnFile(path);
    if (file.mustBeSaid())
        host.message(QStringLiteral("Error"),
            QStringLiteral("The settings file\r%1\rwas not read: %2.")
                .arg(QDir::toNativeSeparators(path), file.reason),
            Host::Icon::Exclamation);
    if (!file.read())
        return;
    const QByteArray& bytes = file.bytes;

    // Later lines override earlier ones simply by being applied later; a value
    // that is not taken leaves what an earlier line set.
    for (const QByteArray& line : splitLines(bytes)) {
        if (line.isEmpty())
            continue;
        const QStringList tokens = keyValueTokens(textFromFileBytes(line), 2);
        if (tokens.size() < 2)
            continue;
        applyLine(state, host, tokens.at(0), tokens.at(1));
    }
    adoptMovedFolders(state, host);
}

QByteArray iniFileText(const ProgramState& state)
{
    const Settings& s = state.settings;
    QByteArray text;
    text += keyValueLine(QLatin1String(kBackupTimerKey), QString::number(s.backup_timer));
    // A role without a description is left out rather than written empty: an
    // empty font string would read back as a bad one (and a message), while a
    // missing key lets start-up make the default font for that role.
    for (int role = 0; role < kFontRoleCount; ++role)
        if (s.fonts[role])
            text += keyValueLine(QLatin1String(kFontKeys[role]), fontToIniString(*s.fonts[role]));
    text += keyValueLine(QLatin1String(kDefaultSystemKey), s.mess_defaultsys);

    for (SettingKind kind :
        {SettingKind::Switch, SettingKind::Choice, SettingKind::Text, SettingKind::Number}) {
        for (const SettingRow& row : settingRows()) {
            if (row.kind != kind)
                continue;
            const QString key = QLatin1String(row.key);
            switch (kind) {
            case SettingKind::Switch:
            case SettingKind::Choice: text += keyValueLine(key, yesNo(s.*row.flag)); break;
            case SettingKind::Text: text += keyValueLine(key, s.*row.text); break;
            case SettingKind::Number:
                text += keyValueLine(key, QString::number(s.*row.number));
                break;
            }
        }
    }
    return text;
}

bool writeIni(const ProgramState& state, QString* reason)
{
    const QString path = settingsFilePath(state.tools.program_folder);
    if (path.isEmpty())
        return false;
    return saveOwnFile(path, iniFileText(state), reason);
}

QStringList removeLeftoverSettingsSaves(const QString& programFolder)
{
    return removeLeftoverSaves(programFolder, {QStringLiteral("zephra.ini")});
}
