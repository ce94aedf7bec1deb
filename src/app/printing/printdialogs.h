#pragma once
#include <core/printing/printlayout.h>

class QPrinter;
class QWidget;

// The page setup and print dialogs, behind one small interface so that tests
// can answer them.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Shows the page setup for `printer` with `margins` (thousandths of an
    // inch); on OK the margins chosen come back in `margins`.
    virtual bool pageSetup(QPrinter& printer, PageMargins& margins, QWidget* owner) = 0;
    // Asks which printer and how; false when cancelled.
    virtual bool print(QPrinter& printer, QWidget* owner) = 0;
};

// The platform's page setup and print dialogs.
class QtPrintDialogs : public PrintDialogs {
public:
    bool pageSetup(QPrinter& printer, PageMargins& margins, QWidget* owner) override;
    bool print(QPrinter& printer, QWidget* owner) override;
};
