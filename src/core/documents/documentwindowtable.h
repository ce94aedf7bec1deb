#pragma once
#include <QHash>
#include <core/documents/documentwindows.h>

// Document windows as a table, without widgets: what a front end without a
// screen (the headless build) keeps of its documents.
class DocumentWindowTable : public DocumentWindows {
public:
    // Returns the new window's id.
    DocumentId add(const QString& className, const QString& caption);
    void remove(DocumentId window) { m_windows.remove(window); }
    void setActive(DocumentId window) { m_active = window; }

    bool exists(DocumentId window) const override { return m_windows.contains(window); }
    QString className(DocumentId window) const override { return m_windows.value(window).kind; }
    QString caption(DocumentId window) const override { return m_windows.value(window).caption; }
    void setCaption(DocumentId window, const QString& caption) override;
    bool isModified(DocumentId window) const override { return m_windows.value(window).modified; }
    void setModified(DocumentId window, bool modified) override;
    DocumentId activeWindow() const override { return m_active; }
    void clearLineHighlights(DocumentId) override { }

private:
    struct Window {
        QString kind;
        QString caption;
        bool modified = false;
    };
    QHash<DocumentId, Window> m_windows;
    DocumentId m_next = 1;
    DocumentId m_active = kNoDocument;
};
