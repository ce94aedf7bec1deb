#pragma once
#include "assemblycontext.h"
#include "dialect.h"
#include "instructionencoder.h"
#include "macros.h"
#include "pragmastack.h"
#include "sourcefiles.h"
#include "structs.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zasm {

struct AssemblyOptions {
    bool cpu6309 = false;
    Dialect dialect = Dialect::Zasm09;
    Pragmas pragmas =
        defaultPragmas(Dialect::Zasm09); // the dialect's, with those given on the command line
    std::vector<std::string> includeFolders; // searched after the including file's own folder
    std::vector<std::pair<std::string, int64_t>> defines; // symbols given on the command line
    bool listing = false; // produce listingText()
    bool listingCycles = false; // the listing gives each instruction's cycles
};

// An OS-9 module framed by mod and emod.
struct ModuleSpan {
    uint32_t start = 0; // address of its first header byte
    uint32_t crc = 0; // address of the three CRC bytes emod placed
};

struct SymbolEntry {
    std::string name;
    int64_t value = 0;
    bool isSet = false;
};

// The two-or-more-pass assembler: reads a main source file and its includes, gives every
// label its address, and repeats the passes until no address changes.
class Assembler {
public:
    static constexpr int kMaxPasses = 40;
    static constexpr int kMaxIncludeDepth = 16;

    Assembler(SourceFiles& files, AssemblyOptions options);

    // True when the source assembled without an error.
    bool assemble(const std::string& mainFile);

    const Image& image() const { return m_ctx.image; }
    const std::vector<Diagnostic>& diagnostics() const { return m_ctx.diagnostics; }
    size_t errorCount() const { return m_ctx.errorCount; }
    int passes() const { return m_passes; }
    // The exec address given to end, if any.
    std::optional<uint16_t> execAddress() const { return m_exec; }
    const std::vector<ModuleSpan>& modules() const { return m_modules; }
    const std::string& listingText() const { return m_listing; }
    // Every symbol with a value, sorted by name (local labels under their full name).
    std::vector<SymbolEntry> symbols() const;
    // Number of source lines read in the last pass, includes counted.
    size_t linesRead() const { return m_lines; }

    enum class Directive;

private:
    struct Condition {
        bool active; // lines are assembled
        bool taken; // some branch of this if was active
        bool sawElse;
        int line;
    };

    void runPass(bool listing);
    void leadToCauses();
    void readFile(const std::string& name, const std::string& text, int depth, int includeLine);
    void readLine(std::string_view line, int depth, const std::string& fileName);
    void hintBlankInParentheses(
        std::string_view operand, std::string_view rest, size_t diagnosticsBefore);
    bool conditionalDirective(std::string_view mnemonic, std::string_view operand);
    bool conditionHolds(std::string_view mnemonic, std::string_view operand);
    void recordMacroLine(std::string_view line);
    void expandMacro(
        const Macro& macro, std::string_view operand, int depth, const std::string& fileName);
    void structLine(std::string_view label, std::string_view mnemonic, std::string_view word,
        std::string_view operand);
    void defineFields(std::string_view prefix, const StructType& type, int64_t base);
    void reserveStruct(std::string_view label, const StructType& type);
    bool pragmaDirective(std::string_view mnemonic, std::string_view operand);
    void pragmaComment(std::string_view line);
    void applyPragmaWord(std::string_view word, std::string_view list, bool warnUnknown);
    void directive(Directive d, std::string_view label, std::string_view operand,
        std::string_view rest, int depth, const std::string& fileName);
    void defineData(std::string_view operand, int width);
    void emitZeros(std::string_view operand, const char* what, int width);
    void reserve(std::string_view operand, const char* what, int width);
    void defineText(std::string_view rest, Directive d);
    std::optional<std::string> resolveInclude(const std::string& fileName, std::string_view name);
    void includeFile(std::string_view operand, int depth, const std::string& fileName);
    void includeBinary(std::string_view operand, const std::string& fileName);
    void listLine(std::string_view line, uint32_t pcBefore, size_t segmentsBefore,
        size_t bytesBefore, bool showAddress);
    void finishModules();

    SourceFiles& m_files;
    AssemblyOptions m_options;
    AssemblyContext m_ctx;
    InstructionEncoder m_encoder;
    std::string m_mainFile;
    std::vector<Condition> m_conditions;
    PragmaStack m_pragmaStack;
    bool m_ended = false;
    int m_passes = 0;
    size_t m_lines = 0;
    std::optional<uint16_t> m_exec;
    std::vector<ModuleSpan> m_modules;
    std::optional<uint32_t> m_openModule;
    bool m_listingPass = false;
    std::string m_listing;
    std::optional<int64_t> m_listedValue; // an equ or set line lists its value
    bool m_listedOrigin = false; // an org line lists the new origin
    bool m_listedInstruction = false; // the line's bytes are an instruction's, for its cycles
    std::unordered_set<std::string> m_fileNames; // kept for the pointers of the locations
    MacroTable m_macros;
    StructTable m_structs;
    std::deque<std::string> m_expanded; // the lines macro expansions made this pass
    int m_macroDepth = 0;
    size_t m_expansionSize = 0; // counted against MacroTable::kMaxExpansion
    bool m_expansionStopped = false;
    SourceLocation m_macroStart; // where the macro being recorded began
    SourceLocation m_structStart; // where the struct being declared began
    std::optional<uint32_t> m_reorgPc; // the location counter the last org left, for reorg
    bool m_warnedIfp1 = false;
    int m_moduleLine = 0;
    int64_t m_moduleSize = 0; // the size the open module's header gives
};

} // namespace zasm
