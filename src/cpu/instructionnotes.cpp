/*
 * Turns a mnemonic into a one-line description and its list of changed flags. The lowered name is
 * sought whole in a constant table, then without a leading l for long branches, then without its
 * last letter, which is taken as the register. The text found is completed with that register or
 * the word Long, and the flags are corrected where the register changes them. The order of the
 * searches matters, because some whole names would also fit a stem.
 */
#include <cpu/instructionnotes.h>

#include <array>
#include <cctype>

namespace cpu {

namespace {

// One entry can serve a family of mnemonics that differ in their register: ld stands for lda, ldb,
// ldx and the rest.
struct Row {
    std::string_view name;
    std::string_view meaning; // {r} stands for the register the mnemonic ends with
    // Letters of the changed flags, or "-" for none. instructionNote still adjusts them for lea
    // and for wide registers, so this is not yet the final answer.
    std::string_view flags;
};

// From the processor's published tables. A name ending in a register letter
// is found through its stem ("ld" for lda, ldx ...).
constexpr Row kRows[] = {
    {"abx", "Add B to X (unsigned)", "-"},
    {"adc", "Add memory and carry to {r}", "HNZVC"},
    {"add", "Add memory to {r} (H only for 8-bit registers)", "HNZVC"},
    {"and", "Logical AND of memory into {r}", "NZV"},
    {"andcc", "AND the immediate byte into CC", "EFHINZVC"},
    {"asl", "Arithmetic shift left", "NZVC"},
    {"asr", "Arithmetic shift right", "NZC"},
    {"bit", "Bit test: AND of {r} and memory, setting flags only", "NZV"},
    {"clr", "Clear to zero", "NZVC"},
    {"cmp", "Compare memory with {r}", "NZVC"},
    {"com", "Complement (ones' complement)", "NZVC"},
    {"cwai", "AND CC with the byte, push all registers and wait for an interrupt", "EFHINZVC"},
    {"daa", "Decimal adjust A after a BCD addition", "NZC"},
    {"dec", "Decrement by one", "NZV"},
    {"eor", "Exclusive OR of memory into {r}", "NZV"},
    {"exg", "Exchange two registers (all flags when CC is one of them)", "-"},
    {"inc", "Increment by one", "NZV"},
    {"jmp", "Jump to the effective address", "-"},
    {"jsr", "Jump to a subroutine", "-"},
    {"ld", "Load {r} from memory", "NZV"},
    {"lea", "Load the effective address into {r} (Z only for X and Y)", "Z"},
    {"lsl", "Logical shift left", "NZVC"},
    {"lsr", "Logical shift right", "NZC"},
    {"mul", "Multiply A by B (unsigned) into D", "ZC"},
    {"neg", "Negate (twos' complement)", "NZVC"},
    {"nop", "No operation", "-"},
    {"or", "Logical OR of memory into {r}", "NZV"},
    {"orcc", "OR the immediate byte into CC", "EFHINZVC"},
    {"psh", "Push registers onto the {r} stack", "-"},
    {"pul", "Pull registers from the {r} stack (all flags when CC is pulled)", "-"},
    {"rol", "Rotate left through carry", "NZVC"},
    {"ror", "Rotate right through carry", "NZC"},
    {"rti", "Return from interrupt", "EFHINZVC"},
    {"rts", "Return from subroutine", "-"},
    {"sbc", "Subtract memory and borrow from {r}", "NZVC"},
    {"sex", "Sign-extend B into A", "NZ"},
    {"st", "Store {r} in memory", "NZV"},
    {"sub", "Subtract memory from {r}", "NZVC"},
    {"swi", "Software interrupt (sets E, F and I)", "EFI"},
    {"swi2", "Software interrupt 2", "E"},
    {"swi3", "Software interrupt 3", "E"},
    {"sync", "Wait for an interrupt", "-"},
    {"tfr", "Transfer a register to another (all flags when CC is the destination)", "-"},
    {"tst", "Test: set flags from the value", "NZV"},
    {"bra", "Branch always", "-"},
    {"brn", "Branch never", "-"},
    {"bhi", "Branch if higher (unsigned)", "-"},
    {"bls", "Branch if lower or same (unsigned)", "-"},
    {"bcc", "Branch if carry clear", "-"},
    {"bhs", "Branch if higher or same (unsigned)", "-"},
    {"bcs", "Branch if carry set", "-"},
    {"blo", "Branch if lower (unsigned)", "-"},
    {"bne", "Branch if not equal", "-"},
    {"beq", "Branch if equal", "-"},
    {"bvc", "Branch if overflow clear", "-"},
    {"bvs", "Branch if overflow set", "-"},
    {"bpl", "Branch if plus", "-"},
    {"bmi", "Branch if minus", "-"},
    {"bge", "Branch if greater or equal (signed)", "-"},
    {"blt", "Branch if less (signed)", "-"},
    {"bgt", "Branch if greater (signed)", "-"},
    {"ble", "Branch if less or equal (signed)", "-"},
    {"bsr", "Branch to a subroutine", "-"},
    // The 6309's own, from Hitachi's tables; names a stem would misread among them.
    {"sexw", "Sign-extend W into Q", "NZ"},
    {"muld", "Multiply D by memory (signed) into Q", "NZVC"},
    {"divd", "Divide D by a memory byte (signed): quotient in B, remainder in A", "NZVC"},
    {"divq", "Divide Q by a memory word (signed): quotient in W, remainder in D", "NZVC"},
    {"aim", "AND the immediate byte into memory", "NZV"},
    {"oim", "OR the immediate byte into memory", "NZV"},
    {"eim", "Exclusive OR of the immediate byte into memory", "NZV"},
    {"tim", "Bit test: AND of the immediate byte and memory, setting flags only", "NZV"},
    {"addr", "Add the first register to the second", "NZVC"},
    {"adcr", "Add the first register and carry to the second", "NZVC"},
    {"subr", "Subtract the first register from the second", "NZVC"},
    {"sbcr", "Subtract the first register and borrow from the second", "NZVC"},
    {"andr", "Logical AND of the first register into the second", "NZV"},
    {"orr", "Logical OR of the first register into the second", "NZV"},
    {"eorr", "Exclusive OR of the first register into the second", "NZV"},
    {"cmpr", "Compare the second register with the first", "NZVC"},
    {"pshsw", "Push W onto the S stack", "-"},
    {"pulsw", "Pull W from the S stack", "-"},
    {"pshuw", "Push W onto the U stack", "-"},
    {"puluw", "Pull W from the U stack", "-"},
    // The bit operations change only the register bit they name (a CC bit when it is CC).
    {"band", "AND a memory bit into a bit of CC, A or B", "-"},
    {"biand", "AND the inverted memory bit into a bit of CC, A or B", "-"},
    {"bor", "OR a memory bit into a bit of CC, A or B", "-"},
    {"bior", "OR the inverted memory bit into a bit of CC, A or B", "-"},
    {"beor", "Exclusive OR of a memory bit into a bit of CC, A or B", "-"},
    {"bieor", "Exclusive OR of the inverted memory bit into a bit of CC, A or B", "-"},
    {"ldbt", "Load a bit of CC, A or B from a memory bit", "-"},
    {"stbt", "Store a bit of CC, A or B into a memory bit", "-"},
    {"tfm", "Transfer W bytes from memory to memory, W counting down to zero", "-"},
    {"bitmd", "Bit test of the mode register MD: Z from the trap bits tested, which clear", "Z"},
    {"ldmd", "Load the mode register MD: native mode, FIRQ stacking all registers", "-"},
};

// Compares exactly, so the caller lowers the name first. The pointer leads into the constant table
// and stays valid; null means no entry.
const Row* findRow(std::string_view name)
{
    for (const Row& row : kRows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Upper case for the text shown, and also because instructionNote compares the result with S, U
// and the letters of the wide registers.
std::string registerName(char letter)
{
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

} // namespace

// For "LDA" the name becomes lda, which has no entry of its own; the stem ld does, with register
// A, so the note is "Load A from memory" with flags NZV.
InstructionNote instructionNote(std::string_view mnemonic)
{
    std::string lowered(mnemonic);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string reg;
    // The whole name goes first: otherwise muld would lose its d and be explained as mul, and sexw
    // as sex.
    const Row* row = findRow(lowered);
    // The b as second letter keeps other names that begin with l out of this step; lbne finds bne
    // and lbsr finds bsr.
    if (!row && lowered.size() > 1 && lowered[0] == 'l' && findRow(lowered.substr(1)) &&
        lowered[1] == 'b')
        row = findRow(lowered.substr(1)); // long branches: lbra, lbne ...
    // More than two letters are required so that the stem keeps at least two, as in ld, st and or.
    if (!row && lowered.size() > 2) {
        const char last = lowered.back();
        // The letters that can name a register at the end of a mnemonic: adde becomes add with E.
        // If the stem has no entry either, reg is set but row stays null, and the test below
        // returns.
        if (std::string_view("abdxyuswefq").find(last) != std::string_view::npos) {
            row = findRow(lowered.substr(0, lowered.size() - 1));
            reg = registerName(last);
        }
    }
    // Both texts are empty here, which differs from "-", the answer for an instruction known to
    // change no flags.
    if (!row)
        return {};
    std::string meaning(row->meaning);
    // adda reads "Add memory to A", while a bare add, found whole and without a register letter,
    // reads "Add memory to the register". One placeholder is replaced, and no entry has more than
    // one.
    if (const size_t at = meaning.find("{r}"); at != std::string::npos)
        meaning.replace(at, 3, reg.empty() ? std::string("the register") : reg);
    else if (!reg.empty() && lowered != std::string(row->name))
        meaning += " " + reg; // nega, clrb: the accumulator the operation works on
    // "Branch always" becomes "Long branch always" for lbra; the old capital is lowered because it
    // no longer begins the sentence.
    if (lowered.size() > 1 && lowered[0] == 'l' && lowered[1] == 'b')
        meaning = "Long " + std::string(1, char(std::tolower(meaning[0]))) + meaning.substr(1);
    std::string flags(row->flags);
    if (row->name == "lea" && (reg == "S" || reg == "U"))
        flags = "-"; // only LEAX and LEAY set Z
    // The half carry is a carry out of bit 3 of a byte: 16- and 32-bit operations leave it.
    if (reg.size() == 1 && std::string_view("DWXYUSQ").find(reg[0]) != std::string_view::npos)
        if (const size_t h = flags.find('H'); h != std::string::npos)
            flags.erase(h, 1);
    // So addd ends with NZVC while adda and adde keep HNZVC, and leas ends with "-" while leax
    // keeps Z.
    return {meaning, flags};
}

} // namespace cpu
