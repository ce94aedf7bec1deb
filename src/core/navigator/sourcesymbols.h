#pragma once
#include <QByteArray>
#include <QList>
#include <assembler/localnames.h>
#include <string_view>

// What one source file defines and uses, read with the bundled assembler's own
// line rules. Lines and columns count from 0; a column is a byte offset in the
// line, as the editor's positions are.

enum class SymbolKind { Label, LocalLabel, Equ, Set };

// A definition refers to its names by number in its file's
// SourceSymbols::names (nameOf, keyOf give them): the records of a big source
// are tens of thousands, and numbers take a third of the room of the names.
struct SymbolDefinition {
    int name = 0; // as written
    // The name the assembler knows it by: a local label (.name, @name) is
    // qualified by the label before it, as "scope.name".
    int key = 0;
    SymbolKind kind = SymbolKind::Label;
    int line = 0;
    int column = 0;
    // Where the line as it stands (for hover texts and the readout) is kept
    // in its file's definitionLines: SourceSymbols::lineTextOf.
    int lineStart = 0;
    int lineLength = 0;
};

// A use refers to its key by number, in its file's SourceSymbols::names: a big
// source writes names some hundred thousand times, and a record of four
// numbers takes half the room of one that holds the key itself.
struct SymbolUse {
    int key = 0; // SourceSymbols::keyOf gives it
    int line = 0;
    int column = 0;
    int length = 0; // of the name as written
};

// Each name is kept once: a name written in many places shares one copy, and
// the lines of the definitions are one buffer.
struct SourceSymbols {
    QList<SymbolDefinition> definitions; // in source order
    QByteArray definitionLines; // the definitions' lines, one after the other
    QList<SymbolUse> uses; // in source order
    // Every name and key the file's definitions, uses and scopes give, each
    // once, in one buffer, each ended by a NUL; nameStarts holds where each
    // begins, and one more entry, the buffer's end. Tens of thousands of names
    // kept apart would take four times the room.
    QByteArray namePool;
    QList<int> nameStarts{0};
    QList<QByteArray> includes; // the names include lines give, unquoted
    // Indexes into `definitions` in the order completion lists names (see
    // completionBefore), made once per scan so that a key typed only halves
    // them: the names that are not local, each once; and the local labels
    // by the scope they are read under, then in that order, each once.
    QList<int> nameOrder;
    QList<int> localOrder;
    // The rules the text was read with, and where each scope of local names begins: at a
    // label under zasm09's rules, at a blank line under LWASM's (named "{n}", which no label
    // can be), in source order.
    zasm::SourceRules rules;
    struct ScopeStart {
        int line;
        int scope; // in names
    };
    QList<ScopeStart> scopes;

    // The name of that number. It reads the pool in place, ended by a NUL, and
    // holds only while these symbols do: a copy that outlives them is made with
    // QByteArray(name.constData(), name.size()).
    QByteArray nameAt(int id) const
    {
        const int start = nameStarts[id];
        return QByteArray::fromRawData(
            namePool.constData() + start, nameStarts[id + 1] - start - 1);
    }
    int nameCount() const { return int(nameStarts.size()) - 1; }
    QByteArray nameOf(const SymbolDefinition& d) const { return nameAt(d.name); }
    QByteArray keyOf(const SymbolDefinition& d) const { return nameAt(d.key); }
    QByteArray keyOf(const SymbolUse& u) const { return nameAt(u.key); }
    // The number of the name; -1 when the file writes no such name.
    int idOf(QByteArrayView name) const;
    QByteArray scopeOf(const ScopeStart& start) const { return nameAt(start.scope); }

    QByteArray lineTextOf(const SymbolDefinition& d) const
    {
        return definitionLines.mid(d.lineStart, d.lineLength);
    }
};

// Reads the text with the rules of its dialect; the definitions come ordered for completion
// as well.
SourceSymbols scanSourceSymbols(const QByteArray& text, const zasm::SourceRules& rules = {});
// Fills nameOrder and localOrder from the definitions.
void orderNames(SourceSymbols& symbols);

// The order completion lists names in: without regard to case, and names
// that differ in case alone by their bytes.
bool completionBefore(const QByteArray& a, const QByteArray& b);
// The scope a local definition of the file is read under (empty for another name).
QByteArrayView scopeOf(const SourceSymbols& symbols, const SymbolDefinition& d);

// Whether the operand of the mnemonic or directive is text, a file name or a
// register list (fcc, include, pshs): nothing in it names a symbol.
bool operandHoldsNoSymbols(std::string_view word);

// Whether the word is an instruction that takes no operand (rts, clra): what
// follows it on the line is a comment.
bool takesNoOperand(std::string_view word);

// The lines of a source, without their line ends, numbered as the scan numbers them.
QList<QByteArray> sourceLines(const QByteArray& text);

// The name a local label is known by under a scope.
QByteArray qualifiedKey(const QByteArray& scope, const QByteArray& name);
bool isLocalName(const QByteArray& name, const zasm::SourceRules& rules = {});
