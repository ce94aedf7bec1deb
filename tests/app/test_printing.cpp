/*
 * Checks page layout, printing and preview by sending the output to PDF files and comparing page
 * counts, margins and lines drawn. A fake set of dialogs answers in place of the user and records
 * what it was asked. Some tests drive a printing object directly, while the last two start a whole
 * session, put the fake into its printing subsystem and run the menu commands. The printer has to
 * be set to PDF on letter paper before a layout is asked for, since the expected numbers rest on
 * that paper and resolution.
 */
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/printing/documentprinting.h>
#include <app/printing/printdialogs.h>
#include <app/printing/printingsubsystem.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

namespace {

// Answers the print dialogs; printing goes to a PDF file in the test's folder.
class FakePrintDialogs : public PrintDialogs {
public:
    QString pdfPath;
    bool accept = true;
    // Left empty, page setup answers no even while accept is true, so the margins stay as they
    // were passed in.
    std::optional<PageMargins> newMargins;
    // The margins handed in at each call, recorded before the answer, so a cancelled dialog is
    // listed too.
    QList<PageMargins> pageSetupShown;
    int printAsked = 0;

    bool pageSetup(QPrinter&, PageMargins& margins, QWidget*) override
    {
        pageSetupShown << margins;
        if (!accept || !newMargins)
            return false;
        margins = *newMargins;
        return true;
    }
    // The printer is pointed at pdfPath even when the answer is no, so a run that ignored the
    // cancel would leave a file there to be found.
    bool print(QPrinter& printer, QWidget*) override
    {
        ++printAsked;
        toPdf(printer, pdfPath);
        return accept;
    }
    // Fixes paper and orientation so that results do not depend on the machine's default printer.
    // Static, so a test can prepare a printer without a dialog.
    static void toPdf(QPrinter& printer, const QString& path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
};

// The pages of a PDF file: its page objects, the page tree left out.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    // -1 tells a file that cannot be opened from one without pages.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead refuses a letter after /Page, so "/Type /Pages" is not counted.
    static const QRegularExpression page(R"(/Type\s*/Page(?![a-zA-Z]))");
    // Latin-1 turns every byte into one character, so binary streams in the file cannot upset the
    // decoding.
    return int(QString::fromLatin1(file.readAll()).count(page));
}

QByteArray lines(int count, const QByteArray& lineEnd = "\r\n")
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "line " + QByteArray::number(i + 1) + lineEnd;
    return text;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void layoutOnAPdfAtSixHundredDpi()
    {
        Settings settings;
        settings.printer_tabwidth = 4;
        FakePrintDialogs dialogs;
        DocumentPrinting printing(settings, &dialogs);
        QPrinter printer(QPrinter::HighResolution);
        QTemporaryDir dir;
        FakePrintDialogs::toPdf(printer, dir.filePath("out.pdf"));
        printing.pageSetup(nullptr); // the default page setup: an inch all round
        const PrintLayout l = printing.layoutFor(printer);
        QCOMPARE(printer.resolution(), 600);
        QCOMPARE(l.originX, 600);
        QCOMPARE(l.originY, 600);
        QCOMPARE(l.textWidth, 6.5 * 600); // letter paper less two inches
        QCOMPARE(l.textHeight, 9 * 600);
        // Six points at 600 dpi are 50 dots, and four columns of 50 make 200.
        QCOMPARE(l.tabInterval, 200);
        // The 10-point print font is six points wide: 78 columns on 6.5 inches.
        QVERIFY2(l.columns >= 74 && l.columns <= 82, qPrintable(QString::number(l.columns)));
        // Nine inches are 648 points, so 45 to 70 lines allow a line height of about 9.3 to 14.4
        // points, whatever the font's exact metrics.
        QVERIFY2(l.linesPerPage >= 45 && l.linesPerPage <= 70,
            qPrintable(QString::number(l.linesPerPage)));
    }

    void pagesOfAPrintedDocument_data()
    {
        // Rows carry a name instead of the text, because the text depends on the lines per page,
        // known only once the layout is made.
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("pages");
        QTest::newRow("an empty document prints one empty page") << "empty" << 1;
        QTest::newRow("a page of lines is one page") << "page" << 1;
        QTest::newRow("one more line makes two") << "page+1" << 2;
        QTest::newRow("the last line without a line break prints") << "page+1 unended" << 2;
        QTest::newRow("lines ended by LF alone") << "page+1 LF" << 2;
        QTest::newRow("a long line wraps") << "long" << 1;
    }
    void pagesOfAPrintedDocument()
    {
        QFETCH(QString, document);
        QTemporaryDir dir;
        Settings settings;
        FakePrintDialogs dialogs;
        dialogs.pdfPath = dir.filePath("out.pdf");
        DocumentPrinting printing(settings, &dialogs);
        FakePrintDialogs::toPdf(printing.printer(), dialogs.pdfPath);
        printing.pageSetup(nullptr);
        const PrintLayout layout = printing.layoutFor(printing.printer());
        const int perPage = layout.linesPerPage;

        QByteArray text;
        QList<int> drawn;
        if (document == "empty") {
            // An empty document still gives one entry, a page with no lines, not an empty list.
            drawn = {0};
        } else if (document == "page") {
            text = lines(perPage);
            drawn = {perPage};
        } else if (document == "page+1") {
            text = lines(perPage + 1);
            drawn = {perPage, 1};
        } else if (document == "page+1 unended") {
            // Drops the final CR LF, so the only line on page two has no line end.
            text = lines(perPage + 1).chopped(2);
            drawn = {perPage, 1};
        } else if (document == "page+1 LF") {
            text = lines(perPage + 1, "\n");
            drawn = {perPage, 1};
        } else if (document == "long") {
            // Two full rows and one character over: with 78 columns, 157 characters wrap to 78, 78
            // and 1. The run counts the wrapped rows, hence 3.
            text = QByteArray(layout.columns * 2 + 1, 'x') + "\r\n";
            drawn = {3};
        }
        const PrintRun run = printing.printDocument(text, nullptr);
        QVERIFY(run.started);
        QTEST(run.pages, "pages");
        QCOMPARE(run.linesDrawn, drawn);
        // The pages found in the file must agree with the count the run reports.
        QTEST(pdfPageCount(dialogs.pdfPath), "pages");
    }

    void pageSetupKeepsItsMargins()
    {
        Settings settings;
        FakePrintDialogs dialogs;
        DocumentPrinting printing(settings, &dialogs);
        QVERIFY(!printing.hadPageSetup());
        dialogs.newMargins = PageMargins{500, 750, 500, 750};
        printing.pageSetup(nullptr);
        QVERIFY(printing.hadPageSetup());
        QCOMPARE(dialogs.pageSetupShown, QList<PageMargins>{kDefaultPageMargins});
        QCOMPARE(printing.margins(), (PageMargins{500, 750, 500, 750}));
        // Cancel keeps what there was; the defaults are not taken again.
        dialogs.accept = false;
        // With accept false the fake returns before copying these zeros, so the earlier margins
        // must survive.
        dialogs.newMargins = PageMargins{0, 0, 0, 0};
        printing.pageSetup(nullptr);
        QCOMPARE(dialogs.pageSetupShown.last(), (PageMargins{500, 750, 500, 750}));
        QCOMPARE(printing.margins(), (PageMargins{500, 750, 500, 750}));

        QPrinter printer(QPrinter::HighResolution);
        QTemporaryDir dir;
        FakePrintDialogs::toPdf(printer, dir.filePath("out.pdf"));
        const PrintLayout l = printing.layoutFor(printer);
        // Margins are in thousandths of an inch: 500 at 600 dpi is 300 dots, and 750 is 450.
        QCOMPARE(l.originX, 300);
        QCOMPARE(l.originY, 450);
    }

    void cancelPrintsNothing()
    {
        QTemporaryDir dir;
        Settings settings;
        FakePrintDialogs dialogs;
        dialogs.accept = false;
        dialogs.pdfPath = dir.filePath("out.pdf");
        DocumentPrinting printing(settings, &dialogs);
        const PrintRun run = printing.printDocument("text\r\n", nullptr);
        QCOMPARE(dialogs.printAsked, 1);
        QVERIFY(!run.started);
        QVERIFY(!QFile::exists(dialogs.pdfPath));
        // A null override cursor shows that no wait cursor is left set after the cancel.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void printLeavesTheDocumentAsItWas()
    {
        IdeSession s;
        copyCatalogue(s.home());
        s.start();
        FakePrintDialogs dialogs;
        dialogs.pdfPath = s.path("printed.pdf");
        // The print dialogs are answered inside the printing itself.
        s.ide().subsystem<PrintingSubsystem>()->printing().setDialogs(&dialogs);
        DocumentWindow* window = s.newWindow(s.path("a.txt"), DocumentKind::Text, "a.txt");
        QVERIFY(window);
        window->setBytes("one\r\ntwo\r\n");
        // Set after the text, so the flag is known to be on before printing.
        window->setModified(true);
        // Listed after the session has started and the window is filled, so only files that
        // printing adds can make a difference.
        const QStringList before = QDir(s.home()).entryList(QDir::Files);

        s.run(Cmd::Print);
        QCOMPARE(dialogs.printAsked, 1);
        QCOMPARE(pdfPageCount(dialogs.pdfPath), 1);
        QVERIFY(window->isModified());
        QCOMPARE(window->bytes(), QByteArray("one\r\ntwo\r\n"));
        // No work files are left behind, in the program folder or anywhere near.
        QStringList after = QDir(s.home()).entryList(QDir::Files);
        after.removeOne("printed.pdf");
        QCOMPARE(after, before);
        QVERIFY(s.host.messages.isEmpty());
    }

    void printPreviewShowsThePagesPrintWouldPrint()
    {
        IdeSession s;
        s.start();
        // The print dialogs and the page layout are the printing's own.
        DocumentPrinting& printing = s.ide().subsystem<PrintingSubsystem>()->printing();
        FakePrintDialogs dialogs;
        printing.setDialogs(&dialogs);
        FakePrintDialogs::toPdf(printing.printer(), s.path("unused.pdf"));
        DocumentWindow* window = s.newWindow(s.path("b.asm"), DocumentKind::Asm, "b.asm");
        QByteArray text = "start\tlda\t#$5A\t; load the pattern\r\n";
        text += "\tsta\t$FF40\r\n\trts\r\n";
        window->setBytes(text + lines(120));

        // Stays -1 if no preview dialog comes up, which fails the comparison below.
        int pages = -1;
        // Queued before the command runs, because the modal preview blocks until closed. The timer
        // fires inside the dialog's own event loop, reads the page count and rejects the dialog so
        // that the command can return.
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            saveScreenshot(*preview, "print-preview");
            preview->reject();
        });
        s.run(Cmd::PrintPreview);
        const int perPage = printing.layoutFor(printing.printer()).linesPerPage;
        // Three lines of code plus 120 make 123, divided rounding up: at 54 lines a page, 176 / 54
        // gives 3. This holds because none of the lines is long enough to wrap.
        QCOMPARE(pages, (123 + perPage - 1) / perPage);
        QCOMPARE(dialogs.printAsked, 0);
    }
};

QTEST_MAIN(PrintingTest)
#include "test_printing.moc"
