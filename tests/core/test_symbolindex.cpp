/*
 * Checks how assembler source text is scanned into symbols and how those symbols answer questions
 * about names. Some tests hand text to scanSourceSymbols and look at the result, or store it in a
 * SymbolIndex with setFile. Others go through SymbolIndexer, which takes file texts by scan,
 * follows their includes to disk and has to be idle before its index is read. A lookup takes two
 * steps: a place in a file gives a key such as start.loop, and the key gives definitions and
 * references. Further tests cover how include files are found and how dialect rules are read from
 * option strings.
 */
#include <core/navigator/instructionhelp.h>
#include <core/navigator/symbolindexer.h>

#include "navigatorsources.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace NavigatorSources;

} // namespace

// Qt Test calls the private slots in the order declared here, and runs a slot once for each row of
// the slot with the same name plus _data. One object serves the whole run, so the tests share
// m_dir and the files written there by earlier ones.
class TestSymbolIndex : public QObject {
    Q_OBJECT

private slots:
    void scanReadsFields_data();
    void scanReadsFields();
    void localLabelsLiveUnderTheirScope();
    void definitionsAndReferencesAcrossFiles_data();
    void definitionsAndReferencesAcrossFiles();
    void outlineKeepsSourceOrder();
    void completionOffersOtherComponentsLabels();
    void symbolListingGivesValues();
    void indexerFollowsIncludesAndKeepsNewestSnapshot();
    void backslashIncludeFindsFile();
    void includesAreFoundAsTheAssemblerFindsThem_data();
    void includesAreFoundAsTheAssemblerFindsThem();
    void includeFoldersComeFromCustomOptions();
    void lwasmLocalsLiveUntilABlankLine();
    void operandsAreReadByTheDialectsRules_data();
    void operandsAreReadByTheDialectsRules();
    void rulesComeFromCustomOptions_data();
    void rulesComeFromCustomOptions();
    void highBytesAreSingleByteText();
    void linesEndAsTheEditorEndsThem();
    void eachNameIsKeptOnce();
    void namesGivenOutOutliveTheScan_data();
    void namesGivenOutOutliveTheScan();

private:
    // Indexes the three files of the fixture in a fresh folder.
    void indexFixture(SymbolIndexer& indexer);
    // Gives a full path whether or not the file exists. The same string serves as the file's name
    // in the index, so a text can be indexed under a path that was never written.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Deletes the folder and its content when the test object is destroyed.
    QTemporaryDir m_dir;
};

// The texts of main.asm and sound.asm are passed in directly, as an editor would pass unsaved
// text. defs.inc is not scanned here: it gets into the index because a scanned file includes it.
void TestSymbolIndex::indexFixture(SymbolIndexer& indexer)
{
    // Written before the first scan, because the indexer looks for the included file on disk once
    // it has read the include line.
    putFile(path("defs.inc"), kDefs);
    indexer.scan(path("main.asm"), kMain);
    indexer.scan(path("sound.asm"), kSound);
    // Without this wait the callers would read an index that may still lack some of the files.
    indexer.waitForIdle();
}

// Each row is a single source line, and its uses are listed in the order in which they stand in
// the line. An empty definition column means the line must define nothing.
void TestSymbolIndex::scanReadsFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("definition"); // name defined, or empty
    QTest::addColumn<QByteArray>("uses"); // keys used, blank-separated

    // A word in the first column is a label. Of the operand tab+2*size, the number 2 is dropped
    // and the two names remain.
    QTest::newRow("label and expression")
        << QByteArray("a1 ldd #tab+2*size") << QByteArray("a1") << QByteArray("tab size");
    // The colon makes a label of a word that does not start in the first column, and is not part
    // of its name. The register pcr is no use.
    QTest::newRow("indented label with colon")
        << QByteArray("   go: jmp [vec,pcr]") << QByteArray("go") << QByteArray("vec");
    // The 0x10 form matters here: reading the 0 as a number and stopping would leave x10 behind as
    // a name.
    QTest::newRow("numbers and characters are no names")
        << QByteArray(" ldd #$1F+%101+'a+0x10+12") << QByteArray() << QByteArray();
    QTest::newRow("indexed registers are no names")
        << QByteArray(" lda a,x") << QByteArray() << QByteArray();
    QTest::newRow("auto increment") << QByteArray(" sta ,-s") << QByteArray() << QByteArray();
    // With no comma there is no indexing, so x is an ordinary symbol here, unlike in the row with
    // a,x.
    QTest::newRow("a name alone that looks like a register")
        << QByteArray(" lda x") << QByteArray() << QByteArray("x");
    QTest::newRow("register list") << QByteArray(" pshs a,b,x") << QByteArray() << QByteArray();
    QTest::newRow("transfer") << QByteArray(" tfr x,y") << QByteArray() << QByteArray();
    // The slashes delimit the text, so hello and there must not be taken for names.
    QTest::newRow("text operand") << QByteArray("msg fcc /hello there/") << QByteArray("msg")
                                  << QByteArray();
    QTest::newRow("comment after operand")
        << QByteArray(" ldx #buf ; point at count") << QByteArray() << QByteArray("buf");
    // rts takes no operand, so whatever follows it is a comment and start must not count as a use.
    QTest::newRow("comment after an instruction without operand")
        << QByteArray("done rts   back to start") << QByteArray("done") << QByteArray();
    QTest::newRow("whole-line comment")
        << QByteArray("* lda value") << QByteArray() << QByteArray();
    QTest::newRow("indented comment")
        << QByteArray("   * lda value") << QByteArray() << QByteArray();
    QTest::newRow("label and a comment")
        << QByteArray("here ; lda value") << QByteArray("here") << QByteArray();
    QTest::newRow("semicolon comment") << QByteArray("; lda value") << QByteArray() << QByteArray();
    // A name that is merely tested by a conditional still counts as used.
    QTest::newRow("conditional operand")
        << QByteArray(" ifdef DEBUG") << QByteArray() << QByteArray("DEBUG");
}

// Scans one line with the default rules and compares both sides of the result: the name defined
// and the keys used.
void TestSymbolIndex::scanReadsFields()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, definition);
    QFETCH(QByteArray, uses);
    const SourceSymbols s = scanSourceSymbols(line);
    // Checked before definitions[0] is read, since a failed QCOMPARE leaves the function and so
    // prevents access to an empty list.
    QCOMPARE(s.definitions.size(), definition.isEmpty() ? 0 : 1);
    if (!definition.isEmpty())
        QCOMPARE(s.nameOf(s.definitions[0]), definition);
    QList<QByteArray> keys;
    for (const SymbolUse& u : s.uses) {
        // The key equals the written text here because no row uses a local label. For .loop the
        // key would also hold the scope, as in start.loop, and the comparison with the line would
        // not hold.
        keys.push_back(s.keyOf(u));
        // The column and length point at the name as written.
        QCOMPARE(line.mid(u.column, u.length), s.keyOf(u));
    }
    QCOMPARE(keys.join(' '), uses);
}

// A local label's key is the label before it joined to its own name, which lets .loop occur twice
// in one file without a clash.
void TestSymbolIndex::localLabelsLiveUnderTheirScope()
{
    const SourceSymbols s = scanSourceSymbols(kMain);
    QList<QByteArray> keys;
    for (const SymbolDefinition& d : s.definitions)
        keys.push_back(s.keyOf(d));
    QCOMPARE(keys, (QList<QByteArray>{"start", "start.loop", "next", "next.loop"}));
    // An equ does not open a scope: the local label after it stays under the label before.
    const SourceSymbols e = scanSourceSymbols("top nop\nK equ 1\n.x nop\n");
    // Definition 0 is top, 1 is K and 2 is .x. Had the equ opened a scope, the key would be K.x.
    QCOMPARE(e.keyOf(e.definitions[2]), QByteArray("top.x"));
    QCOMPARE(e.definitions[1].kind, SymbolKind::Equ);
    QCOMPARE(s.includes, QList<QByteArray>{"defs.inc"});
}

// Lines and columns count from 0. Each row gives the place of a name, the file and line that must
// define it, and the number of references expected for its key.
void TestSymbolIndex::definitionsAndReferencesAcrossFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("definedIn");
    QTest::addColumn<int>("definedLine");
    QTest::addColumn<int>("referenceCount");

    QTest::newRow("label in the other component") << "main.asm" << 2 << 13 << "sound.asm" << 1 << 2;
    QTest::newRow("equ in the included file") << "main.asm" << 1 << 13 << "defs.inc" << 0 << 2;
    QTest::newRow("set in the included file, used elsewhere")
        << "sound.asm" << 1 << 14 << "defs.inc" << 1 << 2;
    QTest::newRow("local label of the first scope")
        << "main.asm" << 3 << 13 << "main.asm" << 2 << 2;
    QTest::newRow("same local name, second scope") << "main.asm" << 6 << 12 << "main.asm" << 5 << 2;
    QTest::newRow("local label in the other component")
        << "sound.asm" << 3 << 12 << "sound.asm" << 2 << 2;
    QTest::newRow("on the definition itself") << "sound.asm" << 1 << 0 << "sound.asm" << 1 << 2;
}

void TestSymbolIndex::definitionsAndReferencesAcrossFiles()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, definedIn);
    QFETCH(int, definedLine);
    QFETCH(int, referenceCount);
    SymbolIndexer indexer;
    indexFixture(indexer);
    const SymbolIndex& index = indexer.index();
    // Turns the place into a key first. An empty key means no name was found there, and it is
    // reported apart so that a wrong position in a row is not mistaken for a missing definition.
    const QByteArray key = index.keyAt(path(file), line, column);
    QVERIFY2(!key.isEmpty(), "no name found under the position");
    const QList<SymbolLocation> found = index.definitions(key, path(file));
    // Exactly one match is wanted: a second one would mean that scopes or files had been mixed up.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].file, path(definedIn));
    QCOMPARE(found[0].line, definedLine);
    QCOMPARE(index.references(key).size(), referenceCount);
}

// The outline shows names as written, so .loop appears twice, although the two have different
// keys.
void TestSymbolIndex::outlineKeepsSourceOrder()
{
    SymbolIndexer indexer;
    indexFixture(indexer);
    QList<QByteArray> names;
    QList<int> lines;
    // A definition gives its name only by way of the symbols it belongs to, so these have to be
    // the symbols of the same file as the outline.
    const SourceSymbols& s = *indexer.index().symbolsOf(path("main.asm"));
    for (const SymbolDefinition& d : indexer.index().outline(path("main.asm"))) {
        names.push_back(s.nameOf(d));
        lines.push_back(d.line);
    }
    QCOMPARE(names, (QList<QByteArray>{"start", ".loop", "next", ".loop"}));
    QCOMPARE(lines, (QList<int>{1, 2, 4, 5}));
}

// Completion depends on the file and on the scope of the caret line. Names from another component
// and from an included file are offered too.
void TestSymbolIndex::completionOffersOtherComponentsLabels()
{
    SymbolIndexer indexer;
    indexFixture(indexer);
    const SymbolIndex& index = indexer.index();
    const QString main = path("main.asm");
    const QList<QByteArray> names = index.names(main, index.scopeAt(main, 3));
    QVERIFY(names.contains("beep"));
    QVERIFY(names.contains("SCREEN"));
    // Local labels only as they are visible where the caret is: main's first .loop.
    QCOMPARE(names.count(".loop"), 1);
    // Confirms the scope used above, so that the single .loop is known to belong to start.
    QCOMPARE(index.scopeAt(main, 3), QByteArray("start"));
    // No label is called nowhere, so no local label can be visible in that scope.
    QVERIFY(!index.names(path("sound.asm"), "nowhere").contains(".loop"));
}

// Values come from the assembler's symbol listing and are stored apart from the sources: this
// index holds no file at all, yet it answers for the names listed.
void TestSymbolIndex::symbolListingGivesValues()
{
    const QByteArray listing = "COUNT                    $000A  set\r\n"
                               "SCREEN                   $0400\r\n"
                               "big                      $2345  (74565)\r\n"
                               "start.loop               $0E02\r\n"
                               "no value here\r\n";
    SymbolIndex index;
    index.setValues(parseSymbolListing(listing));
    QCOMPARE(index.value("COUNT"), std::optional<qint64>(10));
    QCOMPARE(index.value("SCREEN"), std::optional<qint64>(0x400));
    // The hexadecimal column shows the low 16 bits and the parentheses the full number: 74565 is
    // $12345, printed as $2345. The value in parentheses has to win.
    QCOMPARE(index.value("big"), std::optional<qint64>(74565));
    QCOMPARE(index.value("start.loop"), std::optional<qint64>(0x0E02));
    // The last line of the listing has no number after its first word, so it must give no value
    // rather than zero.
    QCOMPARE(index.value("no"), std::nullopt);
}

// Two texts of the same file are handed over one right after the other. Only names from the second
// may be found afterwards.
void TestSymbolIndex::indexerFollowsIncludesAndKeepsNewestSnapshot()
{
    SymbolIndexer indexer;
    putFile(path("defs.inc"), kDefs);
    // Attached before the first scan so that no signal is missed. The two signals expected are one
    // for main.asm and one for defs.inc; a third would mean the older text had been indexed as
    // well.
    QSignalSpy indexed(&indexer, &SymbolIndexer::fileIndexed);
    indexer.scan(path("main.asm"), "old nop\n");
    indexer.scan(path("main.asm"), kMain);
    indexer.waitForIdle();
    QVERIFY(indexer.isIdle());
    const SymbolIndex& index = indexer.index();
    QVERIFY(index.definitions("old").isEmpty());
    QCOMPARE(index.definitions("start").size(), 1);
    // Nobody asked for this file by name: it was reached through the include line in main.asm.
    QVERIFY(index.hasFile(path("defs.inc")));
    // The older snapshot never reached the index.
    QCOMPARE(indexed.count(), 2);
    // Closed, the main file goes; an included file stays while something includes it.
    indexer.release(path("main.asm"));
    QVERIFY(!index.hasFile(path("main.asm")));
}

// A backslash in an include name separates folders on whatever system the test runs.
void TestSymbolIndex::backslashIncludeFindsFile()
{
    QVERIFY(QDir(m_dir.path()).mkpath("lib"));
    putFile(path("lib/io.inc"), "PIA equ $FF00\n");
    QCOMPARE(resolveIncludedFile(path("main.asm"), "lib\\io.inc"), path("lib/io.inc"));
    // A file that cannot be found gives an empty string, with no error of its own.
    QCOMPARE(resolveIncludedFile(path("main.asm"), "\"missing.inc\""), QString());
}

// The rows fix the search order: the folder of the including file, then the project folder, then
// the include folders. dup.inc and both.inc exist in two places each, and so show which place
// comes first.
void TestSymbolIndex::includesAreFoundAsTheAssemblerFindsThem_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("found"); // under the project folder; empty: not found

    QTest::newRow("beside the including file") << QByteArray("local.inc") << "src/local.inc";
    QTest::newRow("as written, from the project folder")
        << QByteArray("common.inc") << "common.inc";
    QTest::newRow("in an include folder") << QByteArray("io.inc") << "lib/io.inc";
    QTest::newRow("beside before the include folder") << QByteArray("dup.inc") << "src/dup.inc";
    QTest::newRow("project folder before the include folder")
        << QByteArray("both.inc") << "both.inc";
    QTest::newRow("Windows backslashes") << QByteArray("lib\\io.inc") << "lib/io.inc";
    QTest::newRow("quoted") << QByteArray("\"common.inc\"") << "common.inc";
    QTest::newRow("nowhere") << QByteArray("missing.inc") << "";
}

// All seven files are created for each row, so it is the order of the search that decides and not
// the lack of a rival file.
void TestSymbolIndex::includesAreFoundAsTheAssemblerFindsThem()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, found);
    for (const char* file :
        {"project/src/local.inc", "project/common.inc", "project/lib/io.inc", "project/src/dup.inc",
            "project/lib/dup.inc", "project/both.inc", "project/lib/both.inc"}) {
        // The parent folder has to exist before a file can be written into it; mkpath also
        // succeeds when it is already there.
        QVERIFY(QDir(m_dir.path()).mkpath(QFileInfo(path(file)).path()));
        putFile(path(file), "x equ 1\n");
    }
    // The include folder is given relative to the working folder, so lib means project/lib.
    const IncludeSearch search{path("project"), {"lib"}};
    // main.asm is not created: its path only tells the search which folder counts as beside it.
    QCOMPARE(resolveIncludedFile(path("project/src/main.asm"), name, search),
        found.isEmpty() ? QString() : path("project/" + found));
}

// Each string holds the options of one component and may contain several of them. The folder may
// follow -I directly or after a blank, or be given by --include=.
void TestSymbolIndex::includeFoldersComeFromCustomOptions()
{
    const IncludeSearch search =
        includeSearchOf("/p", {"-Ilib --6309", "--include=../shared", "-I lib", ""});
    QCOMPARE(search.workingFolder, QString("/p"));
    // lib is named twice but kept once, in the place where it first came. Folders stay as written
    // and are not joined to /p, and --6309 adds nothing.
    QCOMPARE(search.folders, (QStringList{"lib", "../shared"}));
}

// LWASM's local names hold @, ? or $ anywhere and live until the next blank line, whatever
// labels stand between; a use finds the definition of its own block.
void TestSymbolIndex::lwasmLocalsLiveUntilABlankLine()
{
    const QByteArray text = "first  nop\n"
                            "loop@  deca\n" // line 1
                            "middle bne loop@\n" // line 2: a label, still the same scope
                            "\n"
                            "second nop\n"
                            "loop@  decb\n" // line 5
                            "       bne loop@\n"; // line 6
    zasm::SourceRules lwasm;
    lwasm.dialect = zasm::Dialect::Lwasm;
    lwasm.pragmas = zasm::defaultPragmas(zasm::Dialect::Lwasm);
    SymbolIndex index;
    index.setFile(path("a.asm"), scanSourceSymbols(text, lwasm));
    // Goes from a place to its key and on to the line of the definition. It returns -1 when there
    // is no definition or more than one, so an ambiguous name fails the comparison too.
    const auto definedAt = [&](int line, int column) {
        const QList<SymbolLocation> found =
            index.definitions(index.keyAt(path("a.asm"), line, column));
        return found.size() == 1 ? found[0].line : -1;
    };
    QCOMPARE(definedAt(2, 11), 1);
    QCOMPARE(definedAt(6, 11), 5);
    QCOMPARE(index.scopeAt(path("a.asm"), 2), index.scopeAt(path("a.asm"), 1));
    QVERIFY(index.scopeAt(path("a.asm"), 5) != index.scopeAt(path("a.asm"), 1));
    // Read with zasm09's rules the same text has one name "loop@", defined twice.
    SymbolIndex plain;
    plain.setFile(path("a.asm"), scanSourceSymbols(text));
    QCOMPARE(plain.definitions(plain.keyAt(path("a.asm"), 6, 11)).size(), 2);
}

// The rows differ in where an operand or a quoted character ends, which decides whether the text
// behind it holds names or a comment. The dialect travels as an int and is cast back in the test.
void TestSymbolIndex::operandsAreReadByTheDialectsRules_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("uses"); // keys used, blank-separated
    // The quote takes the two characters AB and no more, so +value is still part of the
    // expression.
    QTest::newRow("lwasm: \"cc needs no closing quote")
        << int(zasm::Dialect::Lwasm) << QByteArray(" ldd #\"AB+value") << QByteArray("value");
    QTest::newRow("lwasm: a closed \"cc")
        << int(zasm::Dialect::Lwasm) << QByteArray(" ldd #\"AB\"+value") << QByteArray("value");
    QTest::newRow("zasm09: an unclosed quote runs to the end")
        << int(zasm::Dialect::Zasm09) << QByteArray(" ldd #\"AB+value") << QByteArray();
    // Inside the parentheses blanks do not end the operand. The blank after the closing one does,
    // which makes three a comment.
    QTest::newRow("a09: blanks inside parentheses")
        << int(zasm::Dialect::A09) << QByteArray(" ldd #(one + two) three")
        << QByteArray("one two");
    // The same text as in the row before, but here the operand stops at (one, and two is no longer
    // read as a name.
    QTest::newRow("zasm09: a blank inside parentheses ends the operand")
        << int(zasm::Dialect::Zasm09) << QByteArray(" ldd #(one + two) three") << QByteArray("one");
    QTest::newRow("'c' then a name")
        << int(zasm::Dialect::Zasm09) << QByteArray(" ldd #'a'+value") << QByteArray("value");
}

void TestSymbolIndex::operandsAreReadByTheDialectsRules()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, uses);
    zasm::SourceRules rules;
    rules.dialect = zasm::Dialect(dialect);
    rules.pragmas = zasm::defaultPragmas(rules.dialect);
    QList<QByteArray> keys;
    const SourceSymbols symbols = scanSourceSymbols(line, rules);
    for (const SymbolUse& u : symbols.uses)
        keys.push_back(symbols.keyOf(u));
    QCOMPARE(keys.join(' '), uses);
}

// Each list entry is the option string of one component. With no --compat the dialect is Zasm09.
void TestSymbolIndex::rulesComeFromCustomOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("symbolCase");
    QTest::newRow("none") << QStringList{"", "-Ilib"} << int(zasm::Dialect::Zasm09) << true;
    QTest::newRow("lwasm") << QStringList{"--compat=lwasm"} << int(zasm::Dialect::Lwasm) << true;
    // Two components disagree, and a09 wins because it comes first; the entry before it names no
    // dialect and is passed over.
    QTest::newRow("the first component that names one")
        << QStringList{"-Ilib", "--compat=a09", "--compat=lwasm"} << int(zasm::Dialect::A09)
        << true;
    QTest::newRow("a pragma with the dialect")
        << QStringList{"--compat=lwasm --pragma=nosymbolcase"} << int(zasm::Dialect::Lwasm)
        << false;
}

void TestSymbolIndex::rulesComeFromCustomOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, dialect);
    QFETCH(bool, symbolCase);
    const zasm::SourceRules rules = sourceRulesOf(options);
    QCOMPARE(int(rules.dialect), dialect);
    QCOMPARE(rules.pragmas.symbolCase, symbolCase);
    QCOMPARE(rules.pragmas.forwardRefMax, dialect == int(zasm::Dialect::Lwasm));
}

void TestSymbolIndex::highBytesAreSingleByteText()
{
    // Source is single-byte text, as the program's own files are: byte $FC is u-umlaut,
    // $E9 e-acute, whatever the system's locale.
    const QByteArray text = "greet fcc /Gr\xFC\xDF Gott/\n"
                            "gr\xFC\xDF nop\n"
                            " include caf\xE9.inc\n";
    // The file name is built through Latin-1, so byte $E9 becomes the one character U+00E9. Read
    // as UTF-8, that byte alone would not be valid.
    putFile(path(QString::fromLatin1("caf\xE9.inc")), "x equ 1\n");
    SymbolIndex index;
    index.setFile(path("a.asm"), scanSourceSymbols(text));
    // The second line of the help text is the source line of the definition. value(1) gives an
    // empty string if there is no such line, so the test fails instead of reading past the end.
    QCOMPARE(symbolHelp(index, "greet", {}).split('\n').value(1),
        QString::fromLatin1("greet fcc /Gr\xFC\xDF Gott/"));
    // The assembler takes no high byte in a name: neither does the index.
    QVERIFY(index.definitions("gr\xFC\xDF").isEmpty());
    // The include name is kept as raw bytes in the symbols and becomes text only when the file is
    // looked up.
    QCOMPARE(resolveIncludedFile(path("a.asm"), index.symbolsOf(path("a.asm"))->includes.value(0)),
        path(QString::fromLatin1("caf\xE9.inc")));
}

// LF, CR LF and a CR alone (a CoCo's own text files) each end a line, as in the editor.
void TestSymbolIndex::linesEndAsTheEditorEndsThem()
{
    const SourceSymbols s = scanSourceSymbols("one nop\rtwo lda one\r\nthree bra two\nfour rts\r");
    QCOMPARE(s.definitions.size(), 4);
    for (int n = 0; n < 4; ++n)
        QCOMPARE(s.definitions[n].line, n);
    // The text of a line comes without its end mark, whichever kind that was.
    QCOMPARE(s.lineTextOf(s.definitions[1]), QByteArray("two lda one"));
    QCOMPARE(s.lineTextOf(s.definitions[3]), QByteArray("four rts"));
    QCOMPARE(s.uses.size(), 2);
    QCOMPARE(s.uses[1].line, 2);
}

// A name written in many places is one copy: the index of a big source holds its names once.
void TestSymbolIndex::eachNameIsKeptOnce()
{
    const SourceSymbols s = scanSourceSymbols("        bra  start\r\n"
                                              "start   ldx  #start\r\n"
                                              ".loop   leax 1,x\r\n"
                                              "        bne  .loop\r\n"
                                              "        jmp  start\r\n");
    QCOMPARE(s.definitions.size(), 2);
    // In order the uses are start, start, .loop and start. The x in leax 1,x is a register and
    // does not count.
    QCOMPARE(s.uses.size(), 4);
    const char* start = s.nameOf(s.definitions[0]).constData();
    QCOMPARE(s.keyOf(s.definitions[0]).constData(), start);
    QCOMPARE(s.keyOf(s.uses[0]).constData(), start); // used before it is defined
    QCOMPARE(s.keyOf(s.uses[1]).constData(), start);
    QCOMPARE(s.keyOf(s.uses[3]).constData(), start);
    QCOMPARE(s.keyOf(s.uses[2]), QByteArray("start.loop"));
    QCOMPARE(s.keyOf(s.uses[2]).constData(), s.keyOf(s.definitions[1]).constData());
    // The uses of one name are one entry of the file's names.
    QCOMPARE(s.uses[0].key, s.uses[3].key);
    // A use and the definition of the same name share one entry too, even though the first use
    // stands above the definition.
    QCOMPARE(s.uses[0].key, s.definitions[0].key);
    QCOMPARE(s.lineTextOf(s.definitions[1]), QByteArray(".loop   leax 1,x"));
}

// The names the index gives a caller are the caller's: the file read again
// frees the symbols they came from, and what the caller holds still reads so.
void TestSymbolIndex::namesGivenOutOutliveTheScan_data()
{
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("the key at a place") << QByteArray("keyAt") << QByteArray("start.loop");
    QTest::newRow("the scope of a line") << QByteArray("scopeAt") << QByteArray("start");
    // The wanted list is in alphabetical order with the dot first, not in source order, and .loop
    // appears once because a single scope is asked for.
    QTest::newRow("the names completion offers")
        << QByteArray("namesStartingWith") << QByteArray(".loop next start");
}

// Asks for names, replaces the file under them and only then compares. The closing loop takes each
// name by reference, because a copy would share the buffer and isDetached would then be false.
void TestSymbolIndex::namesGivenOutOutliveTheScan()
{
    QFETCH(QByteArray, asked);
    QFETCH(QByteArray, expected);
    SymbolIndex index;
    const QString file = path("main.asm");
    index.setFile(file, scanSourceSymbols(kMain));
    QList<QByteArray> got;
    if (asked == "keyAt")
        got = {index.keyAt(file, 3, 13)}; // "bra .loop"
    else if (asked == "scopeAt")
        got = {index.scopeAt(file, 3)};
    else
        got = index.namesStartingWith("", 10, file, "start");
    // The old symbols go, and a text with other names at the same places is read.
    index.removeFile(file);
    // The new name is as long as the old one, so the rest of the text keeps its place. A result
    // still tied to the old symbols could then show up as xxxxx. The replacement works on a copy
    // and leaves kMain as it was.
    index.setFile(file, scanSourceSymbols(QByteArray(kMain).replace("start", "xxxxx")));
    QCOMPARE(got.join(' '), expected);
    // Each is a copy of its own, not a view into the freed symbols.
    for (const QByteArray& name : got)
        QVERIFY(name.isDetached());
}

// Builds a main function with a QCoreApplication and no GUI. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestSymbolIndex)
#include "test_symbolindex.moc"
