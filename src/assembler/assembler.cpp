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
    Fqb,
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
    Rmd,
    Rmq,
    Zmd,
    Zmq,
    Fill,
    Align,
    Reorg,
    Error,
    Warning,
    Macro,
    Endm,
    Struct,
    EndStruct,
    Section,
    Ignored,
};

namespace {

using D = Assembler::Directive;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// zasm09's own directive names.
const std::unordered_map<std::string_view, int>& ownDirectives()
{
    // The keys are views of string literals, so they stay valid for the life of the program. They
    // are in lower case, and a word has to be lowered before it is looked up.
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
        // Directives zasm09 took from other assemblers (LWASM, asm6809, a09). Each name was
        // unknown before, so none changes what a zasm09 source means.
        {"fqb", int(D::Fqb)},
        {"zmd", int(D::Zmd)},
        {"zmq", int(D::Zmq)},
        {"rmd", int(D::Rmd)},
        {"rmq", int(D::Rmq)},
        {"fill", int(D::Fill)},
        {"align", int(D::Align)},
        {"reorg", int(D::Reorg)},
        {"error", int(D::Error)},
        {"warning", int(D::Warning)},
        {"macro", int(D::Macro)},
        {"endm", int(D::Endm)},
        {"struct", int(D::Struct)},
        {"endstruct", int(D::EndStruct)},
        {"section", int(D::Section)},
        {"endsection", int(D::Section)},
        // asm6809's section words: a plain binary has one section, so they change nothing.
        {"code", int(D::Ignored)},
        {"data", int(D::Ignored)},
        {"export", int(D::Ignored)},
        // LWASM's switches; read before the table is consulted (pragmaDirective).
        {"pragma", int(D::Ignored)},
        {"pragmapush", int(D::Ignored)},
        {"pragmapop", int(D::Ignored)},
    };
    return names;
}

// The other names those assemblers give directives zasm09 has: understood, but not offered
// for completion, which offers one name for each.
constexpr std::pair<std::string_view, Assembler::Directive> kOtherNames[] = {
    {"use", D::Include},
    {"incl", D::Include},
    {".db", D::Fcb},
    {".byte", D::Fcb},
    {".dw", D::Fdb},
    {".word", D::Fdb},
    {".quad", D::Fqb},
    {".4byte", D::Fqb},
    {".ascii", D::Fcc},
    {".str", D::Fcc},
    {"fcz", D::Fcn},
    {".asciz", D::Fcn},
    {".strz", D::Fcn},
    {".ascis", D::Fcs},
    {".strs", D::Fcs},
    {"bsz", D::Fzb},
    {".blkb", D::Rmb},
    {".ds", D::Rmb},
    {".rs", D::Rmb},
    {"rmw", D::Rmd},
    {"ends", D::EndStruct},
    {"sect", D::Section},
    {"endsect", D::Section},
};

const std::unordered_map<std::string_view, int>& directiveTable()
{
    static const std::unordered_map<std::string_view, int> names = [] {
        std::unordered_map<std::string_view, int> all = ownDirectives();
        // emplace() leaves an existing entry alone, so if a name stood in both lists, its meaning
        // in ownDirectives() would hold.
        for (const auto& [name, d] : kOtherNames)
            all.emplace(name, int(d));
        return all;
    }();
    return names;
}

// Lowers a copy of the word itself, so callers may pass it as typed. The conditionals are not in
// this table, so "if" gives false here.
bool namesDirective(std::string_view word)
{
    std::string lowered(word);
    for (char& c : lowered)
        c = lowerChar(c);
    return directiveTable().count(lowered) != 0;
}

// What a count of items of that many bytes counts, for messages.
const char* unitsOf(int width)
{
    return width == 1 ? " bytes" : width == 2 ? " words" : " quads";
}

// The conditional directives, handled before a line's other fields are looked at.
constexpr std::string_view kConditionals[] = {"if", "cond", "ifne", "ifeq", "ifgt", "ifge", "iflt",
    "ifle", "ifdef", "ifndef", "ifpragma", "ifp1", "else", "endif", "endc"};

} // namespace

Assembler::Assembler(SourceFiles& files, AssemblyOptions options)
    : m_files(files), m_options(std::move(options)), m_encoder(m_ctx)
{
    m_ctx.cpu6309 = m_options.cpu6309;
    m_ctx.dialect = m_options.dialect;
    m_ctx.pragmas = m_options.pragmas;
}

// Several passes are needed because a line may use a label that is defined further down: its
// address becomes known late in one pass, and using it in the next can change the size of code and
// so move other labels.
bool Assembler::assemble(const std::string& mainFile)
{
    m_mainFile = mainFile;
    const std::string* text = m_files.load(mainFile);
    // runPass() dereferences what load() returns for this file without a test, so an unreadable
    // main file has to end the work here.
    if (!text) {
        m_ctx.startPass();
        m_ctx.location = {&m_mainFile, 0, 0};
        m_ctx.error("cannot read the source file");
        return false;
    }
    // After the loop m_passes holds the number of passes it took to settle; the listing pass does
    // not add to it.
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
    // Each pass collects the modules anew, so this must follow the last one. The listing is
    // written by then and shows the three CRC bytes of an emod line as 000000.
    finishModules();
    leadToCauses();
    if (m_ctx.image.overflowed()) {
        m_ctx.location = {&m_mainFile, 0, 0};
        m_ctx.error("the program runs past $FFFF");
    }
    return m_ctx.errorCount == 0;
}

// Works on the message texts: rfind(text, 0) == 0 tests how a message begins. The messages for
// unknown instructions and undefined symbols must therefore keep these beginnings, or the
// reordering and the hint below no longer apply to them.
void Assembler::leadToCauses()
{
    // A directive that is not known leaves the symbols it would have defined undefined; the
    // reader is led to the cause when it comes first, not after a screen of its consequences.
    auto& list = m_ctx.diagnostics;
    const auto isCause = [](const Diagnostic& d) {
        return !d.warning && d.message.rfind("unknown instruction or directive", 0) == 0;
    };
    const auto isConsequence = [](const Diagnostic& d) {
        return !d.warning && d.message.rfind("undefined symbol", 0) == 0;
    };
    // Nothing moves unless both kinds are present. The partition is stable, so the causes stay in
    // source order among themselves, and so do all the other messages after them.
    if (std::any_of(list.begin(), list.end(), isCause) &&
        std::any_of(list.begin(), list.end(), isConsequence))
        std::stable_partition(list.begin(), list.end(), isCause);
    // A name that is there in another case is most likely the one meant.
    const std::string prefix = "undefined symbol '";
    for (Diagnostic& d : list) {
        // Takes messages that consist of the prefix, the name and a closing quote. From "undefined
        // symbol 'Foo'", 22 characters long, the prefix of 18 and the quote are taken off, which
        // leaves the 3 of Foo.
        if (d.warning || d.message.rfind(prefix, 0) != 0 || d.message.back() != '\'')
            continue;
        const std::string name =
            d.message.substr(prefix.size(), d.message.size() - prefix.size() - 1);
        const std::string other = m_ctx.sameNameInOtherCase(name);
        if (!other.empty())
            d.message += " ('" + other +
                "' differs only in case: symbols tell capitals from small letters unless "
                "--pragma=nosymbolcase is given)";
    }
}

// Reads the whole source once, after putting back the state that an earlier pass may have changed.
// The passes have to start alike, or their addresses could differ for reasons that have nothing to
// do with the source; a new member that changes while lines are read needs its reset here too.
// Whatever is still open when the reading stops is reported at the end.
void Assembler::runPass(bool listing)
{
    m_ctx.startPass();
    // The pragmas and the processor a source switches along the way start each pass as the
    // command line gives them.
    m_ctx.pragmas = m_options.pragmas;
    m_ctx.cpu6309 = m_options.cpu6309;
    m_pragmaStack.clear();
    m_listingPass = listing;
    m_listing.clear();
    m_conditions.clear();
    m_ended = false;
    m_exec.reset();
    m_modules.clear();
    m_openModule.reset();
    m_lines = 0;
    m_macros.clear();
    m_structs.clear();
    m_expanded.clear();
    m_macroDepth = 0;
    m_expansionSize = 0;
    m_expansionStopped = false;
    m_reorgPc.reset();
    m_warnedIfp1 = false;
    // What an equ or org line of the pass before left for the listing is no part of this one.
    m_listedValue.reset();
    m_listedOrigin = false;
    m_listedInstruction = false;
    m_ctx.location = {&m_mainFile, 0, 0};
    m_ctx.lineText = {};
    // Defined anew in each pass and before the first line is read, so that an ifdef at the top of
    // the source already sees them.
    for (const auto& [name, value] : m_options.defines)
        m_ctx.define(name, value, false);
    readFile(m_mainFile, *m_files.load(m_mainFile), 0, 0);
    // front() is the outermost block still open, so several open blocks give one message. The
    // check also runs after an 'end' line stopped the reading, so a block that is open at that
    // point counts as not closed.
    if (!m_conditions.empty()) {
        m_ctx.location = {&m_mainFile, m_conditions.front().line, m_conditions.front().line};
        m_ctx.error("'if' without 'endif'");
    }
    if (m_openModule) {
        m_ctx.location = {&m_mainFile, m_moduleLine, m_moduleLine};
        m_ctx.error("'mod' without 'emod'");
    }
    if (m_macros.recording()) {
        m_ctx.location = m_macroStart;
        m_ctx.error("'macro' without 'endm'");
    }
    if (m_structs.open()) {
        m_ctx.location = m_structStart;
        m_ctx.error("'struct' without 'endstruct'");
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
    // takeLine() moves pos on to the next line. An 'end' in an include sets m_ended for the files
    // around it as well, so their loops stop too.
    while (pos < text.size() && !m_ended) {
        const std::string_view line = takeLine(text, pos);
        ++lineNo;
        m_ctx.location = {&name, lineNo, depth == 0 ? lineNo : includeLine};
        m_ctx.lineText = line;
        readLine(line, depth, name);
    }
}

bool Assembler::conditionHolds(std::string_view mnemonic, std::string_view operand)
{
    if (mnemonic == "ifdef" || mnemonic == "ifndef") {
        if (!validSymbol(operand)) {
            m_ctx.error("'" + std::string(mnemonic) + "' needs a symbol name");
            return false;
        }
        // Comparing the two truths serves both words: for a defined name, ifdef gives true == true
        // and ifndef gives true == false.
        return m_ctx.isDefined(operand) == (mnemonic == "ifdef");
    }
    if (mnemonic == "ifpragma") {
        // A name that is no pragma is not in force.
        if (operand.empty()) {
            m_ctx.error("'ifpragma' needs a pragma name");
            return false;
        }
        return pragmaInForce(m_ctx.pragmas, operand).value_or(false);
    }
    if (mnemonic == "ifp1") {
        // The block is assembled on every pass: its lines (typically includes of
        // definitions) must give the same addresses each time anyway.
        if (!m_warnedIfp1) {
            m_warnedIfp1 = true;
            m_ctx.warning("'ifp1' is treated as always true: its block is assembled on every pass");
        }
        return true;
    }
    const ExpressionResult r = m_ctx.evaluateCondition(operand);
    // A value that is not known makes the block inactive whichever word was used, ifeq included. A
    // later pass that knows the value may decide otherwise.
    if (!r.known)
        return false;
    const int64_t v = r.value;
    if (mnemonic == "ifeq")
        return v == 0;
    if (mnemonic == "ifgt")
        return v > 0;
    if (mnemonic == "ifge")
        return v >= 0;
    if (mnemonic == "iflt")
        return v < 0;
    if (mnemonic == "ifle")
        return v <= 0;
    return v != 0; // if, cond, ifne
}

// Returns true when the line was a conditional and is thereby dealt with. It has to see the lines
// of skipped blocks too, since the conditionals nested in them must be counted for each else and
// endif to meet its own if.
bool Assembler::conditionalDirective(std::string_view mnemonic, std::string_view operand)
{
    // Most lines are instructions: one look at the first letter lets them pass.
    if (mnemonic.size() < 2 || (mnemonic[0] != 'i' && mnemonic[0] != 'c' && mnemonic[0] != 'e'))
        return false;
    const bool outerActive = m_conditions.empty() || m_conditions.back().active;
    if (mnemonic == "if" || mnemonic == "cond" || mnemonic == "ifdef" || mnemonic == "ifndef" ||
        mnemonic == "ifne" || mnemonic == "ifeq" || mnemonic == "ifgt" || mnemonic == "ifge" ||
        mnemonic == "iflt" || mnemonic == "ifle" || mnemonic == "ifpragma" || mnemonic == "ifp1") {
        // The operand is evaluated only where the surrounding block is active, so a skipped block
        // raises no messages about its conditions.
        const bool value = outerActive && conditionHolds(mnemonic, operand);
        // An 'if' inside a skipped block is pushed as well, as not active and not taken, so that
        // its endif removes this entry and not the one around it.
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
        // The enclosing block must be asked again: an 'if' nested in a skipped block counts as not
        // taken, and without this test its 'else' would switch the lines on.
        const bool parentActive =
            m_conditions.size() < 2 || m_conditions[m_conditions.size() - 2].active;
        c.active = parentActive && !c.taken;
        // With taken set, a second 'else' leaves the block inactive, besides being reported.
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

bool Assembler::pragmaDirective(std::string_view mnemonic, std::string_view operand)
{
    if (mnemonic == "opt") {
        // Other assemblers' opt words (listing switches) mean nothing here; LWASM's sources
        // give it pragmas.
        applyPragmaWord("pragma", operand, m_ctx.dialect == Dialect::Lwasm);
        return true;
    }
    if (mnemonic == "pragma" || mnemonic == "pragmapush" || mnemonic == "pragmapop") {
        applyPragmaWord(mnemonic, operand, true);
        return true;
    }
    return false;
}

void Assembler::pragmaComment(std::string_view line)
{
    // *pragma, *pragmapush and *pragmapop: other assemblers read these lines as comments.
    size_t end = 1;
    while (end < line.size() && end < 12 && !isBlank(line[end]))
        ++end;
    char lowered[12];
    const size_t length = end - 1;
    if (length >= sizeof lowered)
        return;
    for (size_t k = 0; k < length; ++k)
        lowered[k] = lowerChar(line[1 + k]);
    const std::string_view word(lowered, length);
    if (word != "pragma" && word != "pragmapush" && word != "pragmapop")
        return;
    // readLine() handles comment lines before it tests for a skipped block, so that test has to be
    // made here.
    if (!m_conditions.empty() && !m_conditions.back().active)
        return;
    std::string_view rest = line.substr(end);
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    // In zasm09's own dialect an unknown name in such a comment gives no warning.
    applyPragmaWord(word, operandField(rest), m_ctx.dialect != Dialect::Zasm09);
}

void Assembler::applyPragmaWord(std::string_view word, std::string_view list, bool warnUnknown)
{
    std::vector<std::string> unknown;
    std::vector<std::string> unpushed;
    if (word == "pragmapush") {
        unknown = m_pragmaStack.push(m_ctx.pragmas, list);
    } else if (word == "pragmapop") {
        unknown = m_pragmaStack.pop(m_ctx.pragmas, list, unpushed);
    } else {
        unknown = applyPragmas(m_ctx.pragmas, m_ctx.cpu6309, list);
    }
    if (!warnUnknown)
        return;
    for (const std::string& name : unknown)
        m_ctx.warning("unknown pragma '" + name + "' ignored");
    for (const std::string& name : unpushed)
        m_ctx.warning("pragma '" + name + "' popped without a push");
}

// Takes one line through a fixed order of tests, where the first that claims the line mostly ends
// the work on it. Both readFile() and expandMacro() call this, and an include or macro call leads
// back into it. What a line needs after such a call is therefore held in local variables.
void Assembler::readLine(std::string_view line, int depth, const std::string& fileName)
{
    ++m_lines;
    // The state of the image before the line. listLine() compares it with the state afterwards to
    // find the bytes the line added.
    const uint32_t pcBefore = m_ctx.image.pc();
    const size_t segmentsBefore = m_ctx.image.segments().size();
    const size_t bytesBefore = segmentsBefore ? m_ctx.image.segments().back().bytes.size() : 0;
    // While a macro is being recorded, no other rule looks at the line: an 'if' or 'include' in
    // the body takes effect when the macro is expanded.
    if (m_macros.recording()) {
        recordMacroLine(line);
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }
    if (lineEndsScope(line, m_ctx.dialect) &&
        (m_conditions.empty() || m_conditions.back().active)) {
        // LWASM's local names live until the next blank line.
        m_ctx.beginLocalScope();
    }
    if (line.empty() || line[0] == '*' || line[0] == ';') {
        if (line.size() > 7 && line[0] == '*' && (line[1] == 'p' || line[1] == 'P'))
            pragmaComment(line);
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }
    const size_t diagnosticsBefore = m_ctx.diagnostics.size();
    const OperandRules rules = operandRules(m_ctx.dialect, m_ctx.pragmas);
    const SourceLine fields = splitSourceLine(line, rules);
    std::string_view label = fields.label;
    const std::string_view word = fields.word;
    const std::string_view rest = fields.rest;
    // Held here, not in a member: an include or a macro reads lines of its own before this
    // line's operand is done with.
    std::optional<std::string> squeezed;
    const std::string_view operand = m_ctx.pragmas.newSource
        ? withoutBlanks(fields.operand, squeezed.emplace(), rules)
        : fields.operand;

    char lowered[16];
    std::string_view mnemonic;
    // A word of 16 characters or more leaves mnemonic empty. No directive is that long, so such a
    // word is tried as a macro, a struct or, as typed, an instruction. The lowered copy lives on
    // the stack, so mnemonic is valid only during this call.
    if (word.size() < sizeof lowered) {
        for (size_t k = 0; k < word.size(); ++k)
            lowered[k] = lowerChar(word[k]);
        mnemonic = std::string_view(lowered, word.size());
    }

    // This must come before the test for a skipped block, or the else and endif that end such a
    // block would be skipped along with it.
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
    // Comes before labels are defined, so that a field's name does not also become a label at the
    // current address.
    if (m_structs.open()) {
        structLine(label, mnemonic, word, operand);
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, false);
        return;
    }
    const auto& names = directiveTable();
    // A macro takes the place of a directive of its name: the source's own definition is
    // what its author meant, as in sources for assemblers without that directive.
    const Macro* macro = word.empty() || m_macros.empty() ? nullptr : m_macros.find(word);
    const auto found = macro || mnemonic.empty() ? names.end() : names.find(mnemonic);
    // The label of an equ or set line gets the value; that of a macro or struct line names it.
    const bool startsDefinition =
        found != names.end() && (found->second == int(D::Macro) || found->second == int(D::Struct));
    const bool valueDirective = startsDefinition ||
        (found != names.end() && (found->second == int(D::Equ) || found->second == int(D::Set)));
    // A label on an org or reorg line names the new origin.
    const bool afterDirective =
        found != names.end() && (found->second == int(D::Org) || found->second == int(D::Reorg));
    // When this is called decides the value. At $1000, "msg fcc /AB/" defines msg before the bytes
    // go out, as $1000, while "start org $2000" defines start after the counter has moved, as
    // $2000.
    auto defineLabel = [&] {
        m_ctx.labelDefined(label);
        m_ctx.define(label, m_ctx.image.pc(), false);
    };
    if (!label.empty() && !valueDirective && !afterDirective)
        defineLabel();
    if (found != names.end()) {
        if (found->second != int(D::Ignored) || !pragmaDirective(mnemonic, operand))
            directive(static_cast<Directive>(found->second), label, operand, rest, depth, fileName);
        if (!label.empty() && afterDirective)
            defineLabel();
    } else if (macro) {
        // The call is listed before the lines it expands to, which list their own bytes.
        if (m_listingPass)
            listLine(line, pcBefore, segmentsBefore, bytesBefore, true);
        expandMacro(*macro, operand, depth, fileName);
        // The call is already in the listing and the lines of the body have been through
        // readLine() themselves, so the steps below must not run for this line again.
        return;
    } else if (const StructType* type =
                   word.empty() || m_structs.empty() ? nullptr : m_structs.find(word)) {
        reserveStruct(label, *type);
    } else if (!word.empty() && !m_encoder.encode(mnemonic.empty() ? word : mnemonic, operand)) {
        m_ctx.error(
            "unknown instruction or directive '" + std::string(word) + "'", m_ctx.columnOf(word));
    } else if (!word.empty()) {
        // Tells listLine() that the bytes are an instruction whose cycles can be counted, which
        // the bytes of an fcb are not.
        m_listedInstruction = true;
    }
    if (m_ctx.diagnostics.size() != diagnosticsBefore)
        hintBlankInParentheses(fields.operand, rest, diagnosticsBefore);
    if (m_listingPass)
        listLine(line, pcBefore, segmentsBefore, bytesBefore,
            !startsDefinition && (!label.empty() || !word.empty()));
}

// zasm09 ends an operand at its first blank, so "(1 + 2)" leaves "(1" and a fault. Where the
// line has a fault anyway, its first message says which dialects read such operands.
void Assembler::hintBlankInParentheses(
    std::string_view operand, std::string_view rest, size_t diagnosticsBefore)
{
    if (m_ctx.diagnostics.size() == diagnosticsBefore || m_ctx.dialect != Dialect::Zasm09 ||
        m_ctx.pragmas.newSource || !endsInsideParentheses(operand, rest))
        return;
    // The number of messages before the line is also the index of the first message the line
    // added.
    m_ctx.diagnostics[diagnosticsBefore].message +=
        " (asm6809 and a09 allow blanks inside parentheses: --compat=a09)";
}

// Carries out a directive that stands outside a struct. A case that cannot go on reports an error
// and breaks, and the reading continues with the next line, so one run can show many errors.
// operand ends where the dialect's rules end it, while rest is the text after the word, which
// strings and messages need because they may hold blanks.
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
            else {
                // Saved before the counter moves, so that a reorg can return: after an org to
                // $2000 at $1000, reorg goes back to $1000. Each further org overwrites the saved
                // address.
                m_reorgPc = m_ctx.image.pc();
                m_ctx.image.setPc(static_cast<uint32_t>(v.value & 0xFFFF));
            }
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
        // Makes listLine() print the value where the address would stand: "x equ 5" is listed as
        // =0005.
        m_listedValue = v.value;
        break;
    }
    case D::Rmb:
        if (needOperand("rmb"))
            reserve(operand, "rmb", 1);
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
        if (needOperand("fzb"))
            emitZeros(operand, "fzb", 1);
        break;
    case D::SetDp:
        // This changes what the assembler assumes about the direct page and emits no code; loading
        // the DP register is up to the program.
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
        const auto parts = splitOperand(operand, m_ctx.dialect);
        if (parts.size() != 4 && parts.size() != 6) {
            m_ctx.error("'mod' takes size,name,type,attributes and for programs also exec,storage");
            break;
        }
        int64_t v[6] = {};
        for (size_t k = 0; k < parts.size(); ++k)
            v[k] = m_ctx.evaluate(parts[k]).value;
        // The module's start is taken before the header's bytes move the counter.
        m_openModule = m_ctx.image.pc();
        m_moduleLine = m_ctx.location.line;
        m_moduleSize = v[0];
        // The OS-9 module header: two sync bytes, size, name offset, type and attributes, with the
        // high byte of a word first. The parity byte after it is the complement of their XOR. For
        // size $0020, name $000D, type $11 and attributes $81 the XOR is $F7 and the parity $08,
        // so that all nine bytes together give $FF.
        const uint8_t header[8] = {0x87, 0xCD, uint8_t(v[0] >> 8), uint8_t(v[0]),
            uint8_t(v[1] >> 8), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
        uint8_t parity = 0;
        for (uint8_t b : header) {
            m_ctx.image.putByte(b);
            parity ^= b;
        }
        m_ctx.image.putByte(static_cast<uint8_t>(~parity));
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
        // The counter now stands where the CRC will go. The size in the header includes its three
        // bytes: with mod at $0000 and emod at $001D, the size has to be $0020.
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
            m_ctx.image.putByte(0);
        break;
    case D::Os9:
        if (needOperand("os9")) {
            const ExpressionResult v = m_ctx.evaluate(operand);
            if (v.known && (v.value < 0 || v.value > 0xFF))
                m_ctx.error("system call number " + std::to_string(v.value) + " is not a byte");
            m_ctx.image.putByte(0x10);
            m_ctx.image.putByte(0x3F);
            m_ctx.image.putByte(static_cast<uint8_t>(v.value));
            // A system call is an SWI2, and is listed with its cycles.
            m_listedInstruction = true;
        }
        break;
    case D::Fqb:
        if (needOperand("fqb"))
            defineData(operand, 4);
        break;
    case D::Rmd:
        if (needOperand("rmd"))
            reserve(operand, "rmd", 2);
        break;
    case D::Rmq:
        if (needOperand("rmq"))
            reserve(operand, "rmq", 4);
        break;
    case D::Zmd:
        if (needOperand("zmd"))
            emitZeros(operand, "zmd", 2);
        break;
    case D::Zmq:
        if (needOperand("zmq"))
            emitZeros(operand, "zmq", 4);
        break;
    case D::Fill: {
        if (!needOperand("fill"))
            break;
        const auto parts = splitOperand(operand, m_ctx.dialect);
        if (parts.size() != 2) {
            m_ctx.error("'fill' takes the byte and the count: fill $FF,16");
            break;
        }
        const ExpressionResult value = m_ctx.evaluate(parts[0]);
        const ExpressionResult count = m_ctx.evaluate(parts[1]);
        // The range takes signed and unsigned bytes alike: -1 and $FF both fill with $FF.
        if (value.known && (value.value < -128 || value.value > 255))
            m_ctx.error("value " + std::to_string(value.value) + " does not fit in a byte");
        else if (count.known && (count.value < 0 || count.value > 0x10000))
            m_ctx.error("cannot fill " + std::to_string(count.value) + " bytes");
        else if (count.known)
            for (int64_t k = 0; k < count.value; ++k)
                m_ctx.image.putByte(static_cast<uint8_t>(value.value));
        break;
    }
    case D::Align: {
        // Pads with the fill byte (0 unless given) up to the next multiple of the operand.
        if (!needOperand("align"))
            break;
        const auto parts = splitOperand(operand, m_ctx.dialect);
        if (parts.size() > 2) {
            m_ctx.error("'align' takes the alignment and perhaps a fill byte: align 256,$FF");
            break;
        }
        const ExpressionResult to = m_ctx.evaluate(parts[0]);
        const ExpressionResult fill =
            parts.size() == 2 ? m_ctx.evaluate(parts[1]) : ExpressionResult{};
        if (!to.known)
            break;
        if (to.value < 1 || to.value > 0x10000) {
            m_ctx.error("cannot align to " + std::to_string(to.value));
            break;
        }
        if (fill.known && (fill.value < -128 || fill.value > 255)) {
            m_ctx.error("value " + std::to_string(fill.value) + " does not fit in a byte");
            break;
        }
        // At $1234, align 256 writes 204 bytes up to $1300. The second test ends the padding at
        // the top of memory when the next multiple lies beyond it: align 10 at 65531 stops at
        // 65536, not at 65540.
        while (m_ctx.image.pc() % uint32_t(to.value) != 0 && m_ctx.image.pc() <= 0xFFFF)
            m_ctx.image.putByte(static_cast<uint8_t>(fill.value));
        break;
    }
    case D::Reorg:
        // LWASM's reorg: back to the location counter the last org left, as where code goes
        // on after an org that placed variables elsewhere.
        if (!m_reorgPc) {
            m_ctx.error("'reorg' without an 'org' before it");
            break;
        }
        m_ctx.image.setPc(*m_reorgPc);
        m_listedOrigin = true;
        break;
    case D::Error:
    case D::Warning: {
        std::string_view text = rest;
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        std::string message = text.empty()
            ? std::string(d == D::Error ? "error" : "warning") + " line without a message"
            : std::string(text);
        if (d == D::Error)
            m_ctx.error(std::move(message));
        else
            m_ctx.warning(std::move(message));
        break;
    }
    case D::Macro: {
        // "name macro", or "macro name" as some assemblers write it.
        const std::string_view name = label.empty() ? operand : label;
        if (!validSymbol(name))
            m_ctx.error("'macro' needs a name: name macro");
        // begin() gives back the earlier macro when the name is taken, which supplies the line for
        // the message. It is called even after the error about an unusable name.
        if (const Macro* taken = m_macros.begin(name, m_ctx.location.line)) {
            m_ctx.error("macro '" + std::string(name) + "' is already defined (line " +
                std::to_string(taken->line) + ")");
        } else if (namesDirective(name)) {
            m_ctx.warning(
                "macro '" + std::string(name) + "' takes the place of the directive of that name");
        }
        m_macroStart = m_ctx.location;
        // LWASM ends the local scope where a macro's definition begins.
        if (m_ctx.dialect == Dialect::Lwasm)
            m_ctx.beginLocalScope();
        break;
    }
    // The endm of a macro that is being recorded goes to recordMacroLine(), so this case is
    // reached when there is none. In the same way structLine() takes the endstruct of an open
    // struct.
    case D::Endm: m_ctx.error("'endm' without 'macro'"); break;
    case D::Struct:
        if (!validSymbol(label))
            m_ctx.error("'struct' needs a name: name struct");
        if (const StructType* taken = m_structs.begin(label, m_ctx.location.line))
            m_ctx.error("struct '" + std::string(label) + "' is already defined (line " +
                std::to_string(taken->line) + ")");
        m_structStart = m_ctx.location;
        break;
    case D::EndStruct: m_ctx.error("'endstruct' without 'struct'"); break;
    case D::Section:
        // Local labels do not reach across a section's bounds in LWASM.
        if (m_ctx.dialect == Dialect::Lwasm)
            m_ctx.beginLocalScope();
        break;
    case D::Ignored: break;
    }
}

// Moves the location counter on by the count times the width. The limit applies to the product, so
// rmd $8000, which is 65536 bytes, is the most that rmd takes. An unknown count moves nothing in
// this pass.
void Assembler::reserve(std::string_view operand, const char* what, int width)
{
    const ExpressionResult v = m_ctx.evaluate(operand);
    if (v.known && (v.value < 0 || v.value * width > 0x10000))
        m_ctx.error("'" + std::string(what) + "' cannot reserve " + std::to_string(v.value) +
            unitsOf(width));
    else if (v.known)
        m_ctx.image.skip(static_cast<uint32_t>(v.value * width));
}

// Unlike reserve(), this writes the bytes into the image: zmd 3 stores six zeros, which keeps a
// module in one block.
void Assembler::emitZeros(std::string_view operand, const char* what, int width)
{
    const ExpressionResult v = m_ctx.evaluate(operand);
    if (v.known && (v.value < 0 || v.value * width > 0x10000))
        m_ctx.error(
            "'" + std::string(what) + "' cannot fill " + std::to_string(v.value) + unitsOf(width));
    else if (v.known)
        for (int64_t k = 0; k < v.value * width; ++k)
            m_ctx.image.putByte(0);
}

// Looks at the word field alone, in capitals or small letters. The first endm ends the recording,
// and a 'macro' line in the body is recorded as text like the others.
void Assembler::recordMacroLine(std::string_view line)
{
    if (equalsNoCase(splitSourceLine(line).word, "endm"))
        m_macros.end();
    else
        m_macros.record(line);
}

// Fills the arguments into each line of the body and feeds the result to readLine(). The body gets
// a local scope of its own, so its local names do not meet those of the caller, whose scope is put
// back at the end.
void Assembler::expandMacro(
    const Macro& macro, std::string_view operand, int depth, const std::string& fileName)
{
    // Once the size limit has been hit, the remaining macro calls of the pass expand to nothing,
    // so the error is not repeated for each of them.
    if (m_expansionStopped)
        return;
    if (m_macroDepth >= MacroTable::kMaxDepth) {
        m_ctx.error("macros nested more than " + std::to_string(MacroTable::kMaxDepth) +
            " deep (does '" + macro.name + "' call itself without end?)");
        return;
    }
    const std::vector<std::string_view> arguments = macroArguments(operand, m_ctx.dialect);
    // Errors in the expansion are reported at the line that called the macro.
    const SourceLocation call = m_ctx.location;
    const AssemblyContext::LocalScope callerScope = m_ctx.saveScope();
    m_ctx.beginLocalScope();
    ++m_macroDepth;
    for (std::string_view bodyLine : macro.body) {
        if (m_ended)
            break;
        // Kept for the whole pass: labels and scopes point into the line.
        m_expanded.push_back(expandMacroLine(bodyLine, arguments, operand));
        m_ctx.location = call;
        // The extra 32 makes empty lines count too, so that macros which call each other and
        // expand to little text still reach the limit.
        m_expansionSize += m_expanded.back().size() + 32;
        if (m_expansionSize > MacroTable::kMaxExpansion) {
            m_ctx.error("the macro expansions grow past " +
                std::to_string(MacroTable::kMaxExpansion >> 20) +
                " MB (do macros call each other without end?)");
            m_expansionStopped = true;
        }
        if (m_expansionStopped)
            break;
        // If this line calls another macro, more lines are added to m_expanded while this one is
        // still in use. The container must therefore leave its elements in place as it grows.
        readLine(m_expanded.back(), depth, fileName);
    }
    --m_macroDepth;
    m_ctx.location = call;
    m_ctx.restoreScope(callerScope);
}

// Reads a line between struct and endstruct. It puts no bytes in the image: type.size is the
// offset reached so far, a label becomes a field at that offset, and the line's size is then
// added. A struct point with "x rmb 2" and "y rmb 2" defines point.x as 0, point.y as 2 and
// sizeof{point} as 4.
void Assembler::structLine(std::string_view label, std::string_view mnemonic, std::string_view word,
    std::string_view operand)
{
    StructType& type = m_structs.current();
    const auto& names = directiveTable();
    const auto found = mnemonic.empty() ? names.end() : names.find(mnemonic);
    auto refuse = [&] {
        m_ctx.error("'" + std::string(word) +
            "' cannot stand in a struct: only fields (rmb, rmd, rmq, fcb, fdb, fqb or a struct's "
            "name) can");
    };
    auto count = [&](int width) -> int64_t {
        if (operand.empty()) {
            m_ctx.error("'" + std::string(word) + "' needs an operand");
            return 0;
        }
        const ExpressionResult v = m_ctx.evaluate(operand);
        if (v.known && (v.value < 0 || v.value * width > 0x10000)) {
            m_ctx.error("a field of " + std::to_string(v.value) + " is too large");
            return 0;
        }
        return v.value * width;
    };
    // Counts the items without evaluating them, as a field has a size but no contents: "fdb 1,2,3"
    // takes 6 bytes, and a directive without an operand takes none.
    auto items = [&](int width) -> int64_t {
        return operand.empty() ? 0 : int64_t(splitOperand(operand, m_ctx.dialect).size()) * width;
    };
    int64_t size = 0;
    const StructType* inner = nullptr;
    if (found != names.end()) {
        switch (static_cast<Directive>(found->second)) {
        case D::EndStruct:
            // When keeping() is false the struct's lines are still read and checked, but they
            // define no symbols.
            if (m_structs.keeping())
                m_ctx.define("sizeof{" + type.name + "}", type.size, false);
            m_structs.end();
            return;
        case D::Rmb:
        case D::Fzb: size = count(1); break;
        case D::Rmd:
        case D::Zmd: size = count(2); break;
        case D::Rmq:
        case D::Zmq: size = count(4); break;
        case D::Fcb: size = items(1); break;
        case D::Fdb: size = items(2); break;
        case D::Fqb: size = items(4); break;
        default: refuse(); return;
        }
    } else if (!word.empty()) {
        inner = m_structs.find(word);
        if (!inner) {
            refuse();
            return;
        }
        size = inner->size;
    }
    // A field that is itself a struct brings all the fields of that struct along. Nesting can thus
    // multiply their number at each level, which is why the fields are limited as well as the
    // bytes. The test comes before any change, so a refused line leaves the struct as it was.
    const size_t newFields = label.empty() ? 0 : 1 + (inner ? inner->fields.size() : 0);
    if (type.size + size > StructTable::kMaxSize ||
        type.fields.size() + newFields > StructTable::kMaxFields) {
        m_ctx.error("struct '" + type.name + "' grows past " +
            std::to_string(StructTable::kMaxSize) + " bytes or " +
            std::to_string(StructTable::kMaxFields) + " fields");
        return;
    }
    if (!label.empty() && m_structs.keeping()) {
        const std::string field = type.name + "." + std::string(label);
        m_ctx.define(field, type.size, false);
        type.fields.push_back({std::string(label), type.size});
        m_listedValue = type.size; // a field lists its offset, as an equ its value
        if (inner) {
            // Inner fields are stored flat, under joined names. If "pos point" stands at offset 4
            // of the struct sprite, then sprite.pos is 4, sprite.pos.x is 4 and sprite.pos.y is 6,
            // so an instance needs one loop and no recursion.
            for (const StructType::Field& f : inner->fields) {
                m_ctx.define(field + "." + f.name, type.size + f.offset, false);
                type.fields.push_back({std::string(label) + "." + f.name, type.size + f.offset});
            }
        }
    }
    // Added last, because the offsets above are those before this field. A line without a label
    // just leaves a gap.
    type.size += size;
}

// The buffer keeps the prefix and its dot, and each turn cuts it back to them before the next
// field's name goes on. For p1 as a point at $2000 this defines p1.x as $2000 and p1.y as $2002.
void Assembler::defineFields(std::string_view prefix, const StructType& type, int64_t base)
{
    std::string name(prefix);
    name += '.';
    const size_t keep = name.size();
    for (const StructType::Field& f : type.fields) {
        name.resize(keep);
        name += f.name;
        m_ctx.define(name, base + f.offset, false);
    }
}

void Assembler::reserveStruct(std::string_view label, const StructType& type)
{
    // An instance: its space, and label.field for the address of each field.
    if (!label.empty())
        defineFields(label, type, m_ctx.image.pc());
    // The space is reserved after the fields are defined, since this moves the counter they are
    // based on.
    m_ctx.image.skip(static_cast<uint32_t>(type.size));
}

// An item that is empty or out of range is reported but still takes its full width, so the labels
// after it keep their addresses and one mistake does not lead to others. The ranges admit signed
// and unsigned values: in fcb, -1 and 255 both give $FF.
void Assembler::defineData(std::string_view operand, int width)
{
    for (std::string_view item : splitOperand(operand, m_ctx.dialect)) {
        const ExpressionResult v = item.empty() ? ExpressionResult{} : m_ctx.evaluate(item);
        if (item.empty())
            m_ctx.error("empty value in the list");
        if (width == 1) {
            if (v.known && (v.value < -128 || v.value > 255))
                m_ctx.error("value " + std::to_string(v.value) + " does not fit in a byte");
            m_ctx.image.putByte(static_cast<uint8_t>(v.value));
        } else if (width == 4) {
            if (v.known && (v.value < -2147483648LL || v.value > 4294967295LL))
                m_ctx.error("value " + std::to_string(v.value) + " does not fit in 32 bits");
            // The high half goes first: $12345678 is written as $1234 and then $5678. The shift is
            // done on an unsigned value, so that it is well defined for negative numbers too.
            m_ctx.image.emit16(static_cast<uint32_t>(uint64_t(v.value) >> 16));
            m_ctx.image.emit16(static_cast<uint32_t>(v.value));
        } else {
            if (v.known && (v.value < -32768 || v.value > 65535))
                m_ctx.error("value " + std::to_string(v.value) + " does not fit in 16 bits");
            m_ctx.image.emit16(static_cast<uint32_t>(v.value));
        }
    }
}

// Works on the rest of the line, not the operand, because the text may hold blanks. The checks
// come before the first byte is written, so a refused line adds nothing. "fcc /AB/" gives 41 42,
// fcs gives 41 C2 and fcn gives 41 42 00.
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
    // fcs marks the end of its text by bit 7 of the last character, so an empty text has nothing
    // to carry the mark.
    if (d == D::Fcs && text.empty()) {
        m_ctx.error("'fcs' needs at least one character");
        return;
    }
    for (size_t k = 0; k < text.size(); ++k) {
        uint8_t b = static_cast<uint8_t>(text[k]);
        if (d == D::Fcs && k + 1 == text.size())
            b |= 0x80;
        m_ctx.image.putByte(b);
    }
    if (d == D::Fcn)
        m_ctx.image.putByte(0);
}

// The first candidate that can be loaded wins, so the order that includeCandidates() gives decides
// between files of the same name. Callers load the returned path again and dereference the result
// untested, so load() must succeed a second time.
std::optional<std::string> Assembler::resolveInclude(
    const std::string& fileName, std::string_view name)
{
    for (const std::string& path : includeCandidates(
             fileName, name, m_options.includeFolders, m_ctx.dialect == Dialect::Lwasm))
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
    // Locations point to the file's name, so m_fileNames has to own it and keep it in place.
    // insert() returns the existing element when the same file is included again.
    const std::string& kept = *m_fileNames.insert(shownFileName(*path)).first;
    // Reading the include overwrites both the location and the line text. They are put back so
    // that later messages for the including line name that line.
    const SourceLocation saved = m_ctx.location;
    const std::string_view savedLine = m_ctx.lineText;
    readFile(kept, *m_files.load(*path), depth + 1, saved.mainLine);
    m_ctx.location = saved;
    m_ctx.lineText = savedLine;
}

void Assembler::includeBinary(std::string_view operand, const std::string& fileName)
{
    const auto path = resolveInclude(fileName, operand);
    if (!path) {
        m_ctx.error("cannot read the file '" + std::string(unquoted(operand)) + "'");
        return;
    }
    // The bytes are copied as they are, so line ends and a byte order mark count as data.
    for (char c : *m_files.load(*path))
        m_ctx.image.putByte(static_cast<uint8_t>(c));
}

// Writes each module's CRC over the three zeros that emod left for it. The bytes from the module's
// start up to its CRC must be consecutive, so a single segment has to hold them and the CRC; a
// module that is spread over several segments is reported.
void Assembler::finishModules()
{
    auto& segments = m_ctx.image.segments();
    for (const ModuleSpan& m : m_modules) {
        bool done = false;
        for (Image::Segment& s : segments) {
            if (m.start >= s.start && m.crc + 3 <= s.start + s.bytes.size()) {
                uint8_t* first = s.bytes.data() + (m.start - s.start);
                // OS-9 stores the complement of the CRC, of which the mask keeps 24 bits, high
                // byte first. For a module at $0000 with its CRC at $001D, the sum covers 29 bytes
                // and goes to $001D-$001F.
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
    // A new segment means that its whole contents come from this line. Otherwise the bytes past
    // the old size do: if the last segment starts at $1000 and grew from 4 to 6 bytes, the line
    // has 2 bytes at $1004.
    if (segments.size() > segmentsBefore) {
        bytes = segments.back().bytes.data();
        count = segments.back().bytes.size();
        address = segments.back().start;
    } else if (!segments.empty() && segments.back().bytes.size() > bytesBefore) {
        bytes = segments.back().bytes.data() + bytesBefore;
        count = segments.back().bytes.size() - bytesBefore;
        address = segments.back().start + static_cast<uint32_t>(bytesBefore);
    }
    // An org or reorg line has no bytes, and pcBefore is the address it left, so the new origin is
    // shown in its place.
    if (m_listedOrigin && !count)
        address = m_ctx.image.pc();
    m_listedOrigin = false;
    char head[64];
    std::string hex;
    // Five bytes and the "+" make 11 characters, the width of the column; six bytes 01 to 06 are
    // shown as 0102030405+.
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
        // The column is padded even when there is no count, so that the fields after it line up; a
        // longer text is not cut.
        cycles.resize(std::max<size_t>(text.size(), 9), ' ');
        cycles += ' ';
    }
    // Cleared whether or not it was used, so that it cannot mark the next line's bytes as an
    // instruction.
    m_listedInstruction = false;
    if (m_listedValue) {
        // This form and the two below take 17 characters up to the cycles, which keeps the line
        // numbers in one column.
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
        // Leaves out a symbol that an earlier pass defined and the last one did not, for instance
        // because its block was skipped once the values had settled.
        if (s.definedPass == m_ctx.pass)
            out.push_back({std::string(table.nameAt(k)), s.value, s.isSet});
    }
    std::sort(out.begin(), out.end(),
        [](const SymbolEntry& a, const SymbolEntry& b) { return a.name < b.name; });
    return out;
}

// The word must already be in lower case, as it is compared as it stands. The conditionals are
// searched separately because the directive table does not hold them.
bool isDirective(std::string_view lowered)
{
    return directiveTable().count(lowered) != 0 ||
        std::find(std::begin(kConditionals), std::end(kConditionals), lowered) !=
        std::end(kConditionals);
}

// The conditionals come first, and the rest follows in the hash table's order, so a caller that
// wants the names sorted must sort them. The views point to literals and stay valid.
std::vector<std::string_view> directiveNames()
{
    std::vector<std::string_view> names(std::begin(kConditionals), std::end(kConditionals));
    for (const auto& entry : ownDirectives())
        if (entry.first != "=")
            names.push_back(entry.first);
    return names;
}

} // namespace zasm
