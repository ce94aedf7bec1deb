/*
 * Carries out a print run with a QPainter on a printer. The order is beginDocument(), then
 * beginPage() before the drawing of each page, then endDocument(); measuring and drawing share one
 * font, so widths match.
 */
#include <QPrinter>
#include <app/printing/painterprintsurface.h>

PainterPrintSurface::PainterPrintSurface(QPrinter& printer, const QFont& font)
    : m_printer(printer), m_font(font), m_metrics(font, &printer)
{
}

bool PainterPrintSurface::beginDocument(const QString& name)
{
    // The name has to be set before the painter starts the print job.
    m_printer.setDocName(name);
    if (!m_painter.begin(&m_printer))
        return false;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    return true;
}

void PainterPrintSurface::beginPage()
{
    // The painter opens on the first page; every later one is asked for.
    if (!m_firstPage)
        m_printer.newPage();
    m_firstPage = false;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
}

int PainterPrintSurface::textWidth(const QByteArray& text) const
{
    return m_metrics.horizontalAdvance(QString::fromLatin1(text));
}

void PainterPrintSurface::drawText(int x, int top, const QByteArray& text)
{
    // QPainter places text by its baseline: top 100 with an ascent of 80 draws at 180.
    m_painter.drawText(x, top + m_metrics.ascent(), QString::fromLatin1(text));
}

void PainterPrintSurface::endDocument()
{
    m_painter.end();
}
