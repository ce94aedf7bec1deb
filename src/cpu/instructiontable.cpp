/*
 * Holds the instruction set of the 6809 and the 6309 as one constant table and answers lookups by
 * opcode, by mnemonic, and by mnemonic with addressing mode. The first lookup builds two indexes
 * over the table, which later calls share and only read: a slot for each page and opcode, and the
 * rows sorted and grouped by name. Results are pointers or spans into this static data, so the
 * caller frees nothing. Lookup by opcode filters by processor and passes over aliases; lookup by
 * name does neither. The operand length depends on the mode alone.
 */
#include <cpu/instructiontable.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

namespace cpu {

namespace {

using M = AddressingMode;

// mnemonic, mode, page, opcode, 6809 cycles, 6309 native cycles, 6309 only, alias
constexpr Instruction kRows[] = {
    {"neg", M::Direct, 0x00, 0x00, 6, 5, false, false},
    {"oim", M::MemoryImmediateDirect, 0x00, 0x01, 6, 6, true, false},
    {"aim", M::MemoryImmediateDirect, 0x00, 0x02, 6, 6, true, false},
    {"com", M::Direct, 0x00, 0x03, 6, 5, false, false},
    {"lsr", M::Direct, 0x00, 0x04, 6, 5, false, false},
    {"eim", M::MemoryImmediateDirect, 0x00, 0x05, 6, 6, true, false},
    {"ror", M::Direct, 0x00, 0x06, 6, 5, false, false},
    {"asr", M::Direct, 0x00, 0x07, 6, 5, false, false},
    {"asl", M::Direct, 0x00, 0x08, 6, 5, false, false},
    {"lsl", M::Direct, 0x00, 0x08, 6, 5, false, true},
    {"rol", M::Direct, 0x00, 0x09, 6, 5, false, false},
    {"dec", M::Direct, 0x00, 0x0A, 6, 5, false, false},
    {"tim", M::MemoryImmediateDirect, 0x00, 0x0B, 4, 4, true, false},
    {"inc", M::Direct, 0x00, 0x0C, 6, 5, false, false},
    {"tst", M::Direct, 0x00, 0x0D, 6, 4, false, false},
    {"jmp", M::Direct, 0x00, 0x0E, 3, 2, false, false},
    {"clr", M::Direct, 0x00, 0x0F, 6, 5, false, false},
    {"nop", M::Inherent, 0x00, 0x12, 2, 1, false, false},
    {"sync", M::Inherent, 0x00, 0x13, 4, 3, false, false},
    // 4 cycles as Hitachi's and the 6309 book's tables give; MAME 0.251 counts fewer (measured
    // here), which no hardware reference supports.
    {"sexw", M::Inherent, 0x00, 0x14, 4, 4, true, false},
    {"lbra", M::Relative16, 0x00, 0x16, 5, 4, false, false},
    {"lbsr", M::Relative16, 0x00, 0x17, 9, 7, false, false},
    {"daa", M::Inherent, 0x00, 0x19, 2, 1, false, false},
    {"orcc", M::Immediate8, 0x00, 0x1A, 3, 2, false, false},
    {"andcc", M::Immediate8, 0x00, 0x1C, 3, 3, false, false},
    {"sex", M::Inherent, 0x00, 0x1D, 2, 1, false, false},
    {"exg", M::RegisterPair, 0x00, 0x1E, 8, 5, false, false},
    {"tfr", M::RegisterPair, 0x00, 0x1F, 6, 4, false, false},
    {"bra", M::Relative8, 0x00, 0x20, 3, 3, false, false},
    {"brn", M::Relative8, 0x00, 0x21, 3, 3, false, false},
    {"bhi", M::Relative8, 0x00, 0x22, 3, 3, false, false},
    {"bls", M::Relative8, 0x00, 0x23, 3, 3, false, false},
    {"bcc", M::Relative8, 0x00, 0x24, 3, 3, false, false},
    {"bhs", M::Relative8, 0x00, 0x24, 3, 3, false, true},
    {"bcs", M::Relative8, 0x00, 0x25, 3, 3, false, false},
    {"blo", M::Relative8, 0x00, 0x25, 3, 3, false, true},
    {"bne", M::Relative8, 0x00, 0x26, 3, 3, false, false},
    {"beq", M::Relative8, 0x00, 0x27, 3, 3, false, false},
    {"bvc", M::Relative8, 0x00, 0x28, 3, 3, false, false},
    {"bvs", M::Relative8, 0x00, 0x29, 3, 3, false, false},
    {"bpl", M::Relative8, 0x00, 0x2A, 3, 3, false, false},
    {"bmi", M::Relative8, 0x00, 0x2B, 3, 3, false, false},
    {"bge", M::Relative8, 0x00, 0x2C, 3, 3, false, false},
    {"blt", M::Relative8, 0x00, 0x2D, 3, 3, false, false},
    {"bgt", M::Relative8, 0x00, 0x2E, 3, 3, false, false},
    {"ble", M::Relative8, 0x00, 0x2F, 3, 3, false, false},
    {"leax", M::Indexed, 0x00, 0x30, 4, 4, false, false},
    {"leay", M::Indexed, 0x00, 0x31, 4, 4, false, false},
    {"leas", M::Indexed, 0x00, 0x32, 4, 4, false, false},
    {"leau", M::Indexed, 0x00, 0x33, 4, 4, false, false},
    {"pshs", M::RegisterList, 0x00, 0x34, 5, 4, false, false},
    {"puls", M::RegisterList, 0x00, 0x35, 5, 4, false, false},
    {"pshu", M::RegisterList, 0x00, 0x36, 5, 4, false, false},
    {"pulu", M::RegisterList, 0x00, 0x37, 5, 4, false, false},
    {"rts", M::Inherent, 0x00, 0x39, 5, 4, false, false},
    {"abx", M::Inherent, 0x00, 0x3A, 3, 1, false, false},
    {"rti", M::Inherent, 0x00, 0x3B, 6, 6, false, false},
    {"cwai", M::Immediate8, 0x00, 0x3C, 20, 22, false, false},
    {"mul", M::Inherent, 0x00, 0x3D, 11, 10, false, false},
    {"swi", M::Inherent, 0x00, 0x3F, 19, 21, false, false},
    {"nega", M::Inherent, 0x00, 0x40, 2, 1, false, false},
    {"coma", M::Inherent, 0x00, 0x43, 2, 1, false, false},
    {"lsra", M::Inherent, 0x00, 0x44, 2, 1, false, false},
    {"rora", M::Inherent, 0x00, 0x46, 2, 1, false, false},
    {"asra", M::Inherent, 0x00, 0x47, 2, 1, false, false},
    {"asla", M::Inherent, 0x00, 0x48, 2, 1, false, false},
    {"lsla", M::Inherent, 0x00, 0x48, 2, 1, false, true},
    {"rola", M::Inherent, 0x00, 0x49, 2, 1, false, false},
    {"deca", M::Inherent, 0x00, 0x4A, 2, 1, false, false},
    {"inca", M::Inherent, 0x00, 0x4C, 2, 1, false, false},
    {"tsta", M::Inherent, 0x00, 0x4D, 2, 1, false, false},
    {"clra", M::Inherent, 0x00, 0x4F, 2, 1, false, false},
    {"negb", M::Inherent, 0x00, 0x50, 2, 1, false, false},
    {"comb", M::Inherent, 0x00, 0x53, 2, 1, false, false},
    {"lsrb", M::Inherent, 0x00, 0x54, 2, 1, false, false},
    {"rorb", M::Inherent, 0x00, 0x56, 2, 1, false, false},
    {"asrb", M::Inherent, 0x00, 0x57, 2, 1, false, false},
    {"aslb", M::Inherent, 0x00, 0x58, 2, 1, false, false},
    {"lslb", M::Inherent, 0x00, 0x58, 2, 1, false, true},
    {"rolb", M::Inherent, 0x00, 0x59, 2, 1, false, false},
    {"decb", M::Inherent, 0x00, 0x5A, 2, 1, false, false},
    {"incb", M::Inherent, 0x00, 0x5C, 2, 1, false, false},
    {"tstb", M::Inherent, 0x00, 0x5D, 2, 1, false, false},
    {"clrb", M::Inherent, 0x00, 0x5F, 2, 1, false, false},
    {"neg", M::Indexed, 0x00, 0x60, 6, 6, false, false},
    {"oim", M::MemoryImmediateIndexed, 0x00, 0x61, 7, 7, true, false},
    {"aim", M::MemoryImmediateIndexed, 0x00, 0x62, 7, 7, true, false},
    {"com", M::Indexed, 0x00, 0x63, 6, 6, false, false},
    {"lsr", M::Indexed, 0x00, 0x64, 6, 6, false, false},
    {"eim", M::MemoryImmediateIndexed, 0x00, 0x65, 7, 7, true, false},
    {"ror", M::Indexed, 0x00, 0x66, 6, 6, false, false},
    {"asr", M::Indexed, 0x00, 0x67, 6, 6, false, false},
    {"asl", M::Indexed, 0x00, 0x68, 6, 6, false, false},
    {"lsl", M::Indexed, 0x00, 0x68, 6, 6, false, true},
    {"rol", M::Indexed, 0x00, 0x69, 6, 6, false, false},
    {"dec", M::Indexed, 0x00, 0x6A, 6, 6, false, false},
    {"tim", M::MemoryImmediateIndexed, 0x00, 0x6B, 5, 5, true, false},
    {"inc", M::Indexed, 0x00, 0x6C, 6, 6, false, false},
    {"tst", M::Indexed, 0x00, 0x6D, 6, 5, false, false},
    {"jmp", M::Indexed, 0x00, 0x6E, 3, 3, false, false},
    {"clr", M::Indexed, 0x00, 0x6F, 6, 6, false, false},
    {"neg", M::Extended, 0x00, 0x70, 7, 6, false, false},
    {"oim", M::MemoryImmediateExtended, 0x00, 0x71, 7, 7, true, false},
    {"aim", M::MemoryImmediateExtended, 0x00, 0x72, 7, 7, true, false},
    {"com", M::Extended, 0x00, 0x73, 7, 6, false, false},
    {"lsr", M::Extended, 0x00, 0x74, 7, 6, false, false},
    {"eim", M::MemoryImmediateExtended, 0x00, 0x75, 7, 7, true, false},
    {"ror", M::Extended, 0x00, 0x76, 7, 6, false, false},
    {"asr", M::Extended, 0x00, 0x77, 7, 6, false, false},
    {"asl", M::Extended, 0x00, 0x78, 7, 6, false, false},
    {"lsl", M::Extended, 0x00, 0x78, 7, 6, false, true},
    {"rol", M::Extended, 0x00, 0x79, 7, 6, false, false},
    {"dec", M::Extended, 0x00, 0x7A, 7, 6, false, false},
    {"tim", M::MemoryImmediateExtended, 0x00, 0x7B, 5, 5, true, false},
    {"inc", M::Extended, 0x00, 0x7C, 7, 6, false, false},
    {"tst", M::Extended, 0x00, 0x7D, 7, 5, false, false},
    {"jmp", M::Extended, 0x00, 0x7E, 4, 3, false, false},
    {"clr", M::Extended, 0x00, 0x7F, 7, 6, false, false},
    {"suba", M::Immediate8, 0x00, 0x80, 2, 2, false, false},
    {"cmpa", M::Immediate8, 0x00, 0x81, 2, 2, false, false},
    {"sbca", M::Immediate8, 0x00, 0x82, 2, 2, false, false},
    {"subd", M::Immediate16, 0x00, 0x83, 4, 3, false, false},
    {"anda", M::Immediate8, 0x00, 0x84, 2, 2, false, false},
    {"bita", M::Immediate8, 0x00, 0x85, 2, 2, false, false},
    {"lda", M::Immediate8, 0x00, 0x86, 2, 2, false, false},
    {"eora", M::Immediate8, 0x00, 0x88, 2, 2, false, false},
    {"adca", M::Immediate8, 0x00, 0x89, 2, 2, false, false},
    {"ora", M::Immediate8, 0x00, 0x8A, 2, 2, false, false},
    {"adda", M::Immediate8, 0x00, 0x8B, 2, 2, false, false},
    {"cmpx", M::Immediate16, 0x00, 0x8C, 4, 3, false, false},
    {"bsr", M::Relative8, 0x00, 0x8D, 7, 6, false, false},
    {"ldx", M::Immediate16, 0x00, 0x8E, 3, 3, false, false},
    {"suba", M::Direct, 0x00, 0x90, 4, 3, false, false},
    {"cmpa", M::Direct, 0x00, 0x91, 4, 3, false, false},
    {"sbca", M::Direct, 0x00, 0x92, 4, 3, false, false},
    {"subd", M::Direct, 0x00, 0x93, 6, 4, false, false},
    {"anda", M::Direct, 0x00, 0x94, 4, 3, false, false},
    {"bita", M::Direct, 0x00, 0x95, 4, 3, false, false},
    {"lda", M::Direct, 0x00, 0x96, 4, 3, false, false},
    {"sta", M::Direct, 0x00, 0x97, 4, 3, false, false},
    {"eora", M::Direct, 0x00, 0x98, 4, 3, false, false},
    {"adca", M::Direct, 0x00, 0x99, 4, 3, false, false},
    {"ora", M::Direct, 0x00, 0x9A, 4, 3, false, false},
    {"adda", M::Direct, 0x00, 0x9B, 4, 3, false, false},
    {"cmpx", M::Direct, 0x00, 0x9C, 6, 4, false, false},
    {"jsr", M::Direct, 0x00, 0x9D, 7, 6, false, false},
    {"ldx", M::Direct, 0x00, 0x9E, 5, 4, false, false},
    {"stx", M::Direct, 0x00, 0x9F, 5, 4, false, false},
    {"suba", M::Indexed, 0x00, 0xA0, 4, 4, false, false},
    {"cmpa", M::Indexed, 0x00, 0xA1, 4, 4, false, false},
    {"sbca", M::Indexed, 0x00, 0xA2, 4, 4, false, false},
    {"subd", M::Indexed, 0x00, 0xA3, 6, 5, false, false},
    {"anda", M::Indexed, 0x00, 0xA4, 4, 4, false, false},
    {"bita", M::Indexed, 0x00, 0xA5, 4, 4, false, false},
    {"lda", M::Indexed, 0x00, 0xA6, 4, 4, false, false},
    {"sta", M::Indexed, 0x00, 0xA7, 4, 4, false, false},
    {"eora", M::Indexed, 0x00, 0xA8, 4, 4, false, false},
    {"adca", M::Indexed, 0x00, 0xA9, 4, 4, false, false},
    {"ora", M::Indexed, 0x00, 0xAA, 4, 4, false, false},
    {"adda", M::Indexed, 0x00, 0xAB, 4, 4, false, false},
    {"cmpx", M::Indexed, 0x00, 0xAC, 6, 5, false, false},
    {"jsr", M::Indexed, 0x00, 0xAD, 7, 6, false, false},
    {"ldx", M::Indexed, 0x00, 0xAE, 5, 5, false, false},
    {"stx", M::Indexed, 0x00, 0xAF, 5, 5, false, false},
    {"suba", M::Extended, 0x00, 0xB0, 5, 4, false, false},
    {"cmpa", M::Extended, 0x00, 0xB1, 5, 4, false, false},
    {"sbca", M::Extended, 0x00, 0xB2, 5, 4, false, false},
    {"subd", M::Extended, 0x00, 0xB3, 7, 5, false, false},
    {"anda", M::Extended, 0x00, 0xB4, 5, 4, false, false},
    {"bita", M::Extended, 0x00, 0xB5, 5, 4, false, false},
    {"lda", M::Extended, 0x00, 0xB6, 5, 4, false, false},
    {"sta", M::Extended, 0x00, 0xB7, 5, 4, false, false},
    {"eora", M::Extended, 0x00, 0xB8, 5, 4, false, false},
    {"adca", M::Extended, 0x00, 0xB9, 5, 4, false, false},
    {"ora", M::Extended, 0x00, 0xBA, 5, 4, false, false},
    {"adda", M::Extended, 0x00, 0xBB, 5, 4, false, false},
    {"cmpx", M::Extended, 0x00, 0xBC, 7, 5, false, false},
    {"jsr", M::Extended, 0x00, 0xBD, 8, 7, false, false},
    {"ldx", M::Extended, 0x00, 0xBE, 6, 5, false, false},
    {"stx", M::Extended, 0x00, 0xBF, 6, 5, false, false},
    {"subb", M::Immediate8, 0x00, 0xC0, 2, 2, false, false},
    {"cmpb", M::Immediate8, 0x00, 0xC1, 2, 2, false, false},
    {"sbcb", M::Immediate8, 0x00, 0xC2, 2, 2, false, false},
    {"addd", M::Immediate16, 0x00, 0xC3, 4, 3, false, false},
    {"andb", M::Immediate8, 0x00, 0xC4, 2, 2, false, false},
    {"bitb", M::Immediate8, 0x00, 0xC5, 2, 2, false, false},
    {"ldb", M::Immediate8, 0x00, 0xC6, 2, 2, false, false},
    {"eorb", M::Immediate8, 0x00, 0xC8, 2, 2, false, false},
    {"adcb", M::Immediate8, 0x00, 0xC9, 2, 2, false, false},
    {"orb", M::Immediate8, 0x00, 0xCA, 2, 2, false, false},
    {"addb", M::Immediate8, 0x00, 0xCB, 2, 2, false, false},
    {"ldd", M::Immediate16, 0x00, 0xCC, 3, 3, false, false},
    {"ldq", M::Immediate32, 0x00, 0xCD, 5, 5, true, false},
    {"ldu", M::Immediate16, 0x00, 0xCE, 3, 3, false, false},
    {"subb", M::Direct, 0x00, 0xD0, 4, 3, false, false},
    {"cmpb", M::Direct, 0x00, 0xD1, 4, 3, false, false},
    {"sbcb", M::Direct, 0x00, 0xD2, 4, 3, false, false},
    {"addd", M::Direct, 0x00, 0xD3, 6, 4, false, false},
    {"andb", M::Direct, 0x00, 0xD4, 4, 3, false, false},
    {"bitb", M::Direct, 0x00, 0xD5, 4, 3, false, false},
    {"ldb", M::Direct, 0x00, 0xD6, 4, 3, false, false},
    {"stb", M::Direct, 0x00, 0xD7, 4, 3, false, false},
    {"eorb", M::Direct, 0x00, 0xD8, 4, 3, false, false},
    {"adcb", M::Direct, 0x00, 0xD9, 4, 3, false, false},
    {"orb", M::Direct, 0x00, 0xDA, 4, 3, false, false},
    {"addb", M::Direct, 0x00, 0xDB, 4, 3, false, false},
    {"ldd", M::Direct, 0x00, 0xDC, 5, 4, false, false},
    {"std", M::Direct, 0x00, 0xDD, 5, 4, false, false},
    {"ldu", M::Direct, 0x00, 0xDE, 5, 4, false, false},
    {"stu", M::Direct, 0x00, 0xDF, 5, 4, false, false},
    {"subb", M::Indexed, 0x00, 0xE0, 4, 4, false, false},
    {"cmpb", M::Indexed, 0x00, 0xE1, 4, 4, false, false},
    {"sbcb", M::Indexed, 0x00, 0xE2, 4, 4, false, false},
    {"addd", M::Indexed, 0x00, 0xE3, 6, 5, false, false},
    {"andb", M::Indexed, 0x00, 0xE4, 4, 4, false, false},
    {"bitb", M::Indexed, 0x00, 0xE5, 4, 4, false, false},
    {"ldb", M::Indexed, 0x00, 0xE6, 4, 4, false, false},
    {"stb", M::Indexed, 0x00, 0xE7, 4, 4, false, false},
    {"eorb", M::Indexed, 0x00, 0xE8, 4, 4, false, false},
    {"adcb", M::Indexed, 0x00, 0xE9, 4, 4, false, false},
    {"orb", M::Indexed, 0x00, 0xEA, 4, 4, false, false},
    {"addb", M::Indexed, 0x00, 0xEB, 4, 4, false, false},
    {"ldd", M::Indexed, 0x00, 0xEC, 5, 5, false, false},
    {"std", M::Indexed, 0x00, 0xED, 5, 5, false, false},
    {"ldu", M::Indexed, 0x00, 0xEE, 5, 5, false, false},
    {"stu", M::Indexed, 0x00, 0xEF, 5, 5, false, false},
    {"subb", M::Extended, 0x00, 0xF0, 5, 4, false, false},
    {"cmpb", M::Extended, 0x00, 0xF1, 5, 4, false, false},
    {"sbcb", M::Extended, 0x00, 0xF2, 5, 4, false, false},
    {"addd", M::Extended, 0x00, 0xF3, 7, 5, false, false},
    {"andb", M::Extended, 0x00, 0xF4, 5, 4, false, false},
    {"bitb", M::Extended, 0x00, 0xF5, 5, 4, false, false},
    {"ldb", M::Extended, 0x00, 0xF6, 5, 4, false, false},
    {"stb", M::Extended, 0x00, 0xF7, 5, 4, false, false},
    {"eorb", M::Extended, 0x00, 0xF8, 5, 4, false, false},
    {"adcb", M::Extended, 0x00, 0xF9, 5, 4, false, false},
    {"orb", M::Extended, 0x00, 0xFA, 5, 4, false, false},
    {"addb", M::Extended, 0x00, 0xFB, 5, 4, false, false},
    {"ldd", M::Extended, 0x00, 0xFC, 6, 5, false, false},
    {"std", M::Extended, 0x00, 0xFD, 6, 5, false, false},
    {"ldu", M::Extended, 0x00, 0xFE, 6, 5, false, false},
    {"stu", M::Extended, 0x00, 0xFF, 6, 5, false, false},
    {"lbrn", M::Relative16, 0x10, 0x21, 5, 5, false, false},
    {"lbhi", M::Relative16, 0x10, 0x22, 5, 5, false, false},
    {"lbls", M::Relative16, 0x10, 0x23, 5, 5, false, false},
    {"lbcc", M::Relative16, 0x10, 0x24, 5, 5, false, false},
    {"lbhs", M::Relative16, 0x10, 0x24, 5, 5, false, true},
    {"lbcs", M::Relative16, 0x10, 0x25, 5, 5, false, false},
    {"lblo", M::Relative16, 0x10, 0x25, 5, 5, false, true},
    {"lbne", M::Relative16, 0x10, 0x26, 5, 5, false, false},
    {"lbeq", M::Relative16, 0x10, 0x27, 5, 5, false, false},
    {"lbvc", M::Relative16, 0x10, 0x28, 5, 5, false, false},
    {"lbvs", M::Relative16, 0x10, 0x29, 5, 5, false, false},
    {"lbpl", M::Relative16, 0x10, 0x2A, 5, 5, false, false},
    {"lbmi", M::Relative16, 0x10, 0x2B, 5, 5, false, false},
    {"lbge", M::Relative16, 0x10, 0x2C, 5, 5, false, false},
    {"lblt", M::Relative16, 0x10, 0x2D, 5, 5, false, false},
    {"lbgt", M::Relative16, 0x10, 0x2E, 5, 5, false, false},
    {"lble", M::Relative16, 0x10, 0x2F, 5, 5, false, false},
    // The register-to-register operations take 4 cycles at either width, as the 6309 book
    // gives; MAME 0.251 adds one for 16-bit registers (measured here), which no table shows.
    {"addr", M::RegisterPair, 0x10, 0x30, 4, 4, true, false},
    {"adcr", M::RegisterPair, 0x10, 0x31, 4, 4, true, false},
    {"subr", M::RegisterPair, 0x10, 0x32, 4, 4, true, false},
    {"sbcr", M::RegisterPair, 0x10, 0x33, 4, 4, true, false},
    {"andr", M::RegisterPair, 0x10, 0x34, 4, 4, true, false},
    {"orr", M::RegisterPair, 0x10, 0x35, 4, 4, true, false},
    {"eorr", M::RegisterPair, 0x10, 0x36, 4, 4, true, false},
    {"cmpr", M::RegisterPair, 0x10, 0x37, 4, 4, true, false},
    // 6 each, as the 6309 book gives; MAME 0.251 counts one more for the pair (measured here).
    {"pshsw", M::Inherent, 0x10, 0x38, 6, 6, true, false},
    {"pulsw", M::Inherent, 0x10, 0x39, 6, 6, true, false},
    {"pshuw", M::Inherent, 0x10, 0x3A, 6, 6, true, false},
    {"puluw", M::Inherent, 0x10, 0x3B, 6, 6, true, false},
    {"swi2", M::Inherent, 0x10, 0x3F, 20, 22, false, false},
    {"negd", M::Inherent, 0x10, 0x40, 3, 2, true, false},
    {"comd", M::Inherent, 0x10, 0x43, 3, 2, true, false},
    {"lsrd", M::Inherent, 0x10, 0x44, 3, 2, true, false},
    {"rord", M::Inherent, 0x10, 0x46, 3, 2, true, false},
    {"asrd", M::Inherent, 0x10, 0x47, 3, 2, true, false},
    {"asld", M::Inherent, 0x10, 0x48, 3, 2, true, false},
    {"lsld", M::Inherent, 0x10, 0x48, 3, 2, true, true},
    {"rold", M::Inherent, 0x10, 0x49, 3, 2, true, false},
    {"decd", M::Inherent, 0x10, 0x4A, 3, 2, true, false},
    {"incd", M::Inherent, 0x10, 0x4C, 3, 2, true, false},
    {"tstd", M::Inherent, 0x10, 0x4D, 3, 2, true, false},
    {"clrd", M::Inherent, 0x10, 0x4F, 3, 2, true, false},
    {"comw", M::Inherent, 0x10, 0x53, 3, 2, true, false},
    {"lsrw", M::Inherent, 0x10, 0x54, 3, 2, true, false},
    {"rorw", M::Inherent, 0x10, 0x56, 3, 2, true, false},
    {"rolw", M::Inherent, 0x10, 0x59, 3, 2, true, false},
    {"decw", M::Inherent, 0x10, 0x5A, 3, 2, true, false},
    {"incw", M::Inherent, 0x10, 0x5C, 3, 2, true, false},
    {"tstw", M::Inherent, 0x10, 0x5D, 3, 2, true, false},
    {"clrw", M::Inherent, 0x10, 0x5F, 3, 2, true, false},
    {"subw", M::Immediate16, 0x10, 0x80, 5, 4, true, false},
    {"cmpw", M::Immediate16, 0x10, 0x81, 5, 4, true, false},
    {"sbcd", M::Immediate16, 0x10, 0x82, 5, 4, true, false},
    {"cmpd", M::Immediate16, 0x10, 0x83, 5, 4, false, false},
    {"andd", M::Immediate16, 0x10, 0x84, 5, 4, true, false},
    {"bitd", M::Immediate16, 0x10, 0x85, 5, 4, true, false},
    {"ldw", M::Immediate16, 0x10, 0x86, 4, 4, true, false},
    {"eord", M::Immediate16, 0x10, 0x88, 5, 4, true, false},
    {"adcd", M::Immediate16, 0x10, 0x89, 5, 4, true, false},
    {"ord", M::Immediate16, 0x10, 0x8A, 5, 4, true, false},
    {"addw", M::Immediate16, 0x10, 0x8B, 5, 4, true, false},
    {"cmpy", M::Immediate16, 0x10, 0x8C, 5, 4, false, false},
    {"ldy", M::Immediate16, 0x10, 0x8E, 4, 4, false, false},
    {"subw", M::Direct, 0x10, 0x90, 7, 5, true, false},
    {"cmpw", M::Direct, 0x10, 0x91, 7, 5, true, false},
    {"sbcd", M::Direct, 0x10, 0x92, 7, 5, true, false},
    {"cmpd", M::Direct, 0x10, 0x93, 7, 5, false, false},
    {"andd", M::Direct, 0x10, 0x94, 7, 5, true, false},
    {"bitd", M::Direct, 0x10, 0x95, 7, 5, true, false},
    {"ldw", M::Direct, 0x10, 0x96, 6, 5, true, false},
    {"stw", M::Direct, 0x10, 0x97, 6, 5, true, false},
    {"eord", M::Direct, 0x10, 0x98, 7, 5, true, false},
    {"adcd", M::Direct, 0x10, 0x99, 7, 5, true, false},
    {"ord", M::Direct, 0x10, 0x9A, 7, 5, true, false},
    {"addw", M::Direct, 0x10, 0x9B, 7, 5, true, false},
    {"cmpy", M::Direct, 0x10, 0x9C, 7, 5, false, false},
    {"ldy", M::Direct, 0x10, 0x9E, 6, 5, false, false},
    {"sty", M::Direct, 0x10, 0x9F, 6, 5, false, false},
    {"subw", M::Indexed, 0x10, 0xA0, 7, 6, true, false},
    {"cmpw", M::Indexed, 0x10, 0xA1, 7, 6, true, false},
    {"sbcd", M::Indexed, 0x10, 0xA2, 7, 6, true, false},
    {"cmpd", M::Indexed, 0x10, 0xA3, 7, 6, false, false},
    {"andd", M::Indexed, 0x10, 0xA4, 7, 6, true, false},
    {"bitd", M::Indexed, 0x10, 0xA5, 7, 6, true, false},
    {"ldw", M::Indexed, 0x10, 0xA6, 6, 6, true, false},
    {"stw", M::Indexed, 0x10, 0xA7, 6, 6, true, false},
    {"eord", M::Indexed, 0x10, 0xA8, 7, 6, true, false},
    {"adcd", M::Indexed, 0x10, 0xA9, 7, 6, true, false},
    {"ord", M::Indexed, 0x10, 0xAA, 7, 6, true, false},
    {"addw", M::Indexed, 0x10, 0xAB, 7, 6, true, false},
    {"cmpy", M::Indexed, 0x10, 0xAC, 7, 6, false, false},
    {"ldy", M::Indexed, 0x10, 0xAE, 6, 6, false, false},
    {"sty", M::Indexed, 0x10, 0xAF, 6, 6, false, false},
    {"subw", M::Extended, 0x10, 0xB0, 8, 6, true, false},
    {"cmpw", M::Extended, 0x10, 0xB1, 8, 6, true, false},
    {"sbcd", M::Extended, 0x10, 0xB2, 8, 6, true, false},
    {"cmpd", M::Extended, 0x10, 0xB3, 8, 6, false, false},
    {"andd", M::Extended, 0x10, 0xB4, 8, 6, true, false},
    {"bitd", M::Extended, 0x10, 0xB5, 8, 6, true, false},
    {"ldw", M::Extended, 0x10, 0xB6, 7, 6, true, false},
    {"stw", M::Extended, 0x10, 0xB7, 7, 6, true, false},
    {"eord", M::Extended, 0x10, 0xB8, 8, 6, true, false},
    {"adcd", M::Extended, 0x10, 0xB9, 8, 6, true, false},
    {"ord", M::Extended, 0x10, 0xBA, 8, 6, true, false},
    {"addw", M::Extended, 0x10, 0xBB, 8, 6, true, false},
    {"cmpy", M::Extended, 0x10, 0xBC, 8, 6, false, false},
    {"ldy", M::Extended, 0x10, 0xBE, 7, 6, false, false},
    {"sty", M::Extended, 0x10, 0xBF, 7, 6, false, false},
    {"lds", M::Immediate16, 0x10, 0xCE, 4, 4, false, false},
    {"ldq", M::Direct, 0x10, 0xDC, 8, 7, true, false},
    {"stq", M::Direct, 0x10, 0xDD, 8, 7, true, false},
    {"lds", M::Direct, 0x10, 0xDE, 6, 5, false, false},
    {"sts", M::Direct, 0x10, 0xDF, 6, 5, false, false},
    {"ldq", M::Indexed, 0x10, 0xEC, 8, 8, true, false},
    {"stq", M::Indexed, 0x10, 0xED, 8, 8, true, false},
    {"lds", M::Indexed, 0x10, 0xEE, 6, 6, false, false},
    {"sts", M::Indexed, 0x10, 0xEF, 6, 6, false, false},
    {"ldq", M::Extended, 0x10, 0xFC, 9, 8, true, false},
    {"stq", M::Extended, 0x10, 0xFD, 9, 8, true, false},
    {"lds", M::Extended, 0x10, 0xFE, 7, 6, false, false},
    {"sts", M::Extended, 0x10, 0xFF, 7, 6, false, false},
    {"band", M::BitDirect, 0x11, 0x30, 7, 6, true, false},
    {"biand", M::BitDirect, 0x11, 0x31, 7, 6, true, false},
    {"bor", M::BitDirect, 0x11, 0x32, 7, 6, true, false},
    {"bior", M::BitDirect, 0x11, 0x33, 7, 6, true, false},
    {"beor", M::BitDirect, 0x11, 0x34, 7, 6, true, false},
    {"bieor", M::BitDirect, 0x11, 0x35, 7, 6, true, false},
    {"ldbt", M::BitDirect, 0x11, 0x36, 7, 6, true, false},
    {"stbt", M::BitDirect, 0x11, 0x37, 8, 7, true, false},
    {"tfm", M::TransferIncrementBoth, 0x11, 0x38, 6, 6, true, false},
    {"tfm", M::TransferDecrementBoth, 0x11, 0x39, 6, 6, true, false},
    {"tfm", M::TransferIncrementSource, 0x11, 0x3A, 6, 6, true, false},
    {"tfm", M::TransferIncrementDestination, 0x11, 0x3B, 6, 6, true, false},
    {"bitmd", M::Immediate8, 0x11, 0x3C, 4, 4, true, false},
    // 5, as the 6309 book gives; MAME 0.251 counts 3 (measured here).
    {"ldmd", M::Immediate8, 0x11, 0x3D, 5, 5, true, false},
    {"swi3", M::Inherent, 0x11, 0x3F, 20, 22, false, false},
    {"come", M::Inherent, 0x11, 0x43, 3, 2, true, false},
    {"dece", M::Inherent, 0x11, 0x4A, 3, 2, true, false},
    {"ince", M::Inherent, 0x11, 0x4C, 3, 2, true, false},
    {"tste", M::Inherent, 0x11, 0x4D, 3, 2, true, false},
    {"clre", M::Inherent, 0x11, 0x4F, 3, 2, true, false},
    {"comf", M::Inherent, 0x11, 0x53, 3, 2, true, false},
    {"decf", M::Inherent, 0x11, 0x5A, 3, 2, true, false},
    {"incf", M::Inherent, 0x11, 0x5C, 3, 2, true, false},
    {"tstf", M::Inherent, 0x11, 0x5D, 3, 2, true, false},
    {"clrf", M::Inherent, 0x11, 0x5F, 3, 2, true, false},
    {"sube", M::Immediate8, 0x11, 0x80, 3, 3, true, false},
    {"cmpe", M::Immediate8, 0x11, 0x81, 3, 3, true, false},
    {"cmpu", M::Immediate16, 0x11, 0x83, 5, 4, false, false},
    {"lde", M::Immediate8, 0x11, 0x86, 3, 3, true, false},
    {"adde", M::Immediate8, 0x11, 0x8B, 3, 3, true, false},
    {"cmps", M::Immediate16, 0x11, 0x8C, 5, 4, false, false},
    // DIVD, DIVQ and MULD take as long as Hitachi's and the 6309 book's tables say (25, 34 and
    // 28 cycles immediate); MAME 0.251 counts only their fetches (3 to 5 cycles, measured here),
    // far too few for a multiply or divide done a bit at a time.
    {"divd", M::Immediate8, 0x11, 0x8D, 25, 25, true, false},
    {"divq", M::Immediate16, 0x11, 0x8E, 34, 34, true, false},
    {"muld", M::Immediate16, 0x11, 0x8F, 28, 28, true, false},
    {"sube", M::Direct, 0x11, 0x90, 5, 4, true, false},
    {"cmpe", M::Direct, 0x11, 0x91, 5, 4, true, false},
    {"cmpu", M::Direct, 0x11, 0x93, 7, 5, false, false},
    {"lde", M::Direct, 0x11, 0x96, 5, 4, true, false},
    {"ste", M::Direct, 0x11, 0x97, 5, 4, true, false},
    {"adde", M::Direct, 0x11, 0x9B, 5, 4, true, false},
    {"cmps", M::Direct, 0x11, 0x9C, 7, 5, false, false},
    {"divd", M::Direct, 0x11, 0x9D, 27, 26, true, false},
    {"divq", M::Direct, 0x11, 0x9E, 36, 35, true, false},
    {"muld", M::Direct, 0x11, 0x9F, 30, 29, true, false},
    {"sube", M::Indexed, 0x11, 0xA0, 5, 5, true, false},
    {"cmpe", M::Indexed, 0x11, 0xA1, 5, 5, true, false},
    {"cmpu", M::Indexed, 0x11, 0xA3, 7, 6, false, false},
    {"lde", M::Indexed, 0x11, 0xA6, 5, 5, true, false},
    {"ste", M::Indexed, 0x11, 0xA7, 5, 5, true, false},
    {"adde", M::Indexed, 0x11, 0xAB, 5, 5, true, false},
    {"cmps", M::Indexed, 0x11, 0xAC, 7, 6, false, false},
    {"divd", M::Indexed, 0x11, 0xAD, 27, 27, true, false},
    {"divq", M::Indexed, 0x11, 0xAE, 36, 36, true, false},
    {"muld", M::Indexed, 0x11, 0xAF, 30, 30, true, false},
    {"sube", M::Extended, 0x11, 0xB0, 6, 5, true, false},
    {"cmpe", M::Extended, 0x11, 0xB1, 6, 5, true, false},
    {"cmpu", M::Extended, 0x11, 0xB3, 8, 6, false, false},
    {"lde", M::Extended, 0x11, 0xB6, 6, 5, true, false},
    {"ste", M::Extended, 0x11, 0xB7, 6, 5, true, false},
    {"adde", M::Extended, 0x11, 0xBB, 6, 5, true, false},
    {"cmps", M::Extended, 0x11, 0xBC, 8, 6, false, false},
    {"divd", M::Extended, 0x11, 0xBD, 28, 27, true, false},
    {"divq", M::Extended, 0x11, 0xBE, 37, 36, true, false},
    {"muld", M::Extended, 0x11, 0xBF, 31, 30, true, false},
    {"subf", M::Immediate8, 0x11, 0xC0, 3, 3, true, false},
    {"cmpf", M::Immediate8, 0x11, 0xC1, 3, 3, true, false},
    {"ldf", M::Immediate8, 0x11, 0xC6, 3, 3, true, false},
    {"addf", M::Immediate8, 0x11, 0xCB, 3, 3, true, false},
    {"subf", M::Direct, 0x11, 0xD0, 5, 4, true, false},
    {"cmpf", M::Direct, 0x11, 0xD1, 5, 4, true, false},
    {"ldf", M::Direct, 0x11, 0xD6, 5, 4, true, false},
    {"stf", M::Direct, 0x11, 0xD7, 5, 4, true, false},
    {"addf", M::Direct, 0x11, 0xDB, 5, 4, true, false},
    {"subf", M::Indexed, 0x11, 0xE0, 5, 5, true, false},
    {"cmpf", M::Indexed, 0x11, 0xE1, 5, 5, true, false},
    {"ldf", M::Indexed, 0x11, 0xE6, 5, 5, true, false},
    {"stf", M::Indexed, 0x11, 0xE7, 5, 5, true, false},
    {"addf", M::Indexed, 0x11, 0xEB, 5, 5, true, false},
    {"subf", M::Extended, 0x11, 0xF0, 6, 5, true, false},
    {"cmpf", M::Extended, 0x11, 0xF1, 6, 5, true, false},
    {"ldf", M::Extended, 0x11, 0xF6, 6, 5, true, false},
    {"stf", M::Extended, 0x11, 0xF7, 6, 5, true, false},
    {"addf", M::Extended, 0x11, 0xFB, 6, 5, true, false},
};

// Turns the prefix byte into the first index of byOpcode: no prefix (0x00) is 0, 0x10 is 1 and
// 0x11 is 2. The constructor of Indexes uses the result unchecked, so the page of each row must be
// one of these three; findOpcode, which gets its page from a caller, tests for -1.
int pageIndex(std::uint8_t page)
{
    switch (page) {
    case 0x00: return 0;
    case 0x10: return 1;
    case 0x11: return 2;
    // Not 0, which is the page without prefix: an unknown page byte must not find the instructions
    // there.
    default: return -1;
    }
}

// Both indexes are built once, on first use, and never change.
struct Indexes {
    // One slot for each opcode on each page, 3 x 256 pointers into kRows. The braces set them to
    // null, and null stays where no row has that code, for example at opcode 0x15 without prefix.
    std::array<std::array<const Instruction*, 256>, 3> byOpcode{};
    // The rows of the table, aliases included, sorted by name. The spans in rowsOf point into this
    // vector's storage, so nothing may be added, removed or reordered once they have been made.
    std::vector<const Instruction*> byMnemonic;
    // Each mnemonic's rows in byMnemonic: the assembler looks one up on every line.
    std::unordered_map<std::string_view, std::span<const Instruction* const>> rowsOf;
    // Length of the longest name in the table, 5 with the present rows (andcc, pshsw).
    // findMnemonic uses it to refuse longer words before it copies or hashes anything.
    std::size_t longest = 0;

    // Works in three steps that cannot change places: collect the row pointers, sort them by name,
    // then cut the sorted list into one span for each name. Spans taken before the sort would
    // cover mixed names, and spans taken while the vector still grows could point at storage it
    // has given up.
    Indexes()
    {
        // By reference, since the addresses of the rows are stored: with a copy as loop variable
        // they would point at an object that is gone after the round. kRows has static storage, so
        // its addresses hold for the whole run of the program.
        for (const Instruction& row : kRows) {
            // asl and lsl share opcode 0x08. Leaving the alias out keeps asl in the slot whatever
            // the order of the rows; otherwise the later row would win and the opcode would read
            // back as lsl. When two rows have the same page and opcode, one of them therefore
            // needs the alias mark.
            if (!row.alias)
                byOpcode[pageIndex(row.page)][row.opcode] = &row;
            // Aliases do go in here, so that a source line with lsl, bhs or blo finds its row just
            // as one with asl, bcc or bcs does.
            byMnemonic.push_back(&row);
        }
        // Stable, so that rows with the same name stay in table order: lda comes as 0x86, 0x96,
        // 0xA6, 0xB6, that is immediate, direct, indexed, extended. Readers of a span see the rows
        // in this order, and std::sort would leave the order of equal names open.
        std::stable_sort(byMnemonic.begin(), byMnemonic.end(),
            [](const Instruction* a, const Instruction* b) { return a->mnemonic < b->mnemonic; });
        // Each round takes one run of equal names. The sorted list begins with one abx row and
        // four adca rows, so the first round covers index 0 and ends with last = 1, and the second
        // covers 1 to 4 and ends with last = 5. The for header has no step because the body moves
        // first itself.
        for (std::size_t first = 0; first < byMnemonic.size();) {
            // A view of the name in the table, not a copy. It becomes the key in rowsOf, which
            // works because the table's names live as long as the program.
            const std::string_view name = byMnemonic[first]->mnemonic;
            std::size_t last = first;
            // The bound is tested before the element is read, which stops the last run at the end
            // of the vector. The row at first matches its own name, so last ends at least one past
            // first and no stored span is empty.
            while (last < byMnemonic.size() && byMnemonic[last]->mnemonic == name)
                ++last;
            // The second argument of subspan is a count, not an end: for the adca run it is 5 - 1
            // = 4 rows. After the sort a name forms a single run, so its key is inserted once. In
            // an unsorted list a second run of the same name would be lost, because emplace keeps
            // the entry that is already there.
            rowsOf.emplace(name, std::span(byMnemonic).subspan(first, last - first));
            // Once for each name is enough, since the rows of a run share it: the value is 3 after
            // abx and 4 after adca.
            longest = std::max(longest, name.size());
            // Goes on behind the run just stored. As last is greater than first, every round moves
            // forward and the loop ends.
            first = last;
        }
    }
};

// The lookups reach the indexes through this function. Because they are built on first use and not
// at program start, a lookup made while other static objects are still being constructed finds
// them complete; the table itself is constexpr and ready before that.
const Indexes& indexes()
{
    // C++ runs this initialisation once even when several threads arrive together; the others wait
    // for it. The object is const and later calls only read it, so they need no lock. It must also
    // stay in place: in a copy, rowsOf would still refer to the vector of the original.
    static const Indexes built;
    return built;
}

} // namespace

// Gives the rows in the order in which they are written above, by page and opcode, with the
// aliases and the 6309-only rows among them. A caller that wants one row for each opcode has to
// skip those marked alias. This call does not build the indexes.
std::span<const Instruction> instructionTable()
{
    return kRows;
}

// Looks up an instruction by its opcode byte and the prefix before it. Opcode 0x8E shows why both
// are needed: it is ldx without prefix, ldy after 0x10 and divq after 0x11, and the last gives
// null when cpu is not the 6309. The row returned is the table's own and carries the cycle counts
// of both processors, from which the caller chooses.
const Instruction* findOpcode(std::uint8_t page, std::uint8_t opcode, Cpu cpu)
{
    const int index = pageIndex(page);
    // Tested before the array is used, because -1 as an index would reach outside it. An unknown
    // page is thus answered like an unused opcode.
    if (index < 0)
        return nullptr;
    // The opcode is one byte and a page has 256 slots, so no value of it is out of range.
    const Instruction* row = indexes().byOpcode[index][opcode];
    // The null test comes first, since an empty slot has no flag to read. An unused code and a
    // 6309 code asked for on the 6809 give the same answer, null, which instructionCycles passes
    // on as no result.
    if (row && row->only6309 && cpu != Cpu::H6309)
        return nullptr;
    return row;
}

// Finds the rows of a name written in any case: "LDX" gives four, with opcodes 0x8E, 0x9E, 0xAE
// and 0xBE. An unknown or empty name gives an empty span. There is no processor parameter, so rows
// of the 6309 alone are included, and a caller to whom that matters has to look at only6309.
std::span<const Instruction* const> findMnemonic(std::string_view mnemonic)
{
    const Indexes& index = indexes();
    // Mnemonics are short: a longer word is none, and the lowered copy needs no allocation.
    std::array<char, 16> key{};
    // Two limits with different duties. The first turns away words that no name in the table can
    // match; the second keeps the copy below inside key. With names of at most 5 characters the
    // first one decides. If a name of more than 16 characters were added to the table, the second
    // would take over, and that name could not be found here.
    if (mnemonic.size() > index.longest || mnemonic.size() > key.size())
        return {};
    // std::tolower is undefined for negative values other than EOF, and a char above 0x7F can be
    // negative, hence the cast to unsigned char. Only the word searched for is lowered, so the
    // names in the table have to be written in lower case.
    for (std::size_t i = 0; i < mnemonic.size(); ++i)
        key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(mnemonic[i])));
    // The view is given its length, so the unused rest of key takes no part in the comparison. It
    // points into this function's own array, which lasts long enough for the search; the key kept
    // in the map is the table's name.
    const auto found = index.rowsOf.find(std::string_view(key.data(), mnemonic.size()));
    // An empty word ends here as well: it passes the length test, nothing is copied, and no row
    // has an empty name.
    if (found == index.rowsOf.end())
        return {};
    // A span is a pointer and a count, so returning it copies no rows. It refers to the vector
    // inside the static index and stays valid after the call.
    return found->second;
}

// Picks the row of an instruction for one addressing mode: lda with Immediate8 gives the row of
// 0x86, with Extended that of 0xB6. sta with Immediate8 gives null, as the table has no such row.
// Like findMnemonic, it takes the name in any case and does not look at the processor.
const Instruction* findInstruction(std::string_view mnemonic, AddressingMode mode)
{
    // At most four rows share a name in the present table, so a plain walk is enough. For an
    // unknown name the span is empty and the body does not run. If two rows of a name had the same
    // mode, the one written first in the table would be returned.
    for (const Instruction* row : findMnemonic(mnemonic))
        if (row->mode == mode)
            return row;
    // An unknown name and a known name without this mode look alike here. A caller that needs to
    // tell them apart can ask findMnemonic whether its span is empty.
    return nullptr;
}

// Bytes that follow the opcode in any case, known from the mode without reading them. The page
// prefix and the opcode are not counted, nor are the offset bytes an indexed post-byte calls for,
// which come from indexedExtraBytes. instructionCycles uses the value to check that its buffer is
// long enough before it reads an operand byte, so a number too small here could let it read past
// the end.
int operandLength(AddressingMode mode)
{
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a mode is added.
    switch (mode) {
    case M::Inherent: return 0;
    case M::Immediate8:
    case M::Direct:
    // The post-byte alone. lda with an 8-bit offset from X is A6 88 and then the offset, which
    // indexedExtraBytes counts: 1 + 1 + 1 = 3 bytes.
    case M::Indexed:
    case M::Relative8:
    // One byte holds two 4-bit register codes, those that pairRegisterName and pairRegisterCode
    // translate.
    case M::RegisterPair:
    // One byte with a bit for each register, however many are moved; the count of registers
    // changes the cycles, not the length.
    case M::RegisterList:
    // The four tfm forms differ in their opcode, 0x38 to 0x3B after prefix 0x11, and not in the
    // shape of their operand, one byte that names two registers.
    case M::TransferIncrementBoth:
    case M::TransferDecrementBoth:
    case M::TransferIncrementSource:
    case M::TransferIncrementDestination: return 1;
    case M::Immediate16:
    case M::Extended:
    // The distance takes 16 bits: lbne is 10 26 and two more bytes, 1 + 1 + 2 = 4 in all, where
    // bne takes 2.
    case M::Relative16:
    // A post-byte with the register and the two bit numbers, then the low byte of a direct-page
    // address.
    case M::BitDirect:
    // aim, oim, eim and tim put their immediate byte first and the address byte after it.
    case M::MemoryImmediateDirect:
    // The immediate byte and the post-byte. Because both are counted, instructionCycles can read
    // the post-byte at operand + 1 once its length check has passed. Offset bytes come on top, as
    // with Indexed.
    case M::MemoryImmediateIndexed: return 2;
    // One immediate byte and a 16-bit address, 1 + 2.
    case M::MemoryImmediateExtended: return 3;
    // In the table only ldq has this mode: opcode 0xCD and a four-byte value, 5 bytes in all.
    case M::Immediate32: return 4;
    }
    // Reached when no case matches, for instance for a number cast to the type; it then counts as
    // having no operand. The return also gives every path of the function a value.
    return 0;
}

} // namespace cpu
