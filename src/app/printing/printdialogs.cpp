/*
 * Shows Qt's page setup and print dialogs for a given printer. Margins go in and out as
 * thousandths of an inch and are converted to the inches QPrinter works with.
 */
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <app/printing/printdialogs.h>
#include <cmath>

namespace {

QMarginsF inches(const PageMargins& m)
{
    return {m.left / 1000.0, m.top / 1000.0, m.right / 1000.0, m.bottom / 1000.0};
}

int thousandths(qreal inch)
{
    // Rounds instead of truncating: 0.7499999 inch gives 750, not 749.
    return int(std::lround(inch * 1000.0));
}

} // namespace

bool QtPrintDialogs::pageSetup(QPrinter& printer, PageMargins& margins, QWidget* owner)
{
    // The dialog takes its starting margins from the printer, so they are set before it is made.
    // Cancelling leaves the caller's margins unchanged.
    printer.setPageMargins(inches(margins), QPageLayout::Inch);
    QPageSetupDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QMarginsF chosen = printer.pageLayout().margins(QPageLayout::Inch);
    margins = {thousandths(chosen.left()), thousandths(chosen.top()), thousandths(chosen.right()),
        thousandths(chosen.bottom())};
    return true;
}

bool QtPrintDialogs::print(QPrinter& printer, QWidget* owner)
{
    QPrintDialog dialog(&printer, owner);
    // The whole document, one copy; printing to a file stays offered, since
    // on many desktops it is the only way to a PDF.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Set before the dialog opens, so settings left from an earlier run do not carry over.
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}
