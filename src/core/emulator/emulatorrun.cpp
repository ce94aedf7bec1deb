#include <core/emulator/emulatorrun.h>
#include <core/text/keyvaluetokens.h>

namespace {

bool is(const QString& value, const char* name)
{
    return value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

constexpr int kLongestDelaySeconds = 600;

// MAME types the text from a Lua string it writes between single quotes, escaping only the
// quotes: a backslash of the text's own could end that string and run the rest as Lua. The
// text a project gives is typed only when it holds nothing but printable characters and the
// "\n" that stands for Enter.
bool typesAsWritten(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c == 0x7F || c == u'\'')
            return false;
        if (c == u'\\') {
            if (i + 1 >= text.size() || text[i + 1] != u'n')
                return false;
            ++i;
        }
    }
    return true;
}

} // namespace

EmulatorRunKind emulatorRunKind(const QString& outputObject, const QString& fileTypeOnDisk)
{
    const QString object = outputObject.trimmed();
    if (is(object, "multi-origin") || is(object, "one-origin") || is(object, "contiguous"))
        return EmulatorRunKind::DiskBinary;
    if (is(object, "Tokenized BASIC"))
        return EmulatorRunKind::Basic;
    if (is(object, "OS-9 Module"))
        return EmulatorRunKind::Os9Module;
    for (const char* rom : {"4k ROM", "8k ROM", "16k ROM", "32k ROM"})
        if (is(object, rom))
            return EmulatorRunKind::Cartridge;
    if (is(object, "copy")) {
        const QString type = fileTypeOnDisk.trimmed();
        if (is(type, "ASCII BASIC") || is(type, "binary BASIC"))
            return EmulatorRunKind::Basic;
        if (is(type, "binary"))
            return EmulatorRunKind::DiskBinary;
    }
    return EmulatorRunKind::Unknown;
}

QString defaultEmulatorRunCommand(EmulatorRunKind kind)
{
    switch (kind) {
    case EmulatorRunKind::DiskBinary: return QStringLiteral("LOADM\"{name}\":EXEC");
    case EmulatorRunKind::Basic: return QStringLiteral("RUN\"{name}\"");
    default: return {};
    }
}

bool isEmulatorRunDelay(const QString& text)
{
    const std::optional<uint32_t> seconds = parseUnsigned32(text);
    return seconds && *seconds <= kLongestDelaySeconds;
}

EmulatorRun planEmulatorRun(const EmulatorRunInput& input)
{
    EmulatorRun run;
    run.kind = emulatorRunKind(input.output_object, input.file_type_on_disk);
    QString name = input.output_filename.trimmed();
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    const QString quotedName = u'\'' + name + u'\'';

    switch (run.kind) {
    case EmulatorRunKind::Cartridge:
        // A cartridge starts by itself; typing at it would only disturb it.
        run.cartridge = input.output_filename.trimmed();
        return run;
    case EmulatorRunKind::Unknown:
        run.note = quotedName +
            QStringLiteral(" is no program the emulated machine can be told "
                           "to run: nothing is typed.");
        return run;
    default: break;
    }
    if (input.drive < 0) {
        run.note = quotedName +
            QStringLiteral(" is on no mounted disk: nothing is typed. Choose its destination disk "
                           "in the left panel.");
        return run;
    }
    const QString command =
        input.command.isEmpty() ? defaultEmulatorRunCommand(run.kind) : input.command;
    if (command.isEmpty()) {
        run.note = QStringLiteral("Nothing is typed to run ") + quotedName +
            QStringLiteral(": set the project's load command in M.E.S.S. Options.");
        return run;
    }
    // The machine's keyboard has capitals only, and Disk BASIC names a later drive after a colon.
    QString onDisk = name.toUpper();
    if (input.drive > 0)
        onDisk += u':' + QString::number(input.drive);
    QString typed = command;
    typed.replace(QLatin1String("{name}"), onDisk);
    if (!typed.endsWith(QLatin1String("\\n")))
        typed += QLatin1String("\\n");
    if (!typesAsWritten(typed)) {
        run.note = QStringLiteral("The load command '") + command +
            QStringLiteral("' holds a character the emulator would not type as written (a single "
                           "quote, a control character, or a backslash other than \\n for "
                           "Enter): nothing is typed.");
        return run;
    }
    run.autoboot_command = typed;
    run.autoboot_delay = isEmulatorRunDelay(input.delay)
        ? QString::number(*parseUnsigned32(input.delay))
        : QString::number(EmulatorRun::kDefaultDelaySeconds);
    return run;
}
