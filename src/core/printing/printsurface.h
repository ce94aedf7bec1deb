#pragma once
#include <QByteArray>
#include <QString>

// Where a print run draws: a printer, a print preview or a test's recorder.
// Coordinates are device units from the top left of the printable area;
// `top` is the top of the text line, not its baseline.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // Starts the print job; false when it cannot be started.
    virtual bool beginDocument(const QString& name) = 0;
    virtual void beginPage() = 0;
    virtual int textWidth(const QByteArray& text) const = 0;
    virtual void drawText(int x, int top, const QByteArray& text) = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;
};
