// Start-up to the frame shown (offscreen) with the six greeting files open,
// beside a bare QMainWindow holding one QsciScintilla that shows the same
// greeting text the frame shows on top (WhatsNew.txt), built with the same
// flags: the goal is at most twice its time. The same bare window empty is a
// second reference, without a bound: painting text is much of either start.
// Each start is a fresh process, timed from its launch to the line it prints
// once its window has been painted.

#include "benchfiles.h"
#include "benchrow.h"
#include <app/shell/ide.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int kStarts = 5;

const char* const kGreetingFiles[] = {"PanelHelp.txt", "FileTips.txt", "AddingAssemblers.txt",
    "ConfiguringAssemblers.txt", "Kitwell.txt", "WhatsNew.txt"};

// The child's last word: its frame is on the screen.
[[noreturn]] void reportShown()
{
    std::printf("shown\n");
    std::fflush(stdout);
    std::_Exit(0);
}

// `shown`: the file the window shows, read as the program reads it; none for an empty one.
int bareChild(int argc, char** argv, const QString& shown)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* editor = new QsciScintilla(&window);
    window.setCentralWidget(editor);
    if (!shown.isEmpty()) {
        QFile file(shown);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
            editor->SendScintilla(
                QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
            editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
        }
    }
    window.showMaximized();
    window.repaint();
    QCoreApplication::processEvents();
    reportShown();
}

int ideChild(int argc, char** argv, const QString& home)
{
    QApplication application(argc, argv);
    Ide ide({home, QString()});
    ide.start();
    QCoreApplication::processEvents();
    reportShown();
}

// A program folder holding the greeting files and a settings file that asks
// for them, so that every start opens all six, and the shipped catalogue.
bool makeHome(const QString& home)
{
    if (!QDir().mkpath(home + QStringLiteral("/Help")))
        return false;
    for (const char* name : kGreetingFiles) {
        const QString from = QStringLiteral(ZEPHRA_SOURCE_DATA "/Help/") + QLatin1String(name);
        if (!QFile::copy(from, home + QStringLiteral("/Help/") + QLatin1String(name)))
            return false;
    }
    return benchfiles::makeProgramFolder(home, true);
}

double startMs(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (child.state() != QProcess::NotRunning && !child.canReadLine())
        child.waitForReadyRead(60000);
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool shown = child.readLine().startsWith("shown");
    child.waitForFinished(-1);
    return shown ? ms : benchrow::kNone;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? benchrow::kNone : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string_view(argv[1]) == "--child") {
        if (std::string_view(argv[2]) == "bare")
            return bareChild(argc, argv, argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
        if (argc >= 4)
            return ideChild(argc, argv, QString::fromLocal8Bit(argv[3]));
        return 2;
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString home = folder.path() + QStringLiteral("/home");
    if (!makeHome(home)) {
        std::printf("cannot lay out the program folder\n");
        return 1;
    }
    // Starts alternate so that a busy spell of the machine hits both alike;
    // the first of each only warms the caches.
    const QString whatsNew = home + QStringLiteral("/Help/WhatsNew.txt");
    std::vector<double> empty;
    std::vector<double> bare;
    std::vector<double> ide;
    for (int i = 0; i <= kStarts; ++i) {
        const double e = startMs({QStringLiteral("--child"), QStringLiteral("bare")});
        const double b = startMs({QStringLiteral("--child"), QStringLiteral("bare"), whatsNew});
        const double z = startMs({QStringLiteral("--child"), QStringLiteral("ide"), home});
        if (i > 0) {
            empty.push_back(e);
            bare.push_back(b);
            ide.push_back(z);
        }
    }
    const double emptyMs = median(empty);
    const double bareMs = median(bare);
    const double ideMs = median(ide);
    std::printf("bare QMainWindow with one empty QsciScintilla: %8.1f ms (median of %d)\n", emptyMs,
        kStarts);
    std::printf("the same showing WhatsNew.txt:                 %8.1f ms\n", bareMs);
    std::printf("start-up with the six greeting files:          %8.1f ms   ratio %.2f (goal: at "
                "most 2)\n",
        ideMs, ideMs / bareMs);
    benchrow::print("start-up to the frame shown, six greeting files", "ms", ideMs, bareMs,
        benchrow::kNone, benchrow::kNone, "<=2");
    benchrow::print("the same against an empty bare window", "ms", ideMs, emptyMs, benchrow::kNone,
        benchrow::kNone);
    return 0;
}
