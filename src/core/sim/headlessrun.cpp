/*
 * Carries out a --run request: builds a project, loads one component's output into the simulated
 * machine, runs it and prints how it ended. Control goes from runHeadlessRun through
 * parseRunArguments to buildProjectThen, whose callback, runComponent, chooses the component,
 * checks its output file, runs it and prints what runReport makes of the machine. Complaints go to
 * standard error and the report to standard output, so the two can be redirected apart. The
 * outcome comes back as a RunExit value.
 */
#include <core/sim/headlessrun.h>

#include <core/build/headlessbuild.h>
#include <core/sim/programimage.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

void complain(const QString& text)
{
    const QByteArray bytes = "zephra: " + text.toLocal8Bit() + "\n";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// Adds no line end, so the text must bring its own. The flush puts it out at once even when
// standard output is a pipe, which would otherwise be buffered.
void say(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The mask keeps the low byte, so the result has two digits for any value: 5 gives 05 and $1FF
// gives FF.
QString hex2(unsigned value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString hex4plain(unsigned value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Goes from bit 7 down and puts a dash for a clear flag, so the positions stay fixed: $54 gives
// -F-I-Z--.
QString flagsText(std::uint8_t cc)
{
    static const char kNames[] = "EFHINZVC";
    QString text;
    for (int bit = 0; bit < 8; ++bit)
        text += (cc & (0x80 >> bit)) ? QLatin1Char(kNames[bit]) : QLatin1Char('-');
    return text;
}

// The program ended by itself. Any other reason, the cycle limit included, makes the run count as
// Failed.
bool isCompleteRunStop(sim::StopReason reason)
{
    return reason == sim::StopReason::Returned || reason == sim::StopReason::Swi;
}

// NotBuilt is returned while there is no usable output file; once its bytes are read, what keeps
// the program from running or finishing is Failed.
int runComponent(const BuiltProject& project, const HeadlessRunOptions& options)
{
    const BuiltComponent* chosen = nullptr;
    for (const BuiltComponent& component : project.components) {
        // Without a name the first assembled component is taken. A name may be the component's own
        // or its output's file name, in any case, and the first match wins.
        const bool named = options.component.isEmpty()
            ? component.assembled
            : component.name.compare(options.component, Qt::CaseInsensitive) == 0 ||
                QFileInfo(component.outputPath)
                        .fileName()
                        .compare(options.component, Qt::CaseInsensitive) == 0;
        if (named) {
            chosen = &component;
            break;
        }
    }
    if (!chosen) {
        complain(options.component.isEmpty()
                ? QStringLiteral("the project has no assembled component to run")
                : QStringLiteral("the project has no component '%1'").arg(options.component));
        return RunExit::NotBuilt;
    }
    if (chosen->outputPath.isEmpty()) {
        complain(QStringLiteral("'%1' has no output file to run").arg(chosen->name));
        return RunExit::NotBuilt;
    }
    // An assembler that failed may leave an older output behind: running it
    // would show results the source no longer gives.
    const QFileInfo output(chosen->outputPath);
    // The time test covers assembled components alone. Its two seconds of slack allow for file
    // systems with coarse time stamps: with a build started at 12:00:10, an output of 12:00:08
    // passes and one of 12:00:07 is refused.
    if (chosen->hasErrors || !output.isFile() ||
        (chosen->assembled && output.lastModified() < project.started.addSecs(-2))) {
        complain(
            QStringLiteral("'%1' was not built without errors: nothing to run").arg(chosen->name));
        return RunExit::NotBuilt;
    }
    QFile file(chosen->outputPath);
    if (!file.open(QIODevice::ReadOnly)) {
        complain(QStringLiteral("cannot read the output file '%1'").arg(chosen->outputPath));
        return RunExit::NotBuilt;
    }
    const QByteArray bytes = file.readAll();
    const ProgramImageFormat::Kind kind = programImageKind(chosen->outputObject);
    quint16 loadAddress = kRomAddress;
    // --load overrides the default for every kind of image; a raw one must have it, as its bytes
    // say nothing of where they belong.
    if (options.load)
        loadAddress = *options.load;
    else if (kind == ProgramImageFormat::Kind::Raw) {
        complain(
            QStringLiteral("a contiguous binary has no load address: give it with --load ADDRESS"));
        return RunExit::Failed;
    }
    QString fault;
    const std::optional<ProgramImage> image = readProgramImage(bytes, kind, loadAddress, &fault);
    if (!image) {
        complain(QStringLiteral("cannot load '%1': %2").arg(chosen->outputPath, fault));
        return RunExit::Failed;
    }
    if (!image->exec) {
        complain(QStringLiteral("'%1' names no exec address").arg(chosen->outputPath));
        return RunExit::Failed;
    }
    // A target CPU text without 6309 in it, an empty one too, runs as a 6809.
    const cpu::Cpu kindOfCpu =
        chosen->targetCpu.contains(QLatin1String("6309")) ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
    sim::Machine machine(kindOfCpu);
    for (const ImageSegment& segment : image->segments)
        machine.load(quint16(segment.address), segment.bytes);
    machine.prepareCall(*image->exec);
    // The keys are queued before the run, since the whole run is one call and nothing can be typed
    // during it.
    machine.typeKeys(options.keys);
    say(QStringLiteral("\n* RUN %1 at %2 *\n")
            .arg(QFileInfo(chosen->sourcePath).fileName(), sim::hex4(*image->exec)));
    sim::Stop stop = machine.run(options.cycles);
    // No stop reason means the cycles ran out. Naming it here gives the report a message to print
    // and makes the exit code Failed.
    if (stop.reason == sim::StopReason::None)
        stop = {sim::StopReason::CycleLimit,
            QStringLiteral("cycle limit of %1 reached").arg(options.cycles)};
    say(runReport(machine, stop, options));
    return isCompleteRunStop(stop.reason) ? RunExit::Finished : RunExit::Failed;
}

} // namespace

bool isRunRequest(int argc, const char* const* argv)
{
    // Starts at 1 to pass over the program name. The six characters compared include the equals
    // sign, so a longer option that merely begins with --run does not match.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--run") == 0 || std::strncmp(argv[i], "--run=", 6) == 0)
            return true;
    return false;
}

// Takes off one hex marker, then converts the rest: $400, 0x400 and 400h give 1024, while 400
// stays 400. Hex digits without a marker, such as FF, give nothing, as do an empty text and a
// number too large for 64 bits.
std::optional<quint64> parseRunNumber(const QString& text)
{
    QString digits = text.trimmed();
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        digits = digits.mid(1);
        base = 16;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    } else if (digits.endsWith(QLatin1Char('h'), Qt::CaseInsensitive)) {
        digits.chop(1);
        base = 16;
    }
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, base);
    if (!ok || digits.isEmpty())
        return std::nullopt;
    return value;
}

// An option given twice keeps its last value, while the warnings add up. The first fault ends the
// parsing.
std::optional<HeadlessRunOptions> parseRunArguments(const QStringList& arguments, QString* fault)
{
    HeadlessRunOptions options;
    // An option that takes a value but ends the line is named as such, not
    // taken for an unknown argument.
    bool missingValue = false;
    // Accepts "--name value" and "--name=value". The first form moves i on to the value, so that
    // the loop does not read it again as an option. False means either another option or a missing
    // value; missingValue tells the two apart.
    auto value = [&](qsizetype& i, const QString& name, QString& out) {
        const QString& argument = arguments[i];
        if (argument == name) {
            if (i + 1 >= arguments.size()) {
                missingValue = true;
                return false;
            }
            out = arguments[++i];
            return true;
        }
        if (argument.startsWith(name + QLatin1Char('='))) {
            out = argument.mid(name.size() + 1);
            return true;
        }
        return false;
    };
    auto failed = [&](const QString& text) {
        if (fault)
            *fault = text;
        return std::nullopt;
    };
    // A plain number is decimal; one written with a leading zero (0400) was most likely meant
    // as hex, as the CoCo's addresses are written in its books.
    auto warnLeadingZero = [&](const QString& option, const QString& number) {
        // Only warns: the number is still used as decimal. For 0400 the text says decimal 400
        // ($0190) and offers $0400 or 0400h. A lone 0 and numbers with a hex marker pass without a
        // warning.
        const QString digits = number.trimmed();
        bool decimal = false;
        const quint64 value = digits.toULongLong(&decimal, 10);
        if (!decimal || digits.size() < 2 || !digits.startsWith(QLatin1Char('0')))
            return;
        const QString hex = QString::number(value, 16).toUpper().rightJustified(4, u'0');
        options.warnings << QStringLiteral("%1: '%2' is the decimal number %3 ($%4); write $%2 "
                                           "or %2h for hex")
                                .arg(option, digits, QString::number(value), hex);
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString text;
        if (value(i, QStringLiteral("--run"), text)) {
            options.projectFile = text;
        } else if (value(i, QStringLiteral("--home"), text)) {
            options.home = text;
        } else if (value(i, QStringLiteral("--component"), text)) {
            options.component = text;
        } else if (value(i, QStringLiteral("--cycles"), text)) {
            const auto cycles = parseRunNumber(text);
            if (!cycles || *cycles == 0)
                return failed(
                    QStringLiteral("--cycles needs a positive number, not '%1'").arg(text));
            options.cycles = *cycles;
        } else if (value(i, QStringLiteral("--dump"), text)) {
            warnLeadingZero(QStringLiteral("--dump"), text.section(QLatin1Char(':'), 0, 0));
            const auto address = parseRunNumber(text.section(QLatin1Char(':'), 0, 0));
            const auto length = parseRunNumber(text.section(QLatin1Char(':'), 1));
            // Both numbers are limited before they are added below, so the sum cannot overflow.
            // $FFF0:16 ends exactly at $FFFF and passes; $FFF0:17 does not.
            if (!text.contains(QLatin1Char(':')) || !address || !length || *address > 0xFFFF ||
                *length == 0 || *length > 0x10000)
                return failed(
                    QStringLiteral("--dump needs ADDRESS:LENGTH inside 64 KB, not '%1'").arg(text));
            // The memory ends at $FFFF: a range past it would show $0000 on as if it followed.
            if (*address + *length > 0x10000)
                return failed(
                    QStringLiteral("--dump '%1' runs past $FFFF, where the memory ends").arg(text));
            // The length is kept as an int because a dump of the whole memory, 65536 bytes, does
            // not fit in 16 bits.
            options.dump = std::make_pair(quint16(*address), int(*length));
        } else if (value(i, QStringLiteral("--load"), text)) {
            warnLeadingZero(QStringLiteral("--load"), text);
            const auto address = parseRunNumber(text);
            if (!address || *address > 0xFFFF)
                return failed(
                    QStringLiteral("--load needs an address of 64 KB, not '%1'").arg(text));
            options.load = quint16(*address);
        } else if (value(i, QStringLiteral("--keys"), text)) {
            // Enter is typed as \r, the CoCo's end of line.
            options.keys = text.toLatin1().replace("\\r", "\r");
        } else if (argument == QLatin1String("--screen")) {
            options.screen = true;
        } else if (missingValue) {
            return failed(QStringLiteral("%1 needs a value").arg(argument));
        } else {
            return failed(QStringLiteral("unknown argument '%1'").arg(argument));
        }
    }
    // Catches a missing --run as well as an empty "--run=".
    if (options.projectFile.isEmpty())
        return failed(QStringLiteral("--run needs a project file"));
    return options;
}

QString runReport(
    const sim::Machine& machine, const sim::Stop& stop, const HeadlessRunOptions& options)
{
    const sim::Registers& r = machine.processor().registers();
    QString text =
        QStringLiteral("Stopped: %1 after %2 cycles\n").arg(stop.message).arg(machine.cycles());
    // The first arg call fills %1 to %9 and the second the two left over, %10 and %11.
    text += QStringLiteral("PC=%1 A=%2 B=%3 D=%4 X=%5 Y=%6 U=%7 S=%8 DP=%9 CC=%10 (%11)")
                .arg(hex4plain(r.pc), hex2(r.a), hex2(r.b), hex4plain(r.d()), hex4plain(r.x),
                    hex4plain(r.y), hex4plain(r.u), hex4plain(r.s), hex2(r.dp))
                .arg(hex2(r.cc), flagsText(r.cc));
    if (machine.processor().kind() == cpu::Cpu::H6309)
        text += QStringLiteral(" E=%1 F=%2 W=%3 V=%4 MD=%5")
                    .arg(hex2(r.e), hex2(r.f), hex4plain(r.w()), hex4plain(r.v), hex2(r.md));
    text += QLatin1Char('\n');
    if (options.dump) {
        const auto [start, length] = *options.dump;
        text += QStringLiteral("Memory %1, %2 bytes:\n").arg(sim::hex4(start)).arg(length);
        for (int offset = 0; offset < length; offset += 16) {
            const quint16 line = quint16(start + offset);
            text += hex4plain(line) + QLatin1Char(':');
            for (int k = 0; k < 16 && offset + k < length; ++k)
                text += QLatin1Char(' ') + hex2(machine.memory()[quint16(line + k)]);
            text += QLatin1Char('\n');
        }
    }
    if (options.screen) {
        // A graphics mode's bytes read as text would be noise: say what the screen shows.
        const sim::VideoMode mode = machine.videoMode();
        // A negative pmode() means that no PMODE number fits, so the VDG's own mode number is
        // named instead.
        if (mode.graphics) {
            const QString name = mode.pmode() >= 0
                ? QStringLiteral("PMODE %1").arg(mode.pmode())
                : QStringLiteral("VDG graphics mode %1").arg(mode.vdgMode);
            text += QStringLiteral("Screen: %1, %2 x %3 in %4 colours, at %5 (not shown as text)\n")
                        .arg(name)
                        .arg(mode.width())
                        .arg(mode.height())
                        .arg(mode.bitsPerPixel() == 1 ? 2 : 4)
                        .arg(sim::hex4(mode.start));
        } else {
            text += QStringLiteral("Screen:\n");
            text += machine.screenText();
        }
    }
    return text;
}

int runHeadlessRun(const QStringList& arguments, const QString& homeFromEnvironment)
{
    QString fault;
    std::optional<HeadlessRunOptions> options = parseRunArguments(arguments, &fault);
    if (!options) {
        complain(fault);
        return RunExit::NotBuilt;
    }
    // Warnings are printed once the whole line has parsed; after a fault only the fault is told.
    for (const QString& warning : options->warnings)
        complain(warning);
    // A folder given with --home goes before the one from the environment.
    if (options->home.isEmpty())
        options->home = homeFromEnvironment;
    if (!QFileInfo(options->projectFile).isFile()) {
        complain(QStringLiteral("cannot read the project file '%1'").arg(options->projectFile));
        return RunExit::NotBuilt;
    }
    HeadlessBuildOptions build;
    build.projectFile = options->projectFile;
    build.home = options->home;
    build.launch = false;
    // The callback holds references to the local options, so it must be called before this
    // function returns.
    return buildProjectThen(
        build, [&](const BuiltProject& project) { return runComponent(project, *options); });
}
