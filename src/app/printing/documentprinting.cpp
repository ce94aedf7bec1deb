/*
 * Runs page setup, printing and preview over one lazily made printer and one set of kept margins.
 * Print and preview both end in printTo(), which prepares the printer, computes the layout and
 * draws through a PainterPrintSurface, so their pages come from the same steps. The margins chosen
 * by the user live in m_margins, while the printer's own margins are set to its minimum before
 * each run.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <app/printing/documentprinting.h>
#include <app/printing/painterprintsurface.h>
#include <app/printing/printdialogs.h>
#include <core/settings/settings.h>

namespace {

constexpr int kPdfResolution = 600;

// The arrow with an hourglass while the pages are made.
class StartingCursor {
public:
    StartingCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~StartingCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and unbalance Qt's stack of override cursors.
    StartingCursor(const StartingCursor&) = delete;
    StartingCursor& operator=(const StartingCursor&) = delete;
};

// The drawing origin is the printable area's top left, as on any printer:
// the printer's own margins are its unprintable strips, and the kept page
// margins are laid out inside them by the print layout.
void usePrintableArea(QPrinter& printer)
{
    // A PDF has no resolution of its own: 600 pixels per inch makes a tab
    // width step one column of the print font, as on a common laser printer.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setResolution(kPdfResolution);
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    // This overwrites margins that the page setup dialog left on the printer; the chosen ones
    // reach the layout from m_margins instead.
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

PrinterMetrics metricsOf(QPrinter& printer)
{
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    PrinterMetrics m;
    m.dpiX = printer.logicalDpiX();
    m.dpiY = printer.logicalDpiY();
    // The offset is the unprintable strip: paper starting at 0 and a page starting at 100 give 100
    // pixels.
    m.offsetX = qRound(page.left() - paper.left());
    m.offsetY = qRound(page.top() - paper.top());
    m.physicalWidth = qRound(paper.width());
    m.physicalHeight = qRound(paper.height());
    m.printableWidth = qRound(page.width());
    m.printableHeight = qRound(page.height());
    return m;
}

} // namespace

DocumentPrinting::DocumentPrinting(const Settings& settings, PrintDialogs* dialogs)
    : m_settings(settings)
{
    // m_ownDialogs owns the fallback only; dialogs passed in stay the caller's and must outlive
    // their use here.
    if (!dialogs) {
        m_ownDialogs = std::make_unique<QtPrintDialogs>();
        dialogs = m_ownDialogs.get();
    }
    m_dialogs = dialogs;
}

DocumentPrinting::~DocumentPrinting() = default;

QPrinter& DocumentPrinting::printer()
{
    // Made on first use, so constructing this object does not yet look up a printer.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void DocumentPrinting::defaultPageSetup()
{
    printer();
    m_margins = kDefaultPageMargins;
    m_noPageSetupYet = false;
}

void DocumentPrinting::pageSetup(QWidget* owner)
{
    if (m_noPageSetupYet)
        defaultPageSetup();
    // The dialog works on a copy, so cancelling leaves the kept margins as they were.
    PageMargins chosen = m_margins;
    if (m_dialogs->pageSetup(printer(), chosen, owner))
        m_margins = chosen;
}

QFont DocumentPrinting::printFont(int dpiY)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    // Qt takes only pixel sizes above zero, hence the lower bound of 1.
    font.setPixelSize(std::max(1, printFontPixelHeight(dpiY)));
    return font;
}

PrintLayout DocumentPrinting::layoutFor(QPrinter& target) const
{
    usePrintableArea(target);
    const QFont font = printFont(target.logicalDpiY());
    // Measured against the target, so the sizes are in its pixels and not the screen's.
    const QFontMetrics metrics(font, &target);
    return computePrintLayout(metricsOf(target), m_margins,
        {metrics.height(), metrics.averageCharWidth()}, m_settings.printer_tabwidth);
}

PrintRun DocumentPrinting::printTo(QPrinter& target, const QByteArray& text)
{
    // The layout comes first because layoutFor() may change the resolution, and the font on the
    // next line is sized from it.
    const PrintLayout layout = layoutFor(target);
    PainterPrintSurface surface(target, printFont(target.logicalDpiY()));
    return printText(text, layout, surface);
}

PrintRun DocumentPrinting::printDocument(const QByteArray& text, QWidget* owner)
{
    if (m_noPageSetupYet)
        defaultPageSetup();
    if (!m_dialogs->print(printer(), owner))
        return {};
    // Repaints at once where the dialog stood, since the run below holds up the event loop.
    if (owner)
        owner->window()->repaint();
    const StartingCursor cursor;
    return printTo(printer(), text);
}

void DocumentPrinting::printPreview(const QByteArray& text, QWidget* owner)
{
    if (m_noPageSetupYet)
        defaultPageSetup();
    QPrintPreviewDialog preview(&printer(), owner);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The text is captured by reference, which holds because exec() blocks until the preview
    // closes. The preview may ask for its pages repeatedly, and each request is a full run.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [this, &text](QPrinter* target) { printTo(*target, text); });
    preview.resize(900, 700);
    preview.exec();
}
