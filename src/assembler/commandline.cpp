#include "commandline.h"

#include "expression.h"
#include "operandtext.h"

namespace zasm {

namespace {

// Takes the place of the symbol table while a -D value is evaluated: the source has not been read
// yet, and names from earlier -D options are not seen either. The location counter is 0, so '*' in
// such a value counts as 0.
class NoSymbols : public SymbolContext {
public:
    Lookup lookupSymbol(std::string_view) override { return {}; }
    int64_t locationCounter() const override { return 0; }
};

} // namespace

// Compares without regard to case, so DECB and decb are the same. The ROM and one-record formats
// have no name here and are reached only by their own options.
std::optional<OutputFormat> outputFormatNamed(std::string_view name)
{
    // LWASM's names for the forms zasm09 makes.
    std::string lowered(name);
    for (char& ch : lowered)
        ch = lowerChar(ch);
    if (lowered == "decb")
        return OutputFormat::DiskBasic;
    if (lowered == "raw")
        return OutputFormat::Raw;
    if (lowered == "srec")
        return OutputFormat::SRecord;
    if (lowered == "os9")
        return OutputFormat::Os9Module;
    return std::nullopt;
}

// Cuts at the last dot only if it belongs to the file name and does not begin it. With .bin,
// src/game.asm gives src/game.bin; src.d/game gives src.d/game.bin, as its dot lies before the
// slash; and src/.asm keeps its leading dot and becomes src/.asm.bin. Both kinds of slash count.
std::string replaceExtension(const std::string& path, const std::string& extension)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos &&
        (slash == std::string::npos || dot > slash) &&
        dot != (slash == std::string::npos ? 0 : slash + 1);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    CommandLine& c = parsed.line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        std::string name = a;
        std::string value;
        bool hasValue = false;
        // Only long options are split here, at the first '=': --define=SIZE=4 gives the name
        // --define and the value SIZE=4. A short option such as -DSIZE=4 stays whole, as its '='
        // may belong to the value.
        if (a.rfind("--", 0) == 0) {
            if (const size_t eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                hasValue = true;
            }
        }
        // Options that need a value take it after '=', glued on (-Ifolder) or as the next word.
        auto takeValue = [&](const std::string& shortName) -> bool {
            if (hasValue)
                return true;
            // Finds a value glued to a two-character option and drops one '=' before it: -oa.bin
            // and -o=a.bin both give a.bin. A long spelling such as --output fails the prefix test
            // against -o and goes on to the next word.
            if (a.size() > shortName.size() && a.rfind(shortName, 0) == 0 &&
                shortName.size() == 2) {
                value = a.substr(2);
                if (!value.empty() && value[0] == '=')
                    value.erase(0, 1);
                return true;
            }
            if (i + 1 < arguments.size()) {
                // The next word is taken as it stands, even with a leading dash, and i moves on so
                // that the loop does not read it again as an option or the source.
                value = arguments[++i];
                return true;
            }
            parsed.error = "'" + a + "' needs a value";
            return false;
        };
        // LWASM glues its values to the short options: -fdecb, -pname, -lfile.
        const bool glued = a.size() > 2 && a[0] == '-' && a[1] != '-';
        if (name == "--help" || name == "-h" || name == "-?") {
            c.help = true;
        } else if (name == "--version") {
            c.version = true;
        } else if (name == "-o" || name == "--output" || (a.rfind("-o", 0) == 0 && a.size() > 2)) {
            if (!takeValue("-o"))
                return parsed;
            c.output = value;
        } else if (name == "--compat") {
            if (!takeValue("--compat"))
                return parsed;
            const auto dialect = dialectNamed(value);
            if (!dialect) {
                parsed.error = "unknown dialect '" + value + "': use zasm09, lwasm, asm6809 or a09";
                return parsed;
            }
            c.dialect = *dialect;
        } else if (name == "--pragma" || name == "-p" || (glued && a[1] == 'p')) {
            if (!takeValue("-p"))
                return parsed;
            // Kept as written: the names are looked up only when the run starts, where an unknown
            // one gives a warning and not an error.
            c.pragmaLists.push_back(value);
        } else if (name == "--format" || name == "-f" || (glued && a[1] == 'f')) {
            if (!takeValue("-f"))
                return parsed;
            const auto format = outputFormatNamed(value);
            if (!format) {
                parsed.error =
                    "output format '" + value + "' is not made here: use decb, raw, srec or os9";
                return parsed;
            }
            c.outputRequest.format = *format;
        } else if (name == "-b") {
            c.outputRequest.format = OutputFormat::DiskBasic;
        } else if (name == "-r") {
            c.outputRequest.format = OutputFormat::Raw;
        } else if (name == "--decb") {
            c.outputRequest.format = OutputFormat::DiskBasic;
        } else if (name == "--decb-single") {
            c.outputRequest.format = OutputFormat::DiskBasicOneOrigin;
        } else if (name == "--raw") {
            c.outputRequest.format = OutputFormat::Raw;
        } else if (name == "--srec") {
            c.outputRequest.format = OutputFormat::SRecord;
        } else if (name == "--os9") {
            c.outputRequest.format = OutputFormat::Os9Module;
        } else if (name == "--rom") {
            if (!takeValue("--rom"))
                return parsed;
            std::string k = value;
            if (!k.empty() && (k.back() == 'k' || k.back() == 'K'))
                k.pop_back();
            const std::string sizes[] = {"4", "8", "16", "32", "64", "128", "256"};
            bool ok = false;
            // The text, less one trailing k or K, must equal a listed size, so 12 and 032 are
            // refused and the stoul below always meets a small plain number: 32k becomes 32 and
            // then 32768 bytes.
            for (const std::string& s : sizes)
                ok = ok || s == k;
            if (!ok) {
                parsed.error = "ROM size '" + value + "': use 4, 8, 16, 32, 64, 128 or 256";
                return parsed;
            }
            c.outputRequest.format = OutputFormat::Rom;
            c.outputRequest.romSize = static_cast<uint32_t>(std::stoul(k)) * 1024;
        } else if (name == "--6309" || name == "-6309" || name == "-3") {
            c.cpu6309 = true;
        } else if (name == "--6809" || name == "-6809" || name == "-9") {
            c.cpu6309 = false;
        } else if (name == "-l" || name == "--list" || (glued && a[1] == 'l')) {
            c.listing = true;
            // The next word is never taken as the file, so in '-l game.asm' it stays the source.
            // -lout.lst and -l=out.lst both give out.lst; an empty name lets the run derive one
            // from the output.
            c.listingFile = glued ? a.substr(a[2] == '=' ? 3 : 2) : value;
        } else if (name == "--cycles") {
            // Turns the listing on as well but leaves listingFile alone, so a name given by an
            // earlier --list is kept.
            c.listing = true;
            c.listingCycles = true;
        } else if (name == "-s" || name == "--symbols") {
            c.symbols = true;
            c.symbolsFile = value;
        } else if (name == "-e" || name == "--errors") {
            c.reportErrors = true;
            // Without a value the name already in the field stays: unlike the listing's, an empty
            // errorsFile is not replaced by a derived name during the run.
            if (hasValue)
                c.errorsFile = value;
        } else if (name == "-q" || name == "--quiet") {
            c.quiet = true;
        } else if (name == "-I" || name == "--include" || name == "--includedir" ||
            (a.rfind("-I", 0) == 0 && a.size() > 2)) {
            if (!takeValue("-I"))
                return parsed;
            c.includeFolders.push_back(value);
        } else if (name == "-D" || name == "--define" || (a.rfind("-D", 0) == 0 && a.size() > 2)) {
            if (!takeValue("-D"))
                return parsed;
            std::string symbol = value;
            // A bare name counts as 1, so -DDEBUG defines DEBUG as 1. For -DSIZE=$20+1 the symbol
            // is SIZE, the text $20+1 and the number 33.
            int64_t number = 1;
            if (const size_t eq = value.find('='); eq != std::string::npos) {
                symbol = value.substr(0, eq);
                NoSymbols none;
                size_t used = 0;
                const std::string text = value.substr(eq + 1);
                const ExpressionResult r = evaluateExpression(text, none, &used);
                // The value must be one whole expression with a known result: text left over after
                // it is refused just like a fault inside it.
                if (!r.error.empty() || used != text.size() || !r.known) {
                    parsed.error = "the value of '" + symbol + "' is no number: " + text;
                    return parsed;
                }
                number = r.value;
            }
            // Catches an empty name, as from '-D =5', before its first character is looked at.
            if (symbol.empty() || !isSymbolStart(symbol[0])) {
                parsed.error = "'" + symbol + "' is no symbol name";
                return parsed;
            }
            c.defines.emplace_back(symbol, number);
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            // Reached by any other word with a leading dash; a lone '-' passes on and counts as a
            // source name.
            parsed.error = "unknown option '" + a + "' (see --help)";
            return parsed;
        } else if (c.source.empty()) {
            c.source = a;
        } else {
            parsed.error = "only one source file can be assembled at a time ('" + c.source +
                "' and '" + a + "')";
            return parsed;
        }
    }
    // No source is needed for --help or --version, which end the run before it is used.
    if (!c.help && !c.version && c.source.empty())
        parsed.error = "no source file given (see --help)";
    return parsed;
}

const char* helpText()
{
    // A raw string, so quotes and backslashes such as \1 need no escape; a closing parenthesis
    // directly followed by a double quote would end it early. The percent signs are harmless
    // because runAssembler prints it with fputs and not as a printf format. The options and
    // defaults described here must be kept in step with parseCommandLine by hand.
    return R"(Usage: zasm09 [options] SOURCE

Assembles a 6809 (or 6309) source file into a CoCo program.

Output (one of):
  --decb               Disk BASIC LOADM binary, one record per origin (the default)
  --decb-single        Disk BASIC LOADM binary, one record from the lowest to the
                       highest address, gaps filled with $00
  --raw                the bytes from the lowest to the highest address, gaps $00
  --srec               Motorola S-records (S0 header, S1 data, S9 exec address)
  --rom=SIZE           ROM image of 4, 8, 16, 32, 64, 128 or 256 k, padded with $FF,
                       starting at the ROM-sized boundary below the first address
  --os9                OS-9 module; the source frames it with mod ... emod, the
                       assembler writes the header parity and the CRC
  -f, --format=NAME    LWASM's names for these: decb, raw, srec, os9 (-b is decb,
                       -r raw)
  -o, --output=FILE    output file (default: SOURCE with .bin, .s19 for --srec)

Processor:
  --6809               the 6809 instruction set (the default)
  --6309               the 6309 instructions and registers as well
  (-9 and -3 are the same, as LWASM spells them)

Dialect:
  --compat=NAME        read the source by the rules of another assembler: zasm09
                       (the default), lwasm, asm6809 or a09
  -p, --pragma=LIST    LWASM's pragmas, comma-separated, applied over those of the
                       dialect: forwardrefmax, index0tonone, symbolcase,
                       newsource, dollarlocal, condundefzero, autobranchlength,
                       pcaspcr, undefextern; "no" before a name turns it off
                       (nosymbolcase); an unknown name gets a warning

Reports:
  -l, --list[=FILE]    listing (default: OUTPUT with .lst; -lFILE as LWASM has it)
  --cycles             the listing, with each instruction's cycles in brackets after
                       its bytes: [5], [5/6] where a taken branch or RTI's entire
                       state takes more, [6+3n] for TFM's n bytes (6309 native
                       counts with --6309)
  -s, --symbols[=FILE] symbol listing (default: OUTPUT with .sym)
  -e, --errors[=FILE]  write the line numbers of the errors, one per line, to FILE
                       (default: Temp/errors.dat); errors in an included file count
                       for the line of the main file that includes it
  -q, --quiet          print nothing but errors

Source:
  -I FOLDER            look for include files there as well, after the including
                       file's own folder (also -IFOLDER, --includedir=FOLDER)
  -D NAME[=VALUE]      define a symbol (value 1 when none is given)

Errors are printed as FILE:LINE: error: MESSAGE (FILE:LINE:COLUMN: where the
column is known), warnings as FILE:LINE: warning: MESSAGE; all are reported, the
output is written only when there is no error, and the exit code is 1 when there
was an error (2 when the command line, the source file or a file to write
could not be used).
Files are written only below the folder zasm09 runs in (for the IDE: the
project folder); a path that leads elsewhere is refused.

Source lines: [label[:]] mnemonic operand comment. A line starting with * or ;
is a comment, as is the rest of a line after ; or after the operand.
Labels starting with . or @ are local to the label before them; symbols are
case-sensitive, mnemonics, directives and registers are not. Under
--compat=lwasm a name holding @, ? or $ is local up to the next blank line.
Pragmas may change along the source: pragma LIST, opt LIST, *pragma LIST and
*pragmapush / *pragmapop NAMES.
Numbers: 123, $7F or 0x7F, %1010 or 0b1010, 'c; * is the location counter.
Operators: + - * / % & | ^ ~ << >> and parentheses.
Directives: org equ (=) set rmb fcb fdb fcc fcs fcn fzb setdp include includebin
  if/ifdef/ifndef else endif, end [exec], mod emod os9; from other assemblers:
  fqb (32 bits), rmd rmq zmd zmq, fill byte,count, align n[,byte], reorg (back to
  where the last org left), error text, warning text, ifne ifeq ifgt ifge iflt ifle
  (the value against 0), ifpragma name, ifp1 (always true), code data export
  section endsection (nothing to do), and the names .db .byte .dw .word .quad .4byte
  .ascii .str fcz .asciz .strz .ascis .strs bsz .blkb .ds .rs rmw use incl.
Macros: name macro ... endm; a call "name a,b" puts the arguments in for \1..\9 or
  {1}.., all of them for \*; each expansion has its own local labels.
Structs: name struct ... endstruct (ends) with rmb/rmd/rmq/fcb/fdb/fqb fields or
  other structs; name.field is a field's offset, sizeof{name} the size; a line
  "label name" reserves one and gives label.field each field's address.
Warnings are printed as FILE:LINE: warning: MESSAGE and do not stop the output.
Forced forms: <addr direct, >addr extended; <n,x 8-bit and >n,x 16-bit offsets,
  <<n,x the 5-bit offset in the post-byte (0,x itself is the form without offset,
  except under index0tonone or --compat=a09, where the digit 0 is the 5-bit zero);
  with forwardrefmax an operand not known on the first pass takes its longest form;
  lbra and the other long branches (a short branch out of reach becomes long).
)";
}

} // namespace zasm
