/*
 * Tests the words offered for a typed prefix by getting them in two ways and comparing. The fast
 * way asks the symbol index for names that start with the prefix and passes them to
 * completionWords, which adds mnemonics and directives. The slow way walks every definition of the
 * index and serves as the reference. Fixed rows also spell out the expected lists, a grid of
 * prefixes and scopes compares the two ways widely, and a long list checks the limit.
 */
#include <core/navigator/completion.h>
#include <core/navigator/symbolindex.h>

#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Two files of a project: labels and equ/set names that differ in case
// alone, a name both define, local labels of the same name under several
// scopes, and names that are mnemonics too.
const QByteArray kFirst = "Start   lda #1\r\n"
                          ".loop   decb\r\n"
                          "        bne .loop\r\n"
                          "start   rts\r\n"
                          "@again  nop\r\n"
                          ".look   nop\r\n"
                          "STARTUP equ 3\r\n"
                          "Both    nop\r\n"
                          "abx_ok  nop\r\n"
                          "LDAX    set 2\r\n"
                          "Second  nop\r\n"
                          ".loop   nop\r\n"
                          ".Loop2  nop\r\n";
// The names here overlap with the first file on purpose: Both is defined in the two files, both
// differs from it in case alone, and .loop belongs to starter, a label the first file does not
// have.
const QByteArray kSecond = "both    nop\r\n"
                           "Both    nop\r\n"
                           "starter nop\r\n"
                           ".loop   nop\r\n"
                           "_st     nop\r\n";

const QString kFirstPath = QStringLiteral("/p/first.asm");
const QString kSecondPath = QStringLiteral("/p/second.asm");

// Scans both sources into a fresh index, so a test cannot see changes made by another.
SymbolIndex projectIndex()
{
    SymbolIndex index;
    index.setFile(kFirstPath, scanSourceSymbols(kFirst));
    index.setFile(kSecondPath, scanSourceSymbols(kSecond));
    return index;
}

// What completion offered when it gathered every name of the index for
// each key: the index walked whole, the names of the files put in a set,
// then the words filtered by the prefix.
QList<QByteArray> offeredByWalkingTheIndex(const SymbolIndex& index, const QByteArray& prefix,
    const QString& path, const QByteArray& scope)
{
    // The set drops duplicates by exact bytes: Both from two files becomes one entry, while Both
    // and both stay apart.
    QSet<QByteArray> seen;
    for (const QString& file : index.files()) {
        const SourceSymbols& s = *index.symbolsOf(file);
        // A global name counts from any file. A local one counts only in the file being written
        // and only if its key is the one the given scope would produce, so .loop under Second is
        // left out when the scope is Start.
        for (const SymbolDefinition& d : s.definitions)
            if (!isLocalName(s.nameOf(d)) ||
                (file == path && s.keyOf(d) == qualifiedKey(scope, s.nameOf(d))))
                seen.insert(s.nameOf(d));
    }
    // A QSet has no defined order, so the comparisons hold only because completionWords puts the
    // words in order itself.
    return completionWords(prefix, QList<QByteArray>(seen.begin(), seen.end()));
}

// Makes one blank-separated text of the list, which lets a row state its expected words in a
// single literal and shows them readably when a comparison fails.
QByteArray joined(const QList<QByteArray>& words)
{
    return words.join(' ');
}

} // namespace

class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void candidatesForAPrefix_data();
    void candidatesForAPrefix();
    void sameAsWalkingTheWholeIndex_data();
    void sameAsWalkingTheWholeIndex();
    void aLongListIsItsFirstEntries();
};

void TestCompletion::candidatesForAPrefix_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("scope");
    QTest::addColumn<QByteArray>("offered"); // blank-separated, in the list's order

    // Case is ignored for matching and for the main order, so STARTUP follows starter. Names equal
    // but for case come with the capital first: Start, then start.
    QTest::newRow("names that differ in case alone, each as defined")
        << QByteArray("sta") << kFirstPath << QByteArray("Start")
        << QByteArray("sta Start start starter STARTUP");
    QTest::newRow("a capital prefix writes mnemonics in capitals, names as defined")
        << QByteArray("STA") << kFirstPath << QByteArray("Start")
        << QByteArray("STA Start start starter STARTUP");
    QTest::newRow("a name two files define is offered once")
        << QByteArray("bot") << kSecondPath << QByteArray() << QByteArray("Both both");
    QTest::newRow("a mnemonic and a name that begins with it")
        << QByteArray("abx") << kFirstPath << QByteArray() << QByteArray("abx abx_ok");
    QTest::newRow("directive") << QByteArray("incl") << kFirstPath << QByteArray()
                               << QByteArray("include includebin");
    QTest::newRow("a name in capitals among mnemonics")
        << QByteArray("ldax") << kFirstPath << QByteArray() << QByteArray("LDAX");
    // The first file has .loop under Start and under Second, but between start and the next global
    // label there is just @again and .look.
    QTest::newRow("local labels of the scope only, in the file written")
        << QByteArray(".lo") << kFirstPath << QByteArray("start") << QByteArray(".look");
    QTest::newRow("local labels of the first scope")
        << QByteArray(".lo") << kFirstPath << QByteArray("Start") << QByteArray(".loop");
    QTest::newRow("local labels without regard to case")
        << QByteArray(".LO") << kFirstPath << QByteArray("Second") << QByteArray(".loop .Loop2");
    // The first file does have .loop under Start, but the path is the second file, where .loop
    // belongs to starter. A matching scope name is not enough.
    QTest::newRow("no local labels of another file")
        << QByteArray(".lo") << kSecondPath << QByteArray("Start") << QByteArray();
    QTest::newRow("local label under its own file's scope")
        << QByteArray(".l") << kSecondPath << QByteArray("starter") << QByteArray(".loop");
    QTest::newRow("at sign local label")
        << QByteArray("@a") << kFirstPath << QByteArray("start") << QByteArray("@again");
    QTest::newRow("underscore sorts as it did")
        << QByteArray("_s") << kSecondPath << QByteArray() << QByteArray("_st");
    QTest::newRow("nothing begins so")
        << QByteArray("zz") << kFirstPath << QByteArray() << QByteArray();
}

void TestCompletion::candidatesForAPrefix()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QString, path);
    QFETCH(QByteArray, scope);
    QFETCH(QByteArray, offered);
    const SymbolIndex index = projectIndex();
    // The limit of 100 is far above the longest expected list, so nothing is cut here and the
    // unlimited reference must match exactly.
    const QList<QByteArray> words =
        completionWords(prefix, index.namesStartingWith(prefix, 100, path, scope), 100);
    QCOMPARE(joined(words), offered);
    QCOMPARE(words, offeredByWalkingTheIndex(index, prefix, path, scope));
}

void TestCompletion::sameAsWalkingTheWholeIndex_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("scope");

    // 25 prefixes, 2 files and 6 scopes make 300 rows. The empty prefix and the empty scope are
    // included, as is nowhere, a scope that neither file defines.
    for (const char* prefix :
        {"", "s", "S", "st", "sT", "St", "STAR", "startu", "b", "BOTH", "both", "start", "l", "ld",
            "LD", "ldaX", ".", ".l", ".L", "@", "_", "a", "ab", "in", "zz"})
        for (const QString& path : {kFirstPath, kSecondPath})
            for (const char* scope : {"", "Start", "start", "Second", "starter", "nowhere"})
                QTest::addRow("%s in %s under %s", *prefix ? prefix : "nothing",
                    qPrintable(path.section('/', -1)), *scope ? scope : "no label")
                    << QByteArray(prefix) << path << QByteArray(scope);
}

void TestCompletion::sameAsWalkingTheWholeIndex()
{
    QFETCH(QByteArray, prefix);
    QFETCH(QString, path);
    QFETCH(QByteArray, scope);
    const SymbolIndex index = projectIndex();
    // INT_MAX lifts the limit on the names, so a difference can come only from which names the
    // index finds, not from a cut.
    QCOMPARE(completionWords(prefix, index.namesStartingWith(prefix, INT_MAX, path, scope)),
        offeredByWalkingTheIndex(index, prefix, path, scope));
}

void TestCompletion::aLongListIsItsFirstEntries()
{
    // Thousands of names that begin alike, written in no order, in two files.
    QByteArray first, second;
    for (int n = 0; n < 3000; ++n) {
        // 7919 and 3000 share no factor, so the remainders run through 0 to 2999 once each and the
        // names are all distinct. For n = 1 the name is Part1919, for n = 3 it is part2757. Odd n
        // go to the first file, even n to the second.
        const QByteArray name = (n % 3 ? "Part" : "part") + QByteArray::number((n * 7919) % 3000);
        (n % 2 ? first : second) += name + "  nop\r\n";
    }
    SymbolIndex index;
    index.setFile(kFirstPath, scanSourceSymbols(first));
    index.setFile(kSecondPath, scanSourceSymbols(second));
    const QList<QByteArray> all = offeredByWalkingTheIndex(index, "par", kFirstPath, {});
    // Shows that no name was lost and that no mnemonic or directive begins with par, which would
    // raise the count.
    QCOMPARE(all.size(), 3000);
    // The index is cut at 100 names before completionWords sees them. The result equals the head
    // of the full list only if the index picks its names across both files in the final order; the
    // first 100 of one file would fail.
    const QList<QByteArray> listed =
        completionWords("par", index.namesStartingWith("par", 100, kFirstPath, {}), 100);
    QCOMPARE(listed, all.first(100));
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"
