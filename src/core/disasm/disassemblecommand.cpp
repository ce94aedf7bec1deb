/*
 * Runs the disassembler from command line arguments to source text on a stream. The arguments are
 * read first, then the file is loaded either as a raw image at an origin or as Disk BASIC records,
 * then it is traced or taken wholly as code, and the export is written. Failures on the way put a
 * message on the error stream and return 2, before anything reaches the output stream.
 */
#include <core/disasm/disassemblecommand.h>

#include <core/disasm/decbfile.h>
#include <core/disasm/disassembly.h>
#include <core/disasm/disassemblyfiles.h>

#include <QDir>

namespace {

constexpr char kUsage[] =
    "usage: zephra --disassemble FILE [--org ADDRESS] [--6309] [--decb] [--trace]";

} // namespace

bool isDisassembleCommand(const QStringList& arguments)
{
    // The first argument is the program's own name and is left out of the search.
    return arguments.mid(1).contains(QStringLiteral("--disassemble"));
}

// Reads the base from the prefix: "$C000" and "0xC000" both give 49152. A bare "$", "65536" and
// text that does not start with a digit or a prefix are refused, and *address then keeps its old
// value.
bool parseAddressArgument(const QString& text, quint32* address)
{
    bool ok = false;
    uint value = 0;
    if (text.startsWith('$'))
        value = text.mid(1).toUInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toUInt(&ok, 16);
    else if (!text.isEmpty() && text[0].isDigit())
        value = text.toUInt(&ok, 10);
    if (!ok || value > 0xFFFF)
        return false;
    *address = value;
    return true;
}

int runDisassembleCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QString file;
    quint32 origin = Disassembly::kRawOrigin;
    bool is6309 = false;
    bool decb = false;
    bool trace = false;
    // Returning usage(...) writes the message and the usage line and yields the exit code 2.
    const auto usage = [&err](const QString& what) {
        err << "zephra: " << what << Qt::endl << kUsage << Qt::endl;
        return 2;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--disassemble")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("--disassemble needs a file"));
            file = arguments[++i];
        } else if (argument == QLatin1String("--org")) {
            if (i + 1 >= arguments.size() || !parseAddressArgument(arguments[i + 1], &origin))
                return usage(QStringLiteral("--org needs an address from 0 to 65535 "
                                            "(decimal, $hex or 0xhex)"));
            ++i;
        } else if (argument == QLatin1String("--6309")) {
            is6309 = true;
        } else if (argument == QLatin1String("--decb")) {
            decb = true;
        } else if (argument == QLatin1String("--trace")) {
            trace = true;
        } else if (argument == QLatin1String("--home")) {
            // The value after --home is skipped, so that it is not taken for an unknown argument;
            // the --home=VALUE form is let through by the last test.
            ++i; // the program folder plays no part here
        } else if (!argument.startsWith(QLatin1String("--home="))) {
            return usage(QStringLiteral("unknown argument \"%1\"").arg(argument));
        }
    }

    Disassembly disassembly;
    disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
    QByteArray bytes;
    QString message;
    if (!readWholeFile(file, &bytes, &message)) {
        err << "zephra: " << message << Qt::endl;
        return 2;
    }
    if (decb) {
        QString whatIsWrong;
        const auto image = parseDecbFile(bytes, &whatIsWrong);
        if (!image) {
            err << "zephra: \"" << QDir::toNativeSeparators(file)
                << "\" is not a Disk BASIC binary file: " << whatIsWrong << '.' << Qt::endl;
            return 2;
        }
        // The segments go in before the entry point, because setSegments clears the entry points.
        // The exec address is added without --trace too, so that it gets a label and stands on the
        // end line.
        disassembly.setSegments(image->segments);
        disassembly.addEntryPoint(image->exec);
    } else {
        disassembly.setRaw(bytes, origin);
        if (trace && !bytes.isEmpty())
            disassembly.addEntryPoint(origin);
    }
    disassembly.setCpu(is6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
    if (trace) {
        disassembly.trace();
    } else {
        // Without a trace nothing has been marked yet, so the whole image is marked as code before
        // rescan divides it into rows.
        disassembly.setAllCode(true);
        disassembly.rescan();
    }
    const QString source = disassembly.exportSource(&message, QStringLiteral("\n"));
    // A null text means failure; a successful export holds at least its end line.
    if (source.isNull()) {
        err << "zephra: \"" << QDir::toNativeSeparators(file) << "\": " << message << Qt::endl;
        return 2;
    }
    out << source;
    out.flush();
    return 0;
}
