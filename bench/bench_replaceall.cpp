// Replace All in a source window against sed doing the same replacement on
// the same file: a 5 MB assembler source with 200,000 matches, and the same
// size with 50,000, to see that the time grows with the number of matches
// and not faster. The editor is set up as a source window is, colouring and
// fold marks included.
#include "benchrow.h"
#include <app/editors/editorcontrol.h>
#include <app/editors/searchtargets.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/editors/findrules.h>
#include <core/editors/searchstate.h>
#include <core/settings/settings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype kSourceSize = 5 * 1024 * 1024;
// Each timing is the smallest of this many runs, which drops runs slowed by other work on the
// machine.
constexpr int kRuns = 3;

double millis(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lines of 26 bytes; every `every`-th line holds one "LDA", the others an
// instruction without it, until the text is 5 MB.
QByteArray makeSource(int matches, int* made, qsizetype size = kSourceSize)
{
    // Rounds down, so the text never outgrows `size`: 5,242,880 / 26 gives 201,649 lines,
    // 5,242,874 bytes.
    const int lines = int(size / 26);
    // `matches` must not be zero. 201,649 lines give a step of 1 for 200,000 matches and 4 for
    // 50,000; the max keeps the step at 1 when more matches are asked for than there are lines.
    const int every = std::max(1, lines / matches);
    QByteArray text;
    text.reserve(size + 64);
    *made = 0;
    for (int line = 0; line < lines; ++line) {
        // The cap matters because the step is rounded down: every fourth of 201,649 lines would
        // give 50,413 matches, so the lines after the 50,000th get STB.
        const bool hit = line % every == 0 && *made < matches;
        char buffer[32];
        // The masks hold the label to four hex digits and the operand to two, which keeps each
        // line at 26 bytes; labels repeat after 65,536 lines. Hex digits contain no L, so no label
        // can add a match.
        std::snprintf(buffer, sizeof buffer, "Z%04X\t%s\t#$%02X\t; a value\r\n", line & 0xFFFF,
            hit ? "LDA" : "STB", line & 0xFF);
        text.append(buffer);
        if (hit)
            ++*made;
    }
    return text;
}

struct SedRun {
    double ms = 0;
    QByteArray output;
};

SedRun runSed(const QString& folder, const QByteArray& source)
{
    const QString input = folder + QStringLiteral("/source.asm");
    const QString output = folder + QStringLiteral("/sed.out");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return {};
    // Closing flushes the buffered bytes, so sed reads the complete source.
    file.close();
    SedRun best{1e12, {}};
    for (int run = 0; run < kRuns; ++run) {
        QProcess sed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The C locale makes sed work on single bytes, without multibyte decoding.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sed.setProcessEnvironment(environment);
        sed.setStandardOutputFile(output);
        QElapsedTimer timer;
        timer.start();
        // The time covers launching the process and writing its output file, not just the
        // substitution.
        sed.start(
            QStringLiteral("sed"), {QStringLiteral("-e"), QStringLiteral("s/LDA/LDX/g"), input});
        sed.waitForFinished(-1);
        best.ms = std::min(best.ms, millis(timer));
    }
    // Each run overwrites the output file, so this reads the last run's result, outside the
    // timing.
    QFile result(output);
    if (result.open(QIODevice::ReadOnly))
        best.output = result.readAll();
    return best;
}

// The times are minima over the runs, while the count and the two flags describe the last run. The
// times start high so that any real measurement replaces them.
struct EditorRun {
    double replaceMs = 1e12;
    double settleMs = 1e12;
    double undoMs = 1e12;
    qsizetype replaced = 0;
    bool sameAsSed = false;
    bool undoRestores = false;
};

EditorRun runEditor(const QByteArray& source, const QByteArray& expected, bool matchCase)
{
    Settings settings;
    // Declared before the editor, so it is destroyed after the editor that was set up with it.
    FoldWalkState walk;
    EditorControl editor;
    setUpSourceEditor(editor, settings, std::nullopt, walk);
    editor.resize(900, 700);
    editor.show();

    SearchState state;
    state.setFindText(QStringLiteral("LDA"));
    state.setReplaceText(QStringLiteral("LDX"));
    state.startDialog();
    state.setMatchCase(matchCase);

    EditorRun result;
    for (int run = 0; run < kRuns; ++run) {
        editor.setBytes(source);
        // Handles events left by loading the text now, so that they don't count towards the
        // replacement or settle time.
        QCoreApplication::processEvents();
        walk.lastWalkedLine = 0;
        editor.setSelectionRange(0, 0);
        state.forgetLastResult();

        QElapsedTimer timer;
        timer.start();
        result.replaced = replaceAll(state, *editorSearchTarget(editor));
        result.replaceMs = std::min(result.replaceMs, millis(timer));
        // What the window does next: its report after the change, the fold
        // marks brought up to date, one paint.
        timer.restart();
        QCoreApplication::processEvents();
        editor.viewport()->repaint();
        result.settleMs = std::min(result.settleMs, millis(timer));
        // Compared between timers, and before the undo takes the replacement back.
        result.sameAsSed = editor.bytes() == expected;

        timer.restart();
        editor.undo();
        result.undoMs = std::min(result.undoMs, millis(timer));
        // One undo must bring back the source and leave nothing more to undo, which shows that all
        // the replacements form a single step.
        result.undoRestores = editor.bytes() == source && !editor.isUndoAvailable();
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    std::printf("Replace All \"LDA\" -> \"LDX\" in a %lld-byte asm source (best of %d)\n\n",
        static_cast<long long>(kSourceSize), kRuns);
    std::printf("%9s %-11s %11s %11s %7s %11s %11s %8s %6s\n", "matches", "case", "replace ms",
        "settle ms", "undo ms", "sed ms", "ratio", "same", "undo");
    // First index: 0 for 200,000 matches, 1 for 50,000. Second: 0 for case-blind, 1 for match
    // case.
    double byCount[2][2] = {};
    double sedMs = 0;
    int row = 0;
    for (int wanted : {200000, 50000}) {
        int made = 0;
        const QByteArray source = makeSource(wanted, &made);
        const SedRun sed = runSed(folder.path(), source);
        if (row == 0)
            sedMs = sed.ms;
        for (int cs = 0; cs < 2; ++cs) {
            // sed's case-sensitive output serves both modes, since the source holds LDA in
            // capitals only.
            const EditorRun editor = runEditor(source, sed.output, cs == 1);
            byCount[row][cs] = editor.replaceMs;
            std::printf("%9d %-11s %11.1f %11.1f %7.1f %11.1f %11.1f %8s %6s\n", made,
                cs ? "match case" : "case-blind", editor.replaceMs, editor.settleMs, editor.undoMs,
                sed.ms, editor.replaceMs / sed.ms,
                editor.sameAsSed && editor.replaced == made ? "yes" : "NO",
                editor.undoRestores ? "1 step" : "NO");
        }
        ++row;
    }
    std::printf("\ngoal: ratio to sed at most 20 (200,000 matches)\n");
    // Four times the matches in a text of the same size: linear growth gives at most about 4.
    for (int cs = 0; cs < 2; ++cs)
        std::printf("200,000 vs 50,000 matches, %s: %.2f (goal at most 5)\n",
            cs ? "match case" : "case-blind", byCount[0][cs] / byCount[1][cs]);

    // The same at a fifth of the size: 40,000 matches in 1 MB.
    int made = 0;
    // Size and matches both shrink to a fifth, so the density stays the same: 40,329 lines with
    // LDA in the first 40,000. Linear growth to the full size is then a factor of 5, within the
    // bound of 6.
    const QByteArray small = makeSource(40000, &made, kSourceSize / 5);
    const SedRun sed = runSed(folder.path(), small);
    for (int cs = 0; cs < 2; ++cs) {
        const EditorRun editor = runEditor(small, sed.output, cs == 1);
        benchrow::print(cs ? "Replace All, 200,000 matches in 5 MB, match case"
                           : "Replace All, 200,000 matches in 5 MB",
            "ms", byCount[0][cs], sedMs, editor.replaceMs, sed.ms, "<=20", "<=6");
    }
    return 0;
}
