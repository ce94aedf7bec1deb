/*
 * Composes the command line that runs an assembler on one component. AsmCommandInput::fromState
 * gathers the component's and the user's choices, compose joins the chosen switches and fills them
 * into the profile's template, and makeAsmCommand prints the command to the host. compose reports
 * a missing profile or an overlong text by throwing; makeAsmCommand turns that into a message and
 * an empty command. The macros are filled one after another, and text put in for one is closed to
 * those that follow.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1String>
#include <core/build/componentoutput.h>
#include <core/build/makeasmcommand.h>
#include <core/files/confinedpath.h>
#include <core/host/host.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>
#include <stdexcept>
#include <vector>

namespace {

using P = AssemblerProfile;

// field is a pointer to a member of AssemblerProfile, so one table serves every profile and a new
// kind of output needs only a new row.
struct OutputSwitch {
    QLatin1String object;
    QString AssemblerProfile::*field;
};

// The output object list's assembled entries and the switch each selects.
const OutputSwitch kOutputSwitches[] = {
    {QLatin1String("multi-origin"), &P::asm_multi_record},
    {QLatin1String("one-origin"), &P::asm_single_record},
    {QLatin1String("contiguous"), &P::asm_contiguous},
    {QLatin1String("S-Record"), &P::asm_srecord},
    {QLatin1String("OS-9 Module"), &P::asm_os9_output},
    {QLatin1String("4k ROM"), &P::asm_4k_rom},
    {QLatin1String("8k ROM"), &P::asm_8k_rom},
    {QLatin1String("16k ROM"), &P::asm_16k_rom},
    {QLatin1String("32k ROM"), &P::asm_32k_rom},
    {QLatin1String("64k ROM"), &P::asm_64k_rom},
    {QLatin1String("128k ROM"), &P::asm_128k_rom},
    {QLatin1String("256k ROM"), &P::asm_256k_rom},
};

void appendSwitch(QString& options, const QString& text)
{
    if (!text.isEmpty())
        options += QLatin1Char(' ') + text;
}

// The template while it is filled: the profile's own text and the text put
// in for macros, kept apart so that no macro is looked for inside a
// replacement (a custom option or a file name holding "${...}" stays as typed).
class TemplateFill {
public:
    explicit TemplateFill(const QString& text) { m_parts.push_back({text, false}); }

    // A file name with a blank in it is put in double quotes, unless the
    // template quotes the macro itself: the command line is split into words
    // at blanks, and the profile file cannot hold a quote in a template.
    void replaceName(QLatin1String macro, const QString& name)
    {
        m_quoteBlanks = name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('\t'));
        replace(macro, name);
        // Lowered again because replace also puts in the options, which are several words and must
        // not be quoted as one.
        m_quoteBlanks = false;
    }

    // Splits the template at each place the macro is found. With "${asm_options}
    // ${asm_sourcefilename}" and the name "my file.asm", the parts become "${asm_options} ", the
    // quoted name marked as inserted, and an empty rest. A later call for the options then
    // searches the first and last part only.
    void replace(QLatin1String macro, const QString& replacement)
    {
        std::size_t i = 0;
        while (i < m_parts.size()) {
            Part& part = m_parts[i];
            const qsizetype at = part.inserted ? -1 : part.text.indexOf(macro);
            if (at < 0) {
                ++i;
                continue;
            }
            if (replacement.isEmpty()) {
                // The text closes over the gap and is searched again from there.
                part.text.remove(at, macro.size());
            } else {
                // The rest is copied out before the part is cut short. After the insert below,
                // part must not be used any more, since the vector may have moved its elements.
                const QString after = part.text.mid(at + macro.size());
                const bool quote = m_quoteBlanks &&
                    !(at > 0 && part.text[at - 1] == QLatin1Char('"') &&
                        after.startsWith(QLatin1Char('"')));
                part.text.truncate(at);
                const QString text =
                    quote ? QLatin1Char('"') + replacement + QLatin1Char('"') : replacement;
                m_parts.insert(
                    m_parts.begin() + qsizetype(i) + 1, {Part{text, true}, Part{after, false}});
                // Steps over the inserted text to the rest behind it, where the macro may occur
                // again.
                i += 2;
            }
            // Checked after every replacement, so a text that is too long in between fails even if
            // a later, empty macro would have shortened it.
            checkCapacity();
        }
    }

    QString text() const
    {
        QString all;
        for (const Part& part : m_parts)
            all += part.text;
        return all;
    }

private:
    struct Part {
        QString text;
        bool inserted;
    };

    void checkCapacity() const
    {
        qsizetype length = 0;
        for (const Part& part : m_parts)
            length += part.text.size();
        if (length > AsmCommandCapacity::kCommand - 1)
            throw CapacityFault();
    }

    std::vector<Part> m_parts;
    bool m_quoteBlanks = false;
};

AsmCommand compose(const AsmCommandInput& input, const AssemblerProfiles& profiles, QChar separator)
{
    AsmCommand result;
    result.slot = profiles.find(input.assemblerName);
    if (result.slot < 0)
        throw std::runtime_error("no profile of that name");
    const AssemblerProfile& profile = profiles.slot(result.slot);

    const QString program = assemblerProgramPath(
        profile.folder, profile.asm_path, QCoreApplication::applicationDirPath(), separator);
    copyBounded(result.programPath, program, AsmCommandCapacity::kProgramPath);

    const QString outputFile = componentOutputPath(input.outputFilename, separator);

    QString options;
    // Listing, symbols and quiet mode have a switch for off as well; debug and error export add
    // nothing when they are off.
    appendSwitch(options, input.listing ? profile.asm_listing_on : profile.asm_listing_off);
    appendSwitch(
        options, input.symbols ? profile.asm_symbolslisting_on : profile.asm_symbolslisting_off);
    appendSwitch(options, input.quiet ? profile.asm_quiet_mode_on : profile.asm_quiet_mode_off);
    appendSwitch(options, input.debug ? profile.asm_debug_mode_on : QString());
    appendSwitch(options, input.exportErrors ? profile.asm_report_errors : QString());
    // The output switch keeps its blank even when empty, as custom options
    // after it have always been written.
    options += QLatin1Char(' ') + outputObjectSwitch(profile, input.outputObject);
    appendSwitch(options, input.customOptions);
    // The text is built in its buffer before it is trimmed.
    if (options.size() > AsmCommandCapacity::kOptions - 1)
        throw CapacityFault();
    // Takes off the blank each switch was given in front and one left by an empty output switch: "
    // -l " becomes "-l".
    const QString trimmedOptions = trimBlanks(options);

    TemplateFill fill(profile.asm_format);
    fill.replaceName(QLatin1String("${asm_sourcefilename}"), input.sourceFileName);
    // The closing brace belongs to the macro, so this does not match the beginning of
    // "${asm_outfilenames}", which is emptied below.
    fill.replaceName(QLatin1String("${asm_outfilename}"), outputFile);
    fill.replace(QLatin1String("${asm_options}"), trimmedOptions);
    fill.replace(QLatin1String("${asm_outfilenames}"), QString());
    fill.replace(QLatin1String("${link_outfilename}"), QString());
    // A multi-CPU assembler's profile places the target CPU's switch itself.
    fill.replace(QLatin1String("${asm_cpu_option}"), input.cpuOption);
    // Emptied macros can leave blanks at either end; those left in the middle stay.
    result.command = trimBlanks(fill.text());
    result.ok = true;
    return result;
}

} // namespace

// Output, custom options and CPU option come from state.current, whatever name is passed in, so
// the component to be assembled has to be the current one before this is called.
AsmCommandInput AsmCommandInput::fromState(
    const ProgramState& state, const QString& sourceFileName, const QString& assemblerName)
{
    AsmCommandInput input;
    input.sourceFileName = sourceFileName;
    input.assemblerName = assemblerName;
    input.outputFilename = state.current.output_filename;
    input.outputObject = state.current.output_object;
    input.customOptions = state.current.custom_options;
    input.cpuOption = state.current.cpu_option;
    input.listing = state.settings.asm_listing;
    input.symbols = state.settings.asm_symbols_listing;
    input.quiet = state.settings.asm_quiet_mode;
    input.debug = state.settings.asm_debug_mode;
    input.exportErrors = state.settings.asm_export_errors;
    return input;
}

AsmCommand makeAsmCommand(
    const AsmCommandInput& input, const AssemblerProfiles& profiles, Host& host, QChar separator)
{
    AsmCommand result;
    try {
        result = compose(input, profiles, separator);
    } catch (const std::exception&) {
        // The slot is looked up again because the exception lost it. It lets the caller tell an
        // unknown profile, below 0, from a command that could not be composed.
        const int slot = profiles.find(input.assemblerName);
        result = AsmCommand();
        result.slot = slot;
        host.message(QStringLiteral("Oh oh..."),
            QStringLiteral("There was a problem in MakeAsmCommand()."), Host::Icon::Exclamation);
    }
    // Also reached after a failure, when the command is empty and only line ends are printed.
    host.print(QByteArray("\r\n") + fileBytesOfText(result.command) + "\r\n");
    return result;
}

AsmCommand makeAsmCommand(const ProgramState& state, Host& host, const QString& sourceFileName,
    const QString& assemblerName, QChar separator)
{
    return makeAsmCommand(AsmCommandInput::fromState(state, sourceFileName, assemblerName),
        state.profiles, host, separator);
}

// Takes off blanks and tabs only, so line ends stay, unlike with QString::trimmed. Text of nothing
// but blanks gives an empty string.
QString trimBlanks(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The whole name has to match, in any letter case. An unknown or empty output object gets the
// multi-origin switch.
QString outputObjectSwitch(const AssemblerProfile& profile, const QString& outputObject)
{
    for (const OutputSwitch& entry : kOutputSwitches)
        if (outputObject.compare(entry.object, Qt::CaseInsensitive) == 0)
            return profile.*entry.field;
    return profile.asm_multi_record;
}

// Cuts at the first period, not the last: "game.v2.asm" gives "game.s19" for S-Record and
// "game.bin" otherwise. A name with no period, or one that begins with it, gives an empty string.
QString defaultOutputFilename(const QString& sourceFileName, const QString& outputObject)
{
    const qsizetype period = sourceFileName.indexOf(QLatin1Char('.'));
    if (period <= 0)
        return QString();
    const bool srecord = outputObject.startsWith(QLatin1String("s-rec"), Qt::CaseInsensitive);
    return sourceFileName.left(period) + (srecord ? QLatin1String(".s19") : QLatin1String(".bin"));
}

// The rule follows the separator passed in, not the system this runs on. With a backslash
// "C:\as.exe" is absolute, while "\as.exe" and "C:/as.exe" are not.
bool isAbsoluteProgramPath(const QString& path, QChar separator)
{
    if (separator == QLatin1Char('\\'))
        return path.size() >= 3 && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('\\');
    return path.startsWith(separator);
}

// An absolute path is returned as it is. Otherwise a file in the profile's folder comes first,
// then an executable of that name in the program folder. When neither exists the path in the
// profile's folder is returned all the same, so the result is not proof that the file is there.
QString assemblerProgramPath(const QString& profileFolder, const QString& asmPath,
    const QString& programFolder, QChar separator)
{
    if (isAbsoluteProgramPath(asmPath, separator))
        return asmPath;
    const QString inProfile = profileFolder + separator + asmPath;
    // Only a bare name, and only where the separator is this system's: the
    // look-up is on this system's files.
    const bool bare =
        !asmPath.isEmpty() && !asmPath.contains(separator) && !asmPath.contains(QLatin1Char('/'));
    if (!bare || separator != QDir::separator() || programFolder.isEmpty() ||
        QFileInfo(inProfile).isFile())
        return inProfile;
    const QString beside = QDir::toNativeSeparators(programFolder) + separator + asmPath;
    const QFileInfo found(beside);
    return found.isFile() && found.isExecutable() ? beside : inProfile;
}
