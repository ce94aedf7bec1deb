#pragma once
#include <QByteArray>
#include <core/printing/printlayout.h>
#include <core/printing/printtext.h>
#include <memory>

class PrintDialogs;
class QFont;
class QPrinter;
class QWidget;
struct Settings;

// Page Setup, Print and Print Preview of the current document. The printer
// and the margins chosen are kept until the program ends; the first of
// these commands takes the printer's defaults once. Printing works on the
// document's bytes in memory and leaves the document itself untouched.
class DocumentPrinting {
public:
    // With no dialogs given, the platform's dialogs ask.
    explicit DocumentPrinting(const Settings& settings, PrintDialogs* dialogs = nullptr);
    ~DocumentPrinting();

    void pageSetup(QWidget* owner);
    // Asks with the print dialog, then prints; nothing when cancelled.
    PrintRun printDocument(const QByteArray& text, QWidget* owner);
    // Shows the pages as Print would print them.
    void printPreview(const QByteArray& text, QWidget* owner);

    // Prints on `printer` without asking: the layout from the printer, the
    // kept margins and the print font, then the pages.
    PrintRun printTo(QPrinter& printer, const QByteArray& text);
    // The layout a run on `printer` uses.
    PrintLayout layoutFor(QPrinter& printer) const;
    static QFont printFont(int dpiY);

    // Tests answer the dialogs themselves.
    void setDialogs(PrintDialogs* dialogs) { m_dialogs = dialogs; }

    QPrinter& printer();
    const PageMargins& margins() const { return m_margins; }
    bool hadPageSetup() const { return !m_noPageSetupYet; }

private:
    void defaultPageSetup();

    const Settings& m_settings;
    std::unique_ptr<PrintDialogs> m_ownDialogs;
    PrintDialogs* m_dialogs;
    std::unique_ptr<QPrinter> m_printer;
    bool m_noPageSetupYet = true;
    PageMargins m_margins;
};
