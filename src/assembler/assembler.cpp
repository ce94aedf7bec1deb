#include "assembler.h"

#include "operandtext.h"

#include "os9crc.h"
#include "sourceline.h"
#include <cpu/instructioncycles.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace zasm {

enum class Assembler::Directive {
    Org,
    Equ,
    Set,
    Rmb,
    Fcb,
    Fdb,
    Fcc,
    Fcs,
    Fcn,
    Fzb,
    SetDp,
    Include,
    IncludeBin,
    End,
    Mod,
    Emod,
    Os9,
    Ignored,
};

namespace {

using D = Assembler::Directive;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const std::unordered_map<std::string_view, int>& directiveTable()
{
    static const std::unordered_map<std::string_view, int> names = {
        {"org", int(D::Org)},
        {"equ", int(D::Equ)},
        {"=", int(D::Equ)},
        {"set", int(D::Set)},
        {"rmb", int(D::Rmb)},
        {"fcb", int(D::Fcb)},
        {"fdb", int(D::Fdb)},
        {"fcc", int(D::Fcc)},
        {"fcs", int(D::Fcs)},
        {"fcn", int(D::Fcn)},
        {"fzb", int(D::Fzb)},
        {"zmb", int(D::Fzb)},
        {"rzb", int(D::Fzb)},
        {"setdp", int(D::SetDp)},
        {"include", int(D::Include)},
        {"includebin", int(D::IncludeBin)},
        {"embed", int(D::IncludeBin)},
        {"end", int(D::End)},
        {"mod", int(D::Mod)},
        {"emod", int(D::Emod)},
        {"os9", int(D::Os9)},
        // Page layout of printed listings: accepted, nothing to do.
        {"pag", int(D::Ignored)},
        {"page", int(D::Ignored)},
        {"ttl", int(D::Ignored)},
        {"title", int(D::Ignored)},
        {"nam", int(D::Ignored)},
        {"spc", int(D::Ignored)},
        {"opt", int(D::Ignored)},
    };
    return names;
}

} // namespace

Assembler::Assembler(SourceFiles& files, AssemblyOptions options)
    : m_files(files), m_options(std::move(options)), m_encoder(m_ctx)
{
    m_ctx.cpu6309 = m_options.cpu6309;
    m_ctx.dialect = m_options.dialect;
    m_ctx.pragmas = m_options.pragmas;
}

bool Assembler::assemble(const std::string& mainFile)
{
    m_mainFile = mainFile;
    const std::string* text = m_files.load(mainFile);
    if (!text) {
        m_ctx.startPass();
        m_ctx.location = {&m_mainFile, 0, 0};
        m_ctx.error("cannot read the source file");
        return false;
    }
    for (m_passes = 1;; ++m_passes) {
        runPass(false);
        const bool settled = m_ctx.passSettled();
        m_ctx.endPass();
        if (settled)
            break;
        if (m_passes == kMaxPasses) {
            m_ctx.location = {&m_mainFile, 0, 0};
            m_ctx.error(
                "the addresses kept changing for " + std::to_string(kMaxPasses) + " passes");
            break;
        }
    }
    if (m_options.listing) {
        // One more pass over settled values, only to write down what each line became.
        runPass(true);
        m_ctx.endPass();
    }
    finishModules();
    if (m_ctx.image.overflowed()) {
        m_ctx.location = {&m_mainFile, 0, 0};
        m_ctx.error("the program runs past $FFFF");
    }
    return m_ctx.errorCount == 0;
}

void Assembler::runPass(bool listing)
{
    m_ctx.startPass();
    m_listingPass = listing;
    m_listing.clear();
    m_conditions.clear();
    m_ended = false;
    m_exec.reset();
    m_modules.clear();
    m_openModule.reset();
    m_lines = 0;
    // What an equ or org line of the pass before left for the listing is no part of this one.
    m_listedValue.reset();
    m_listedOrigin = false;
    m_listedInstruction = false;
    m_ctx.location = {&m_mainFile, 0, 0};
    for (const auto& [name, value] : m_options.defines)
        m_ctx.define(name, value, false);
    readFile(m_mainFile, *m_files.load(m_mainFile), 0, 0);
    if (!m_conditions.empty()) {
        m_ctx.location = {&m_mainFile, m_conditions.front().line, m_conditions.front().line};
        m_ctx.error("'if' without 'endif'");
    }
    if (m_openModule) {
        m_ctx.location = {&m_mainFile, m_moduleLine, m_moduleLine};
        m_ctx.error("'mod' without 'emod'");
    }
}

void Assembler::readFile(
    const std::string& name, const std::string& text, int depth, int includeLine)
{
    size_t pos = 0;
    // Some editors begin a text file with a byte order mark; it is no part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    int lineNo = 0;
    while (pos < text.size() && !m_ended) {
        const std::string_view line = takeLine(text, pos);
        ++lineNo;
        m_ctx.location = {&name, lineNo, depth == 0 ? lineNo : includeLine};
        readLine(line, depth, name);
    }
}

bool Assembler::conditionalDirective(std::string_view mnemonic, std::string_view operand)
{
    const bool outerActive = m_conditions.empty() || m_conditions.back().active;
    if (mnemonic == "if" || mnemonic == "cond" || mnemonic == "ifdef" || mnemonic == "ifndef") {
        bool value = false;
        if (outerActive) {
            if (mnemonic == "if" || mnemonic == "cond") {
                const ExpressionResult r = m_ctx.evaluate(operand);
                value = r.known && r.value != 0;
            } else if (!validSymbol(operand)) {
                m_ctx.error("'" + std::string(mnemonic) + "' needs a symbol name");
            } else {
                value = m_ctx.isDefined(operand) == (mnemonic == "ifdef");
            }
        }
        m_conditions.push_back({outerActive && value, value, false, m_ctx.location.line});
        return true;
    }
    if (mnemonic == "else") {
        if (m_conditions.empty()) {
            m_ctx.error("'else' without 'if'");
            return true;
        }
        Condition& c = m_conditions.back();
        if (c.sawElse)
            m_ctx.error("second 'else' for the 'if' of line " + std::to_string(c.line));
        c.sawElse = true;
        const bool parentActive =
            m_conditions.size() < 2 || m_conditions[m_conditions.size() - 2].active;
        c.active = parentActive && !c.taken;
        c.taken = true;
        return true;
    }
    if (mnemonic == "endif" || mnemonic == "endc") {
        if (m_conditions.empty())
            m_ctx.error("'" + std::string(mnemonic) + "' without 'if'");
        else
            m_conditions.pop_back();
        return true;
    }
    return false;
}

void Assembler::readLine(std::string_view line, int depth, const std::string& fileName)
{
    ++m_lines;
    const uint32_t pcBefore = m_ctx.image.pc();
    const size_t segmentsBefore = m_ctx.image.segments().size();
    const size_t bytesBefore = segmentsBefore ? m_ctx.image.segments().back().bytes.size() : 0;
    if (line.empty() || line[0] == '*' || line[0] == ';') {
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }
    const size_t diagnosticsBefore = m_ctx.diagnostics.size();
    const SourceLine fields = splitSourceLine(line, operandRules(m_ctx.dialect, m_ctx.pragmas));
    std::string_view label = fields.label;
    const std::string_view word = fields.word;
    const std::string_view rest = fields.rest;
    // Held here, not in a member: an include or a macro reads lines of its own before this
    // line's operand is done with.
    std::optional<std::string> squeezed;
    const std::string_view operand = m_ctx.pragmas.newSource
        ? withoutBlanks(fields.operand, squeezed.emplace())
        : fields.operand;

    char lowered[16];
    std::string_view mnemonic;
    if (word.size() < sizeof lowered) {
        for (size_t k = 0; k < word.size(); ++k)
            lowered[k] = lowerChar(word[k]);
        mnemonic = std::string_view(lowered, word.size());
    }

    if (conditionalDirective(mnemonic, operand)) {
        if (m_ctx.diagnostics.size() != diagnosticsBefore)
            hintBlankInParentheses(fields.operand, rest, diagnosticsBefore);
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }
    if (!m_conditions.empty() && !m_conditions.back().active) {
        // Listed without an address, so the listing still shows the whole source.
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }

    if (!label.empty() && !validSymbol(label)) {
        m_ctx.error("'" + std::string(label) + "' is no valid label");
        label = {};
    }
    const auto& names = directiveTable();
    const auto found = mnemonic.empty() ? names.end() : names.find(mnemonic);
    const bool valueDirective =
        found != names.end() && (found->second == int(D::Equ) || found->second == int(D::Set));
    // A label on an org line names the new origin.
    const bool afterDirective = found != names.end() && found->second == int(D::Org);
    auto defineLabel = [&] {
        if (!AssemblyContext::isLocal(label))
            m_ctx.scope = label;
        m_ctx.define(label, m_ctx.image.pc(), false);
    };
    if (!label.empty() && !valueDirective && !afterDirective)
        defineLabel();
    if (found != names.end()) {
        directive(static_cast<Directive>(found->second), label, operand, rest, depth, fileName);
        if (!label.empty() && afterDirective)
            defineLabel();
    } else if (!word.empty() && !m_encoder.encode(mnemonic.empty() ? word : mnemonic, operand)) {
        m_ctx.error("unknown instruction or directive '" + std::string(word) + "'");
    } else if (!word.empty()) {
        m_listedInstruction = true;
    }
    if (m_ctx.diagnostics.size() != diagnosticsBefore)
        hintBlankInParentheses(fields.operand, rest, diagnosticsBefore);
    if (m_listingPass)
        listLine(line, pcBefore, segmentsBefore, bytesBefore, !label.empty() || !word.empty());
}

// zasm09 ends an operand at its first blank, so "(1 + 2)" leaves "(1" and a fault. Where the
// line has a fault anyway, its first message says which dialects read such operands.
void Assembler::hintBlankInParentheses(
    std::string_view operand, std::string_view rest, size_t diagnosticsBefore)
{
    if (m_ctx.diagnostics.size() == diagnosticsBefore || m_ctx.dialect != Dialect::Zasm09 ||
        m_ctx.pragmas.newSource || !endsInsideParentheses(operand, rest))
        return;
    m_ctx.diagnostics[diagnosticsBefore].message +=
        " (asm6809 and a09 allow blanks inside parentheses: --compat=a09)";
}

void Assembler::directive(Directive d, std::string_view label, std::string_view operand,
    std::string_view rest, int depth, const std::string& fileName)
{
    auto needOperand = [&](const char* what) {
        if (operand.empty()) {
            m_ctx.error(std::string("'") + what + "' needs an operand");
            return false;
        }
        return true;
    };
    switch (d) {
    case D::Org:
        if (needOperand("org")) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0xFFFF))
                m_ctx.error("origin " + std::to_string(v.value) + " is outside $0000-$FFFF");
            else
                m_ctx.image.setPc(static_cast<uint32_t>(v.value & 0xFFFF));
            m_listedOrigin = true;
        }
        break;
    case D::Equ:
    case D::Set: {
        const char* what = d == D::Equ ? "equ" : "set";
        if (label.empty()) {
            m_ctx.error(std::string("'") + what + "' needs a label");
            break;
        }
        if (!needOperand(what))
            break;
        const ExpressionResult v = m_ctx.evaluate(operand);
        m_ctx.define(label, v.value, d == D::Set);
        m_listedValue = v.value;
        break;
    }
    case D::Rmb:
        if (needOperand("rmb")) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0x10000))
                m_ctx.error("cannot reserve " + std::to_string(v.value) + " bytes");
            else if (v.known)
                m_ctx.image.skip(static_cast<uint32_t>(v.value));
        }
        break;
    case D::Fcb:
        if (needOperand("fcb"))
            defineData(operand, 1);
        break;
    case D::Fdb:
        if (needOperand("fdb"))
            defineData(operand, 2);
        break;
    case D::Fcc:
    case D::Fcs:
    case D::Fcn: defineText(rest, d); break;
    case D::Fzb:
        if (needOperand("fzb")) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0x10000))
                m_ctx.error("cannot fill " + std::to_string(v.value) + " bytes");
            else if (v.known)
                for (int64_t k = 0; k < v.value; ++k)
                    m_ctx.image.emit(0);
        }
        break;
    case D::SetDp:
        if (operand.empty()) {
            m_ctx.dp = 0;
        } else {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0xFF))
                m_ctx.error("setdp takes the page number, 0 to 255");
            else
                m_ctx.dp = static_cast<uint8_t>(v.value);
        }
        break;
    case D::Include:
        if (needOperand("include"))
            includeFile(operand, depth, fileName);
        break;
    case D::IncludeBin:
        if (needOperand("includebin"))
            includeBinary(operand, fileName);
        break;
    case D::End:
        if (!operand.empty()) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0xFFFF))
                m_ctx.error("exec address " + std::to_string(v.value) + " is outside $0000-$FFFF");
            m_exec = static_cast<uint16_t>(v.value);
        }
        m_ended = true;
        break;
    case D::Mod: {
        if (!needOperand("mod"))
            break;
        if (m_openModule) {
            m_ctx.error("'mod' inside a module: end the first with 'emod'");
            break;
        }
        const auto parts = splitOperand(operand);
        if (parts.size() != 4 && parts.size() != 6) {
            m_ctx.error("'mod' takes size,name,type,attributes and for programs also exec,storage");
            break;
        }
        int64_t v[6] = {};
        for (size_t k = 0; k < parts.size(); ++k)
            v[k] = m_ctx.evaluate(parts[k]).value;
        m_openModule = m_ctx.image.pc();
        m_moduleLine = m_ctx.location.line;
        m_moduleSize = v[0];
        const uint8_t header[8] = {0x87, 0xCD, uint8_t(v[0] >> 8), uint8_t(v[0]),
            uint8_t(v[1] >> 8), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
        uint8_t parity = 0;
        for (uint8_t b : header) {
            m_ctx.image.emit(b);
            parity ^= b;
        }
        m_ctx.image.emit(static_cast<uint8_t>(~parity));
        if (parts.size() == 6) {
            m_ctx.image.emit16(static_cast<uint32_t>(v[4]));
            m_ctx.image.emit16(static_cast<uint32_t>(v[5]));
        }
        break;
    }
    case D::Emod:
        if (!m_openModule) {
            m_ctx.error("'emod' without 'mod'");
            break;
        }
        m_modules.push_back({*m_openModule, m_ctx.image.pc()});
        // OS-9 loads a module by the size in its header; one that does not match what lies
        // between mod and emod is refused there, long after this build said it was fine.
        if (const int64_t actual = int64_t(m_ctx.image.pc()) + 3 - *m_openModule;
            m_moduleSize != actual)
            m_ctx.error("the module's size is " + std::to_string(m_moduleSize) +
                " in its header ('mod' line " + std::to_string(m_moduleLine) + ") but " +
                std::to_string(actual) + " bytes up to the end of its CRC");
        m_openModule.reset();
        // The CRC is written once the module's bytes are final.
        for (int k = 0; k < 3; ++k)
            m_ctx.image.emit(0);
        break;
    case D::Os9:
        if (needOperand("os9")) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0xFF))
                m_ctx.error("system call number " + std::to_string(v.value) + " is not a byte");
            m_ctx.image.emit(0x10);
            m_ctx.image.emit(0x3F);
            m_ctx.image.emit(static_cast<uint8_t>(v.value));
            // A system call is an SWI2, and is listed with its cycles.
            m_listedInstruction = true;
        }
        break;
    case D::Ignored: break;
    }
}

void Assembler::defineData(std::string_view operand, int width)
{
    for (std::string_view item : splitOperand(operand)) {
        const ExpressionResult v = item.empty() ? ExpressionResult{} : m_ctx.evaluate(item);
        if (item.empty())
            m_ctx.error("empty value in the list");
        if (width == 1) {
            if (v.known && (v.value < -128 || v.value > 255))
                m_ctx.error("value " + std::to_string(v.value) + " does not fit in a byte");
            m_ctx.image.emit(static_cast<uint8_t>(v.value));
        } else {
            if (v.known && (v.value < -32768 || v.value > 65535))
                m_ctx.error("value " + std::to_string(v.value) + " does not fit in 16 bits");
            m_ctx.image.emit16(static_cast<uint32_t>(v.value));
        }
    }
}

void Assembler::defineText(std::string_view rest, Directive d)
{
    // The first character is the delimiter: /text/, "text" or any other pair.
    if (rest.empty()) {
        m_ctx.error("text expected, between two delimiters such as /text/");
        return;
    }
    const char delimiter = rest[0];
    const size_t close = rest.find(delimiter, 1);
    if (close == std::string_view::npos) {
        m_ctx.error(std::string("text without its closing '") + delimiter + "'");
        return;
    }
    const std::string_view text = rest.substr(1, close - 1);
    // Text glued to the closing delimiter (/abc/,13) would otherwise pass for a comment, and the
    // bytes it asks for would be missing.
    if (close + 1 < rest.size() && !isBlank(rest[close + 1])) {
        m_ctx.error("unexpected '" + std::string(rest.substr(close + 1)) + "' after the text");
        return;
    }
    if (d == D::Fcs && text.empty()) {
        m_ctx.error("'fcs' needs at least one character");
        return;
    }
    for (size_t k = 0; k < text.size(); ++k) {
        uint8_t b = static_cast<uint8_t>(text[k]);
        if (d == D::Fcs && k + 1 == text.size())
            b |= 0x80;
        m_ctx.image.emit(b);
    }
    if (d == D::Fcn)
        m_ctx.image.emit(0);
}

std::optional<std::string> Assembler::resolveInclude(
    const std::string& fileName, std::string_view name)
{
    for (const std::string& path : includeCandidates(fileName, name, m_options.includeFolders))
        if (m_files.load(path))
            return path;
    return std::nullopt;
}

void Assembler::includeFile(std::string_view operand, int depth, const std::string& fileName)
{
    if (depth + 1 > kMaxIncludeDepth) {
        m_ctx.error("includes nested more than " + std::to_string(kMaxIncludeDepth) +
            " deep (does a file include itself?)");
        return;
    }
    const auto path = resolveInclude(fileName, operand);
    if (!path) {
        m_ctx.error("cannot read the include file '" + std::string(unquoted(operand)) + "'");
        return;
    }
    const std::string& kept = *m_fileNames.insert(*path).first;
    const SourceLocation saved = m_ctx.location;
    readFile(kept, *m_files.load(kept), depth + 1, saved.mainLine);
    m_ctx.location = saved;
}

void Assembler::includeBinary(std::string_view operand, const std::string& fileName)
{
    const auto path = resolveInclude(fileName, operand);
    if (!path) {
        m_ctx.error("cannot read the file '" + std::string(unquoted(operand)) + "'");
        return;
    }
    for (char c : *m_files.load(*path))
        m_ctx.image.emit(static_cast<uint8_t>(c));
}

void Assembler::finishModules()
{
    auto& segments = m_ctx.image.segments();
    for (const ModuleSpan& m : m_modules) {
        bool done = false;
        for (Image::Segment& s : segments) {
            if (m.start >= s.start && m.crc + 3 <= s.start + s.bytes.size()) {
                uint8_t* first = s.bytes.data() + (m.start - s.start);
                const uint32_t crc = ~os9Crc(first, m.crc - m.start) & 0xFFFFFF;
                uint8_t* out = s.bytes.data() + (m.crc - s.start);
                out[0] = static_cast<uint8_t>(crc >> 16);
                out[1] = static_cast<uint8_t>(crc >> 8);
                out[2] = static_cast<uint8_t>(crc);
                done = true;
                break;
            }
        }
        if (!done) {
            m_ctx.location = {&m_mainFile, 0, 0};
            m_ctx.error("the module at " + hex4(m.start) +
                " is not one block of consecutive bytes (rmb or org inside it?)");
        }
    }
}

void Assembler::listLine(std::string_view line, uint32_t pcBefore, size_t segmentsBefore,
    size_t bytesBefore, bool showAddress)
{
    const auto& segments = m_ctx.image.segments();
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    uint32_t address = pcBefore;
    if (segments.size() > segmentsBefore) {
        bytes = segments.back().bytes.data();
        count = segments.back().bytes.size();
        address = segments.back().start;
    } else if (!segments.empty() && segments.back().bytes.size() > bytesBefore) {
        bytes = segments.back().bytes.data() + bytesBefore;
        count = segments.back().bytes.size() - bytesBefore;
        address = segments.back().start + static_cast<uint32_t>(bytesBefore);
    }
    if (m_listedOrigin && !count)
        address = m_ctx.image.pc();
    m_listedOrigin = false;
    char head[64];
    std::string hex;
    for (size_t k = 0; k < std::min<size_t>(count, 5); ++k) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", bytes[k]);
        hex += b;
    }
    if (count > 5)
        hex += "+";
    // The cycles column stands between the bytes and the line number, so that a reader
    // of the plain listing finds the line number and the text where they were.
    std::string cycles;
    if (m_options.listingCycles) {
        std::string text;
        if (count && m_listedInstruction) {
            const auto counted = cpu::instructionCycles(
                bytes, count, m_ctx.cpu6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
            if (counted)
                text = "[" + cpu::cycleText(*counted) + "]";
        }
        cycles = text;
        cycles.resize(std::max<size_t>(text.size(), 9), ' ');
        cycles += ' ';
    }
    m_listedInstruction = false;
    if (m_listedValue) {
        std::snprintf(head, sizeof head, "=%04X%-11s %s%5d  ",
            static_cast<unsigned>(*m_listedValue & 0xFFFF), "", cycles.c_str(),
            m_ctx.location.line);
        m_listedValue.reset();
    } else if (count || showAddress)
        std::snprintf(head, sizeof head, "%04X %-11s %s%5d  ", address & 0xFFFF, hex.c_str(),
            cycles.c_str(), m_ctx.location.line);
    else
        std::snprintf(head, sizeof head, "%-16s %s%5d  ", "", cycles.c_str(), m_ctx.location.line);
    m_listing += head;
    m_listing.append(line);
    m_listing += "\r\n";
}

std::vector<SymbolEntry> Assembler::symbols() const
{
    std::vector<SymbolEntry> out;
    const SymbolTable& table = m_ctx.symbols;
    for (size_t k = 0; k < table.size(); ++k) {
        const Symbol& s = table.at(k);
        if (s.definedPass == m_ctx.pass)
            out.push_back({std::string(table.nameAt(k)), s.value, s.isSet});
    }
    std::sort(out.begin(), out.end(),
        [](const SymbolEntry& a, const SymbolEntry& b) { return a.name < b.name; });
    return out;
}

bool isDirective(std::string_view lowered)
{
    static const std::string_view conditionals[] = {
        "if", "cond", "ifdef", "ifndef", "else", "endif", "endc"};
    return directiveTable().count(lowered) != 0 ||
        std::find(std::begin(conditionals), std::end(conditionals), lowered) !=
        std::end(conditionals);
}

std::vector<std::string_view> directiveNames()
{
    std::vector<std::string_view> names = {
        "if", "cond", "ifdef", "ifndef", "else", "endif", "endc"};
    for (const auto& entry : directiveTable())
        if (entry.first != "=")
            names.push_back(entry.first);
    return names;
}

} // namespace zasm
