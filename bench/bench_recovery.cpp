// Keeping the recovery copy of a modified 10 MB source window against
// saving that window's text to its own file through the same safe save: the
// copy adds only its header, so the goal is at most 1.5 times the save, and
// a copy of a fifth of the size takes about a fifth of the time.
#include "benchfiles.h"
#include "benchrow.h"
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/recovery/recoverysubsystem.h>
#include <app/shell/apphost.h>
#include <app/shell/ide.h>
#include <core/files/safesave.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr int kRuns = 5;

struct Figures {
    double copyMs = 1e12;
    double saveMs = 1e12;
};

Figures measure(const QString& home, qsizetype size)
{
    const QString path = home + QStringLiteral("/big.asm");
    QByteArray text;
    const QByteArray line = "        ldd     #12345          ; a value\r\n";
    while (text.size() < size)
        text += line;
    benchfiles::writeFile(path, text);
    AppHost host;
    Ide ide({home, QString()}, &host);
    Figures figures;
    if (!ide.start())
        return figures;
    auto* recovery = ide.subsystem<RecoverySubsystem>();
    DocumentWindow* window =
        ide.files().openDocumentFile(path, QStringLiteral("big.asm"), DocumentKind::Asm, 0, false);
    if (!recovery || !window)
        return figures;
    for (int run = 0; run < kRuns; ++run) {
        window->editorControl()->replaceSelectionBytes("x");
        QElapsedTimer timer;
        timer.start();
        recovery->writeDue();
        figures.copyMs = std::min(figures.copyMs, timer.nsecsElapsed() / 1e6);
        timer.restart();
        saveFileSafely(home + QStringLiteral("/saved.asm"), window->bytes());
        figures.saveMs = std::min(figures.saveMs, timer.nsecsElapsed() / 1e6);
    }
    window->setModified(false);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QString home = folder.path() + QStringLiteral("/home");
    if (!benchfiles::makeProgramFolder(home))
        return 2;
    const Figures full = measure(home, 10 * benchfiles::kMB);
    const Figures fifth = measure(home, 2 * benchfiles::kMB);
    std::printf("recovery copy of 10 MB: %.1f ms, its save: %.1f ms; of 2 MB: %.1f ms, %.1f ms\n",
        full.copyMs, full.saveMs, fifth.copyMs, fifth.saveMs);
    benchrow::print("recovery copy of a modified 10 MB source", "ms", full.copyMs, full.saveMs,
        fifth.copyMs, fifth.saveMs, "<=1.5", "<=6");
    return 0;
}
