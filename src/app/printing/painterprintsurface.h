#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <core/printing/printsurface.h>

class QPrinter;

// Draws a print run on a printer (or a print preview's printer) with the
// print font.
class PainterPrintSurface : public PrintSurface {
public:
    PainterPrintSurface(QPrinter& printer, const QFont& font);

    bool beginDocument(const QString& name) override;
    void beginPage() override;
    int textWidth(const QByteArray& text) const override;
    void drawText(int x, int top, const QByteArray& text) override;
    void endPage() override { }
    void endDocument() override;

private:
    QPrinter& m_printer;
    QFont m_font;
    QFontMetrics m_metrics;
    QPainter m_painter;
    bool m_firstPage = true;
};
