#pragma once
#include <QString>
#include <core/documents/documentrecord.h>

// What the document workflows need to know of the open document windows.
// The app answers with its MDI children, tests with a table.
class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;
    virtual bool exists(DocumentId window) const = 0;
    // "asm", "hex", "text", "dasm" or "readout".
    virtual QString className(DocumentId window) const = 0;
    virtual QString caption(DocumentId window) const = 0;
    virtual void setCaption(DocumentId window, const QString& caption) = 0;
    virtual bool isModified(DocumentId window) const = 0;
    virtual void setModified(DocumentId window, bool modified) = 0;
    // The window the MDI area has active, kNoDocument when none.
    virtual DocumentId activeWindow() const = 0;
    virtual void clearLineHighlights(DocumentId window) = 0;
};
