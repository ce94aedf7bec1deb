/*
 * Carries out one run, from a parsed command line to an exit code. runAssembler first settles the
 * names of the output and the reports and refuses the run if one lies outside the working folder,
 * before the source is assembled or a file changed. Then it assembles, turns the image into the
 * bytes of the chosen format and writes them, or removes the old output if there were errors.
 * Listing and symbols follow, then the messages, the errors file and the summary.
 */
#include "assemblerrun.h"

#include "assembler.h"
#include "operandtext.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace zasm {

namespace {

namespace fs = std::filesystem;

// Written whole under a temporary name and then renamed, so that a failed run never leaves
// half a file where the old one was.
bool writeFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    // Beside the target, so that the rename stays within one folder.
    const std::string temporary = path + ".zasm-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write '" + path + "'";
            return false;
        }
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closed by hand, since buffered bytes may be written only now: a failure shows in the
        // check below instead of being lost in the destructor.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            error = "cannot write '" + path + "'";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

bool writeText(const std::string& path, const std::string& text, std::string& error)
{
    return writeFile(path, text.data(), text.size(), error);
}

// The assembler writes only below the folder it runs in: run by the IDE that is the project
// folder, and the custom options a project file brings along must not reach past it.
bool insideWorkingFolder(const std::string& path)
{
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::current_path(ec), ec);
    if (ec)
        return false;
    // Resolves '..' and links as far as the path exists, so a file still to be created can be
    // tested too.
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec)
        return false;
    // Compares whole path components, not characters: for the base /work/game, /work/game2/a.bin
    // differs at the last one and is refused, while /work/game/out/a.bin runs through the base and
    // has out/a.bin left over. Something must be left over, so the folder itself is refused.
    auto t = target.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++t)
        if (t == target.end() || *t != *b)
            return false;
    return t != target.end();
}

// Only a regular file is removed, so a folder of that name stays; a failure is ignored.
void removeStale(const std::string& path)
{
    std::error_code ec;
    if (fs::is_regular_file(path, ec))
        fs::remove(path, ec);
}

// The name is padded to 24 columns; a longer one is kept whole and pushes its value to the right.
// The value appears as its low 16 bits, and one that does not fit them is repeated in decimal:
// 65537 gives 0001 in hex and then (65537).
std::string symbolListing(const std::vector<SymbolEntry>& symbols)
{
    std::string text;
    for (const SymbolEntry& s : symbols) {
        std::string line = s.name;
        if (line.size() < 24)
            line.resize(24, ' ');
        line += " " + hex4(s.value & 0xFFFF);
        line += s.value < 0 || s.value > 0xFFFF ? "  (" + std::to_string(s.value) + ")" : "";
        if (s.isSet)
            line += "  set";
        text += line + "\r\n";
    }
    return text;
}

// Counts the bytes of the image's segments, so gaps and padding that a format adds to the file are
// not in the figure.
std::string describe(const Assembler& a, const OutputRequest& request)
{
    size_t bytes = 0, records = 0;
    for (const Image::Segment& s : a.image().segments()) {
        bytes += s.bytes.size();
        records += !s.bytes.empty();
    }
    std::string text = std::to_string(bytes) + " bytes";
    if (request.format == OutputFormat::DiskBasic)
        text += " in " + std::to_string(records) + (records == 1 ? " record" : " records");
    if (a.execAddress())
        text += ", exec " + hex4(*a.execAddress());
    return text;
}

} // namespace

int runAssembler(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    if (line.help) {
        std::fputs(helpText(), out);
        return 0;
    }
    if (line.version) {
        std::fputs("zasm09 1.0\n", out);
        return 0;
    }
    const std::string output = line.output.empty()
        ? replaceExtension(
              line.source, line.outputRequest.format == OutputFormat::SRecord ? ".s19" : ".bin")
        : line.output;

    const std::string listingFile =
        line.listingFile.empty() ? replaceExtension(output, ".lst") : line.listingFile;
    const std::string symbolsFile =
        line.symbolsFile.empty() ? replaceExtension(output, ".sym") : line.symbolsFile;
    std::vector<std::string> targets = {output};
    if (line.listing)
        targets.push_back(listingFile);
    if (line.symbols)
        targets.push_back(symbolsFile);
    if (line.reportErrors)
        targets.push_back(line.errorsFile);
    for (const std::string& target : targets) {
        if (!insideWorkingFolder(target)) {
            std::fprintf(err,
                "zasm09: refusing to write '%s': it lies outside the folder zasm09 runs in\n",
                target.c_str());
            return 2;
        }
    }

    SourceFiles files;
    AssemblyOptions options;
    options.cpu6309 = line.cpu6309;
    options.dialect = line.dialect;
    // The dialect's defaults come first and the lists of the command line are applied over them in
    // order, so a list may turn dollarlocal back on for an OS-9 module.
    options.pragmas = defaultPragmas(line.dialect);
    // OS-9's own names hold '$' (F$Link, I$Read), so LWASM takes no name with '$' for local
    // when it makes a module.
    if (line.outputRequest.format == OutputFormat::Os9Module)
        options.pragmas.dollarLocal = false;
    std::vector<std::string> unknownPragmas;
    for (const std::string& list : line.pragmaLists)
        for (std::string& unknown : applyPragmas(options.pragmas, options.cpu6309, list))
            unknownPragmas.push_back(std::move(unknown));
    options.includeFolders = line.includeFolders;
    options.defines = line.defines;
    options.listing = line.listing;
    options.listingCycles = line.listingCycles;
    Assembler assembler(files, options);
    bool ok = assembler.assemble(line.source);
    // Tells an unreadable source from one with errors: the run ends with 2 here, before the old
    // output is removed.
    if (!files.load(line.source)) {
        std::fprintf(err, "zasm09: cannot read the source file '%s'\n", line.source.c_str());
        return 2;
    }

    std::vector<Diagnostic> diagnostics = assembler.diagnostics();
    std::string ioError;
    OutputResult result;
    if (ok) {
        OutputRequest request = line.outputRequest;
        request.headerName = fs::path(output).stem().string();
        result =
            makeOutput(assembler.image(), assembler.execAddress(), assembler.modules(), request);
        // A fault in making the output counts like an error in the source: it joins the messages
        // and the run ends with 1.
        if (!result.error.empty()) {
            Diagnostic d;
            d.file = line.source;
            d.message = result.error;
            diagnostics.push_back(d);
            ok = false;
        }
    }
    if (ok) {
        if (!writeFile(output, result.bytes.data(), result.bytes.size(), ioError)) {
            std::fprintf(err, "zasm09: %s\n", ioError.c_str());
            return 2;
        }
    } else {
        // An old program under the output's name must not pass for the result of this run.
        removeStale(output);
    }
    // A report asked for and not written is a failure of the run, even
    // when the program itself was written: a caller must not take a stale
    // listing or symbol file for this run's.
    bool reportFailed = false;
    // Written after a failed assembly too; a failure here does not end the run, so the messages
    // below still appear.
    if (line.listing && !writeText(listingFile, assembler.listingText(), ioError)) {
        std::fprintf(err, "zasm09: %s\n", ioError.c_str());
        reportFailed = true;
    }
    if (line.symbols && !writeText(symbolsFile, symbolListing(assembler.symbols()), ioError)) {
        std::fprintf(err, "zasm09: %s\n", ioError.c_str());
        reportFailed = true;
    }

    std::fflush(out);
    for (const std::string& name : unknownPragmas)
        std::fprintf(err, "zasm09: warning: unknown pragma '%s' ignored\n", name.c_str());
    size_t shownErrors = 0;
    for (const Diagnostic& d : diagnostics) {
        std::fprintf(err, "%s\n", formatDiagnostic(d).c_str());
        shownErrors += !d.warning;
    }
    // The errors of the assembly, counted beyond those it kept, and those of the output.
    size_t assemblyShown = 0;
    for (const Diagnostic& d : assembler.diagnostics())
        assemblyShown += !d.warning;
    // Adds the output's errors to the assembler's own count, which may exceed the messages it
    // kept. With 620 errors counted and 500 kept, shownErrors and assemblyShown are both 500,
    // total is 620 and 120 are told as not shown; a lone output error gives 0 + (1 - 0) = 1.
    const size_t total = assembler.errorCount() + (shownErrors - assemblyShown);
    if (total > shownErrors)
        std::fprintf(err, "zasm09: %zu more errors not shown\n", total - shownErrors);

    if (line.reportErrors) {
        std::string text;
        // Each main line gets one entry, its first error; warnings and errors without a main line
        // are left out.
        std::set<int> seen;
        for (const Diagnostic& d : diagnostics)
            if (!d.warning && d.mainLine > 0 && seen.insert(d.mainLine).second)
                text += std::to_string(d.mainLine) + ": " + d.message + "\r\n";
        if (text.empty()) {
            removeStale(line.errorsFile);
        } else {
            const fs::path folder = fs::path(line.errorsFile).parent_path();
            std::error_code ec;
            if (!folder.empty())
                fs::create_directories(folder, ec);
            if (!writeText(line.errorsFile, text, ioError)) {
                std::fprintf(err, "zasm09: %s\n", ioError.c_str());
                reportFailed = true;
            }
        }
    }

    // Errors outrank a failed report: the code is 1 even if reportFailed is set.
    if (!ok) {
        std::fprintf(err, "zasm09: %s: %zu error%s, nothing written\n", line.source.c_str(), total,
            total == 1 ? "" : "s");
        return 1;
    }
    if (!line.quiet)
        std::fprintf(out, "zasm09: %s -> %s: %s (%d pass%s)\n", line.source.c_str(), output.c_str(),
            describe(assembler, line.outputRequest).c_str(), assembler.passes(),
            assembler.passes() == 1 ? "" : "es");
    return reportFailed ? 2 : 0;
}

} // namespace zasm
